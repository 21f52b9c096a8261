// What the machine's configuration answers: the system version, the executable's name and the registry.
#include <algorithm>

#include "os/win32.h"
#include "sim/handle.h"
#include "sim/misuse.h"
#include "sim/system.h"
#include "sim/win32/text.h"

using namespace sim;

BOOL WINAPI GetVersionExA(OSVERSIONINFOA* info) {
  if (info->dwOSVersionInfoSize != sizeof *info || SystemCallFails("GetVersionExA")) return FALSE;
  const SystemVersion version = LockedSystem()->config.system;
  *info = {sizeof *info, version.majorVersion, version.minorVersion, version.build, version.platform, {}};
  return TRUE;
}

DWORD WINAPI GetModuleFileNameA(HMODULE, LPSTR path, DWORD size) {
  return CopyOut(LockedSystem()->config.executable, path, static_cast<int>(size));
}

int WINAPI lstrcmpiA(LPCSTR left, LPCSTR right) { return strcasecmp(left, right); }

LONG WINAPI RegOpenKeyExA(HKEY parent, LPCSTR path, DWORD, DWORD, HKEY* key) {
  LockedSystem system;
  const auto inKey = [&](const RegistryValue& value) { return SameName(value.key, path); };
  if (parent != HKEY_CURRENT_CONFIG || std::ranges::none_of(system->config.registry, inKey))
    return ERROR_FILE_NOT_FOUND;
  *key = NewHandle<HKEY>();
  system->process.registryKeys[*key] = path;
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  LockedSystem system;
  const auto open = system->process.registryKeys.find(key);
  if (open == system->process.registryKeys.end()) {
    ReportMisuse("RegQueryValueExA on a key that is not open");
    return ERROR_FILE_NOT_FOUND;
  }
  for (const RegistryValue& value : system->config.registry) {
    if (!SameName(value.key, open->second.c_str()) || !SameName(value.name, name)) continue;
    // Values are stored without a terminator, as the registry allows, so that a reader who counts on one is found out.
    // Without a buffer, the caller only asks for the size.
    const bool fits = !data || value.text.size() <= *size;
    if (data && fits) std::ranges::copy(value.text, data);
    if (type) *type = REG_SZ;
    *size = static_cast<DWORD>(value.text.size());
    return fits ? ERROR_SUCCESS : ERROR_MORE_DATA;
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG WINAPI RegCloseKey(HKEY key) {
  if (!LockedSystem()->process.registryKeys.erase(key)) ReportMisuse("RegCloseKey on a key that is not open");
  return ERROR_SUCCESS;
}
