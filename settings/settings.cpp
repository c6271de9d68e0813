// The settings store: SOFTWARE\<maker>\<program> under HKEY_LOCAL_MACHINE, four REG_DWORD values.
#include "settings/settings.h"

#include <wchar.h>

#include "app/app.h"

Settings settings;

// The key path, assembled afresh for every load and save into a buffer of 256 characters;
// names too long for it are cut rather than written past its end.
static void BuildKeyPath(WCHAR* path) {
  const size_t capacity = 256;
  wcscpy(path, L"SOFTWARE\\");
  wcsncat(path, makerName, capacity - 1 - wcslen(path));
  wcsncat(path, L"\\", capacity - 1 - wcslen(path));
  wcsncat(path, appName, capacity - 1 - wcslen(path));
}

HRESULT ReadRegistryDword(HKEY root, LPCWSTR path, LPCWSTR name, DWORD* value, DWORD* size) {
  HKEY key;
  LONG opened = RegOpenKeyExW(root, path, 0, KEY_READ, &key);
  LONG queried = ERROR_FILE_NOT_FOUND;
  if (opened == ERROR_SUCCESS) {
    queried = RegQueryValueExW(key, name, NULL, NULL, (BYTE*)value, size);
    RegCloseKey(key);
  }
  return (opened == ERROR_SUCCESS && queried == ERROR_SUCCESS) ? 0 : E_FAIL;
}

HRESULT WriteRegistryDword(HKEY root, LPCWSTR path, LPCWSTR name, const DWORD* value) {
  HKEY key;
  DWORD disposition;
  LONG created = RegCreateKeyExW(root, path, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                 NULL, &key, &disposition);
  LONG set = ERROR_FILE_NOT_FOUND;
  if (created == ERROR_SUCCESS) {
    set = RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE*)value, 4);
    RegCloseKey(key);
  }
  return (created == ERROR_SUCCESS && set == ERROR_SUCCESS) ? 0 : E_FAIL;
}

// Reads one value into its field; the field keeps its earlier value when the read fails. The
// buffer starts at zero, so that a value shorter than 4 bytes reads as its own bytes alone.
static int ReadSetting(LPCWSTR path, LPCWSTR name, LONG* field) {
  DWORD value = 0;
  DWORD size = 4;
  if (ReadRegistryDword(HKEY_LOCAL_MACHINE, path, name, &value, &size) != 0) return 0;
  *field = (LONG)value;
  return 1;
}

int LoadSettings(void) {
  WCHAR path[256];
  int failed = 0;

  BuildKeyPath(path);
  settings.EnableSound = 1;
  settings.Size = 10;
  settings.TimerMode = 0;
  settings.TimerLimit = 0;

  if (!ReadSetting(path, L"EnableSound", &settings.EnableSound)) failed = 1;
  if (!ReadSetting(path, L"Size", &settings.Size)) failed = 1;
  if (settings.Size < 10 || settings.Size > 25) failed = 1;
  if (!ReadSetting(path, L"TimerMode", &settings.TimerMode)) failed = 1;
  if (settings.TimerMode != 0 && settings.TimerMode != 1) failed = 1;
  if (!ReadSetting(path, L"TimerLimit", &settings.TimerLimit)) failed = 1;
  if (settings.TimerLimit < 0 || settings.TimerLimit > 5) failed = 1;

  return failed ? 0 : 1;
}

static int WriteSetting(LPCWSTR path, LPCWSTR name, LONG field) {
  DWORD value = (DWORD)field;
  return WriteRegistryDword(HKEY_LOCAL_MACHINE, path, name, &value) == 0;
}

int SaveSettings(void) {
  WCHAR path[256];
  int failed = 0;

  BuildKeyPath(path);
  if (!WriteSetting(path, L"EnableSound", settings.EnableSound)) failed = 1;
  if (!WriteSetting(path, L"Size", settings.Size)) failed = 1;
  if (!WriteSetting(path, L"TimerMode", settings.TimerMode)) failed = 1;
  if (!WriteSetting(path, L"TimerLimit", settings.TimerLimit)) failed = 1;
  return failed ? 0 : 1;
}
