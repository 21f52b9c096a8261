/*
 * Builds a set of capability bits from built-in defaults, the system version, registry options and
 * CPUID. ReadFeatureFlags applies them in that order, and the processor has the last word, so an
 * option can turn a processor feature off but cannot turn on one that is absent.
 * DetectFeatureFlags and DevDetectMmx each keep their first result in a static optional without
 * taking a lock. Later registry changes therefore show only through ReadFeatureFlags.
 */
#include "icd/feature_flags.h"

#include <cstring>
#include <optional>

#include "icd/process.h"
#include "os/cpu.h"
#include "os/win32.h"

namespace qm {
namespace {

using enum Capability;

// The values under this key of HKEY_CURRENT_CONFIG are strings, and their case does not matter.
constexpr char kOptionsKey[] = "Software\\Korvane\\Quillmarsh\\OpenGL";

// A keyword and the bits that it sets and clears. Unused slots of an Option keep a null keyword,
// which ApplyOption skips.
struct Setting {
  const char* keyword = nullptr;
  Capabilities set;
  Capabilities clear;
};

struct Option {
  const char* name;
  Setting settings[3];
};

constexpr Setting Sets(const char* keyword, Capabilities bits) { return {keyword, bits, {}}; }
constexpr Setting Clears(const char* keyword, Capabilities bits) { return {keyword, {}, bits}; }

// Here the two processor bits only say whether the feature is to be looked for.
constexpr Option kOptions[] = {
    {"TripleBuffer", {Sets("On", kTripleBuffer)}},
    {"VerticalSync", {Clears("Off", kVerticalSync)}},
    {"BufferRegions", {Clears("Off", kBufferRegions)}},
    {"Dither", {Clears("Off", kDither)}},
    {"Antialias", {Sets("Off", kAntialiasOff), Sets("On", kAntialiasOn), Clears("Auto", kAntialiasOn | kAntialiasOff)}},
    {"SSE", {Clears("Off", kSse)}},
    {"3DNow", {Clears("Off", k3DNow)}},
    {"Depth24", {Clears("Off", kDepth24)}},
    {"TextureBits",
     {Sets("16", kTextures16Bit), Sets("32", kTextures32Bit), Clears("Auto", kTextures16Bit | kTextures32Bit)}},
    {"TableFog", {Sets("Off", kVertexFog), Sets("On", kTableFog), Clears("Auto", kTableFog | kVertexFog)}},
    {"FastClear", {Clears("Off", kFastClear), Sets("On", kFastClear)}},
    {"Multitexture", {Sets("Off", kSingleTexture), Clears("On", kSingleTexture)}},
    {"PageFlip", {Clears("Off", kFlipAllowed), Sets("On", kFlipAllowed)}},
};

constexpr Capabilities kDefaultFlags = kVerticalSync | kDither | kFastClear | kFlipAllowed | kBufferRegions;

void ApplyOption(HKEY key, const Option& option, Capabilities& flags) {
  constexpr DWORD kValueBytes = 20;
  char value[kValueBytes + 1] = {};
  // The buffer has one byte more than the registry is told, so the text is terminated even if the
  // stored value is not. A value longer than 20 bytes makes the query fail, and the option then
  // keeps its default.
  DWORD size = kValueBytes;
  if (RegQueryValueExA(key, option.name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
    return;
  for (const Setting& setting : option.settings) {
    if (!setting.keyword || lstrcmpiA(value, setting.keyword) != 0) continue;
    flags.Set(setting.set);
    flags.Clear(setting.clear);
  }
}

// Without the key the flags stay as they came in. A missing value likewise leaves just its own
// option alone.
void ApplyRegistryOptions(Capabilities& flags) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_CONFIG, kOptionsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (const Option& option : kOptions) ApplyOption(key, option, flags);
  RegCloseKey(key);
}

constexpr uint32_t kVendorLeaf = 0;
constexpr uint32_t kFeatureLeaf = 1;
constexpr uint32_t kExtendedFeatureLeaf = 0x80000001;

constexpr uint32_t kCpuidCmov = 1u << 15;
constexpr uint32_t kCpuidMmx = 1u << 23;
constexpr uint32_t kCpuidSse = 1u << 25;
constexpr uint32_t kCpuid3DNow = 1u << 31;

bool VendorIs(const char* vendor) {
  const CpuidResult answer = Cpuid(kVendorLeaf);
  // CPUID returns the twelve vendor characters in the order EBX, EDX, ECX. The comparison covers
  // exactly these 12 bytes and leaves out the terminator of `vendor`.
  const uint32_t name[] = {answer.ebx, answer.edx, answer.ecx};
  return std::memcmp(name, vendor, sizeof name) == 0;
}

Capabilities ProcessorFeatures() {
  Capabilities features;
  // The 3DNow bit is read from the extended leaf and only for this vendor; SSE and CMOV are read
  // only for the other. A processor of neither vendor reports no features here.
  if (VendorIs("AuthenticAMD")) features.Assign(k3DNow, Cpuid(kExtendedFeatureLeaf).edx & kCpuid3DNow);
  if (VendorIs("GenuineIntel")) {
    const uint32_t bits = Cpuid(kFeatureLeaf).edx;
    features.Assign(kSse, bits & kCpuidSse);
    features.Assign(kCmov, bits & kCpuidCmov);
  }
  return features;
}

// Older systems do not save the SSE registers when they switch threads.
bool SystemSupportsSse() { return process.os.AtLeast(4, process.os.IsNt() ? 0 : 1); }

constinit std::optional<Capabilities> featureFlags;
constinit std::optional<bool> hasMmx;

}  // namespace

Capabilities ReadFeatureFlags() {
  constexpr Capabilities kProcessorBits = kCmov | k3DNow | kSse;
  Capabilities flags = kDefaultFlags | kProcessorBits;
  flags.Assign(kSse, SystemSupportsSse());
  ApplyRegistryOptions(flags);
  // Clears the processor bits that were not detected. If ProcessorFeatures gives kSse and kCmov,
  // only k3DNow is cleared here; kSse stays clear if the system check or the option "Off" removed
  // it earlier, since nothing sets it again.
  flags.Clear(kProcessorBits.Without(ProcessorFeatures()));
  return flags;
}

Capabilities DetectFeatureFlags() {
  if (!featureFlags) featureFlags = ReadFeatureFlags();
  return *featureFlags;
}

bool DevDetectMmx() {
  if (!hasMmx) hasMmx = (Cpuid(kFeatureLeaf).edx & kCpuidMmx) != 0;
  return *hasMmx;
}

}  // namespace qm
