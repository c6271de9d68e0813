// The registry's API functions.
#include <windows.h>

#include "device/device.h"
#include "device/faults.h"
#include "registry/registry.h"

namespace {

ce::registry::Registry& Registry() { return ce::Device::Current().Registry(); }

std::wstring_view Name(LPCWSTR name) { return name == nullptr ? std::wstring_view() : name; }

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM /*access*/, PHKEY result) {
  // The access mask is not checked: every handle may read and write.
  if (options != 0) return ERROR_INVALID_PARAMETER;
  if (ce::InjectedFault(ce::FaultSite::OpenKey, subKey)) return ERROR_ACCESS_DENIED;
  return Registry().Open(key, Name(subKey), result);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR /*keyClass*/,
                     DWORD options, REGSAM /*access*/, LPSECURITY_ATTRIBUTES /*security*/,
                     PHKEY result, LPDWORD disposition) {
  // Every key is non-volatile; classes and security attributes are not kept.
  if (reserved != 0 || options != REG_OPTION_NON_VOLATILE) return ERROR_INVALID_PARAMETER;
  if (ce::InjectedFault(ce::FaultSite::OpenKey, subKey)) return ERROR_ACCESS_DENIED;
  return Registry().Create(key, Name(subKey), result, disposition);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
  if (reserved != nullptr) return ERROR_INVALID_PARAMETER;
  return Registry().Query(key, Name(valueName), type, data, dataSize);
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize) {
  if (reserved != 0) return ERROR_INVALID_PARAMETER;
  if (ce::InjectedFault(ce::FaultSite::SetValue, valueName)) return ERROR_ACCESS_DENIED;
  return Registry().Set(key, Name(valueName), type, data, dataSize);
}

LONG RegCloseKey(HKEY key) { return Registry().Close(key); }
