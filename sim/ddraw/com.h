// Reference counting and failure injection, common to all DirectDraw objects.
#pragma once

#include "os/ddraw.h"
#include "sim/ddraw/direct_draw.h"
#include "sim/misuse.h"
#include "sim/system.h"

namespace sim {

// DD_OK, or the error with which a test wants this call to fail.
inline HRESULT InjectedError(System& system, const char* call) {
  const auto result = system.faults.Check(Call::kDirectDraw, call);
  return !result ? DD_OK : *result != 0 ? *result : DDERR_GENERIC;
}

template <class Interface>
class Com : public Interface, public ComObject {
 public:
  using ComObject::ComObject;

  HRESULT WINAPI QueryInterface(const GUID&, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }

  ULONG WINAPI AddRef() override {
    LockedSystem system;
    return ExpectAlive("AddRef") ? ++references : 0;
  }

  ULONG WINAPI Release() override {
    LockedSystem system;
    if (ExpectAlive("Release") && --references == 0) Destroy(*system);
    return references;
  }

  bool ExpectAlive(const char* method) const {
    if (references == 0) ReportMisuse("%s uses a DirectDraw object that was released", method);
    return references > 0;
  }

 protected:
  // The start of every method that may be made to fail. DD_OK lets it go on.
  HRESULT Enter(System& system, const char* method) const {
    return ExpectAlive(method) ? InjectedError(system, method) : DDERR_GENERIC;
  }

  virtual void Destroy(System&) {}
};

template <class Record>
bool ExpectSizeField(const Record* record, const char* method) {
  if (record && record->dwSize == sizeof(Record)) return true;
  ReportMisuse("%s is given a record that is missing or has the wrong dwSize", method);
  return false;
}

}  // namespace sim
