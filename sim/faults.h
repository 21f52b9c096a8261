// Counts the driver's calls that can fail, and makes chosen ones fail. Calls that only give something back or wait are
// never among them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {
enum class EscapeCode : uint32_t;
}

namespace sim {

enum class Call {
  kAllocation,  // GlobalAlloc
  kEscape,
  kDirectDraw,
  kSystem,  // the system version, a pixel format, and the creation of a mutex, a window, a bitmap or a DC
};

enum class Repeat { kOnce, kFromThenOn };

inline constexpr int kAlways = -1;

class Faults {
 public:
  // Makes the n-th call of this kind from now fail; 1 is the next.
  void Fail(Call kind, int n = 1, Repeat repeat = Repeat::kOnce);

  // Makes ExtEscape answer `result` to this request, without doing anything.
  void RefuseEscape(qm::EscapeCode code, int times = kAlways, int result = 0);

  // Makes a system call or DirectDraw method fail, by its plain name: "CreateMutexA", "CreateSurface", "Lock".
  // DirectDraw answers `result`, or a generic error for 0.
  void Refuse(std::string_view name, int times = kAlways, int32_t result = 0);

  // Lets every call succeed again.
  void Clear();

  // Counted since the machine started.
  int Calls(Call kind) const;
  int Injected() const;
  // The plain name of the call that was last made to fail.
  std::string LastInjected() const;

  // For the machine: counts a call, and gives the result with which it has to fail, if it has to.
  std::optional<int32_t> Check(Call kind, std::string_view name);

 private:
  struct Counter {
    int calls = 0;
    int firstFailure = 0, lastFailure = 0;
  };
  struct Refusal {
    std::string name;
    int times;
    int32_t result;
  };

  int32_t Inject(std::string_view name, int32_t result);

  std::array<Counter, 4> counters_;
  std::vector<Refusal> refusals_;
  int injected_ = 0;
  std::string lastInjected_;
};

}  // namespace sim
