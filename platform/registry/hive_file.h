// The file that holds the hive. It is the truth: every read goes to it and every change
// rewrites it whole, atomically, under a lock that serialises the device's processes.
//
// In the browser (hive_file_web.cpp) the file is an item of the page's local storage, named by
// the path: the same text, written whole at once, with no folders and no lock (see there).
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "registry/hive_document.h"

namespace ce::registry {

// $ZORVAT_HIVE when it is set, otherwise registry.reg in the user's config folder
// ($XDG_CONFIG_HOME/zorvat, or ~/.config/zorvat). Empty when there is no home at all. In the
// browser, "zorvat/registry.reg".
std::filesystem::path HivePath();

// Makes the folder and any missing parent, each with mode 0700.
bool MakeFolders(const std::filesystem::path& folder);
// Replaces the file with the text, so that the file holds either its old text or the new,
// complete and synced, whenever the process or the machine stops; mode 0600.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text);

class HiveFile {
 public:
  explicit HiveFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }
  bool Exists() const;

  // The hive as the file holds it now. A file that is missing, cannot be read or is not a
  // hive holds no key. Reading never writes anything.
  HiveDocument Load() const;

  // Reads the file under the lock, lets `edit` change it and, when `edit` returns
  // ERROR_SUCCESS and the text changed, writes it back: a temporary file in the same folder,
  // synced and renamed over the old one, mode 0600; missing folders are made with mode 0700.
  // A file that exists but cannot be read is never replaced (ERROR_ACCESS_DENIED); one that
  // is not a hive is kept beside the new hive, with ".bad" added to its name.
  LONG Update(const std::function<LONG(HiveDocument&)>& edit) const;

 private:
  std::filesystem::path path_;
};

}  // namespace ce::registry
