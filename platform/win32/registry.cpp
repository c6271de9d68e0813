// The handheld's machine settings in the user's part of the desktop's registry, and the
// installation of a program's registry defaults.
#include <string.h>

#include "handheld.h"

namespace {

HKEY UserRoot(HKEY key) { return key == HKEY_LOCAL_MACHINE ? HKEY_CURRENT_USER : key; }

constexpr int kLineLength = 512;

// One line of the text, without its line break; the start of the next line, or null at the end.
const char* NextLine(const char* text, char* line) {
  int length = 0;
  while (*text != '\0' && *text != '\n') {
    if (*text != '\r' && length < kLineLength - 1) line[length++] = *text;
    text++;
  }
  line[length] = '\0';
  return *text == '\n' ? text + 1 : (length > 0 ? text : nullptr);
}

void Widen(const char* text, int length, WCHAR* wide, int capacity) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text, length, wide, capacity - 1);
  wide[n > 0 ? n : 0] = L'\0';
}

}  // namespace

LONG HandheldRegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
  return RegOpenKeyExW(UserRoot(key), subKey, options, access, result);
}

LONG HandheldRegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass,
                             DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                             PHKEY result, LPDWORD disposition) {
  return RegCreateKeyExW(UserRoot(key), subKey, reserved, keyClass, options, access, security,
                         result, disposition);
}

int HandheldInstall(const char* regedit) {
  static const char machine[] = "[HKEY_LOCAL_MACHINE\\";
  char line[kLineLength];
  HKEY key = nullptr;  // the key of the section being installed, null when it is skipped
  int ok = 1;

  for (const char* at = regedit; at != nullptr && *at != '\0';) {
    at = NextLine(at, line);
    size_t length = strlen(line);
    if (line[0] == '[') {
      if (key != nullptr) RegCloseKey(key);
      key = nullptr;
      if (strncmp(line, machine, sizeof(machine) - 1) != 0 || line[length - 1] != ']') continue;
      WCHAR path[kLineLength];
      Widen(line + sizeof(machine) - 1, (int)(length - sizeof(machine)), path, kLineLength);
      HKEY existing;
      if (HandheldRegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &existing) ==
          ERROR_SUCCESS) {
        RegCloseKey(existing);
        continue;
      }
      if (HandheldRegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        key = nullptr;
        ok = 0;
      }
    } else if (key != nullptr && line[0] == '"') {
      // "Name"=dword:0000000a
      const char* end = strchr(line + 1, '"');
      if (end == nullptr || strncmp(end, "\"=dword:", 8) != 0) continue;
      WCHAR name[kLineLength];
      Widen(line + 1, (int)(end - line - 1), name, kLineLength);
      DWORD value = (DWORD)strtoul(end + 8, nullptr, 16);
      if (RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE*)&value, sizeof(value)) !=
          ERROR_SUCCESS)
        ok = 0;
    }
  }
  if (key != nullptr) RegCloseKey(key);
  return ok;
}
