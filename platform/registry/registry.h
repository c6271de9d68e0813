// The device's registry: the open key handles, over the hive file of HKEY_LOCAL_MACHINE.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "registry/hive_document.h"
#include "registry/hive_file.h"

namespace ce::registry {

// The text of resources/install.reg, built into the device: what installing the program puts
// in the registry.
std::string_view InstallScript();

// Puts a script's installed state back in a hive: deletes every key the script names, with its
// sub-keys, then creates its keys and sets its values.
void Reinstall(const HiveDocument& script, HiveDocument& doc);

class Registry {
 public:
  // The platform calls, with their results. A handle is a key path: the key is looked up
  // in the file afresh on every call, so a key deleted meanwhile is seen as gone.
  LONG Open(HKEY parent, std::wstring_view subKey, HKEY* result);
  LONG Create(HKEY parent, std::wstring_view subKey, HKEY* result, DWORD* disposition);
  LONG Query(HKEY key, std::wstring_view name, DWORD* type, BYTE* data, DWORD* size) const;
  LONG Set(HKEY key, std::wstring_view name, DWORD type, const BYTE* data, DWORD size);
  LONG Close(HKEY key);
  size_t OpenKeyCount() const { return open_.size(); }

  // The hive file, found afresh on each call (see HivePath).
  HiveFile Hive() const { return HiveFile(HivePath()); }

  // Merges a REGEDIT4 text into the hive: creates its keys and sets its values, keeping
  // everything else. ERROR_INVALID_PARAMETER for a text without the REGEDIT4 header.
  LONG ApplyRegText(std::string_view text);
  // Deletes a key below HKEY_LOCAL_MACHINE ("SOFTWARE\VORKAL\Zorvat") with its sub-keys.
  // ERROR_FILE_NOT_FOUND when it does not exist.
  LONG DeleteKey(std::wstring_view subKey);

  // Installing the program: applies those sections of the text whose keys the hive does not
  // hold yet, leaving keys already there as they are.
  LONG Install(std::string_view text);
  // Putting the installed state back: deletes every key the text names and applies the text,
  // in one write. A file in the hive's place that cannot be read is put aside first.
  LONG Reinstall(std::string_view text);

  // Why the last change of the hive could not read or write its file, in words ("it is a
  // directory"); empty when the last change did not fail that way.
  const std::string& LastFailure() const { return lastFailure_; }
  // Whether any change of the hive has failed to read or write its file.
  bool AnyChangeFailed() const { return anyFailed_; }

 private:
  LONG Change(const std::function<LONG(HiveDocument&)>& edit, bool putAside = false);
  const KeyPath* Find(HKEY key) const;
  HKEY Add(KeyPath path);

  const KeyPath root_{};
  std::unordered_map<uintptr_t, KeyPath> open_;
  std::string lastFailure_;
  // Whether the last change gave up waiting for the hive's lock.
  bool lockStuck_ = false;
  bool anyFailed_ = false;
};

}  // namespace ce::registry
