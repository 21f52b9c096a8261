// How the machine complains when the driver breaks one of its rules.
#pragma once

#include <string>

namespace sim {

using MisuseHandler = void (*)(const std::string& message);

// Returns the previous handler. The first one prints the message and aborts; tests install one that fails the test.
MisuseHandler SetMisuseHandler(MisuseHandler handler);

[[gnu::format(printf, 1, 2)]] void ReportMisuse(const char* format, ...);

// For a misuse after which the driver cannot go on.
[[noreturn, gnu::format(printf, 1, 2)]] void ReportFatal(const char* format, ...);

}  // namespace sim
