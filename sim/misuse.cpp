/*
 * Formats a complaint in printf style and passes it to one process-wide handler, which may return,
 * so code that calls ReportMisuse must be able to carry on. ReportFatal bypasses the handler and
 * aborts.
 */
#include "sim/misuse.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace sim {
namespace {

[[noreturn]] void PrintAndAbort(const std::string& message) {
  std::fprintf(stderr, "machine: %s\n", message.c_str());
  std::abort();
}

std::atomic<MisuseHandler> misuseHandler = PrintAndAbort;

// Longer text is cut to 4095 characters and the terminating null.
std::string Format(const char* format, va_list arguments) {
  char text[4096];
  std::vsnprintf(text, sizeof text, format, arguments);
  return text;
}

}  // namespace

MisuseHandler SetMisuseHandler(MisuseHandler handler) { return misuseHandler.exchange(handler); }

void ReportMisuse(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string message = Format(format, arguments);
  va_end(arguments);
  misuseHandler.load()(message);
}

void ReportFatal(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string message = Format(format, arguments);
  va_end(arguments);
  PrintAndAbort(message);
}

}  // namespace sim
