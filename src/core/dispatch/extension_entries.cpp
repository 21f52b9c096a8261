// The entry points that DrvGetProcAddress hands out. Each passes its call on to the current context's live table, so an
// application's pointer stays good whichever table that is.
#include <string_view>

#include "core/command.h"
#include "core/dispatch/dispatch.h"

namespace qm {
namespace {

const DispatchTable& LiveTable() { return CurrentContext().dispatch.live; }

struct ExtensionCommand {
  std::string_view name;
  ExtensionEntry (*entry)();  // a function, because a constant expression cannot cast
};

constexpr ExtensionCommand kExtensionCommands[] = {
#define QM_COMMAND(result, name, parameters)
#define QM_EXTENSION_COMMAND(result, name, parameters) \
  {#name, [] { return reinterpret_cast<ExtensionEntry>(&Forward<&DispatchTable::name, LiveTable>::Call); }},
#include "api/commands.def"
};

// The size and type of a texture-coordinate command, such as "2fv"; empty when the name is not of that pattern.
constexpr std::string_view CoordinateForm(std::string_view name, std::string_view prefix, std::string_view suffix) {
  if (!name.starts_with(prefix)) return {};
  name.remove_prefix(prefix.size());
  if (!name.ends_with(suffix)) return {};
  name.remove_suffix(suffix.size());
  return name;
}

// Each glMultiTexCoord*ARB also goes by two older names.
bool IsAlias(std::string_view name, std::string_view command) {
  const std::string_view form = CoordinateForm(command, "glMultiTexCoord", "ARB");
  return !form.empty() && (form == CoordinateForm(name, "glMultiTexCoord", "SGIS") ||
                           form == CoordinateForm(name, "glMTexCoord", "SGIS"));
}

}  // namespace

ExtensionEntry FindExtensionEntry(const char* name) {
  const std::string_view wanted = name;
  for (const ExtensionCommand& command : kExtensionCommands) {
    if (wanted == command.name || IsAlias(wanted, command.name)) return command.entry();
  }
  return nullptr;
}

}  // namespace qm
