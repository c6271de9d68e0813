// A running headless device whose hive is a file in a fresh folder, and the game's own way of
// reading and writing a DWORD through the registry API.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "registry/registry.h"
#include "temp_hive.h"

namespace registry_test {

namespace fs = std::filesystem;

inline constexpr LPCWSTR kZorvatKey = L"SOFTWARE\\VORKAL\\Zorvat";
inline constexpr std::string_view kZorvatSection = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]";

class RegistryTest : public ::testing::Test {
 protected:
  ce::registry::Registry& Registry() { return device.Registry(); }

  // Create, set REG_DWORD, close: one write cycle of the settings store.
  static LONG WriteDword(LPCWSTR name, DWORD value, LPCWSTR key = kZorvatKey) {
    HKEY handle = nullptr;
    LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    if (result != ERROR_SUCCESS) return result;
    result = RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof value);
    RegCloseKey(handle);
    return result;
  }

  // Open, query into 4 bytes without asking the type, close: one read cycle.
  static LONG ReadDword(LPCWSTR name, DWORD* value, LPCWSTR key = kZorvatKey) {
    HKEY handle = nullptr;
    LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle);
    if (result != ERROR_SUCCESS) return result;
    DWORD size = sizeof *value;
    result = RegQueryValueExW(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                              &size);
    RegCloseKey(handle);
    return result;
  }

  static bool KeyOpens(LPCWSTR key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(handle);
    return true;
  }

  TempHive hive;
  ce::Device device{std::make_unique<ce::HeadlessBackend>()};
};

}  // namespace registry_test
