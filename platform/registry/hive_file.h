// The file that holds the hive. It is the truth: every read goes to it and every change
// rewrites it whole, atomically, under a lock that serialises the device's processes.
//
// In the browser (hive_file_web.cpp) the file is an item of the page's local storage, named by
// the path: the same text, written whole at once, with no folders and no lock (see there).
#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "registry/hive_document.h"

namespace ce::registry {

// The largest hive there is: a larger file is not a hive of ours, and is refused as a damaged
// one is. The device's hive holds one program's handful of values, a few hundred bytes; a
// mebibyte leaves room for thousands of keys written by hand while reading or saving it stays a
// matter of milliseconds.
inline constexpr size_t kMaxHiveSize = 1u << 20;

// How long a change waits for another process to let go of the hive's lock before it gives up.
inline constexpr std::chrono::seconds kLockPatience{3};

// $ZORVAT_HIVE when it is set, otherwise registry.reg in the user's config folder
// ($XDG_CONFIG_HOME/zorvat, or ~/.config/zorvat). Empty when there is no home at all. In the
// browser, "zorvat/registry.reg".
std::filesystem::path HivePath();

// Makes the folder and any missing parent, each with mode 0700.
bool MakeFolders(const std::filesystem::path& folder);
// Replaces the file with the text, so that the file holds either its old text or the new,
// complete and synced, whenever the process or the machine stops; mode 0600. On failure,
// `failure` (when given) says why.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text,
                     std::string* failure = nullptr);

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
  // is not a hive is kept beside the new hive, with ".bad" added to its name. The lock is not
  // waited for longer than `patience`, and a lock that is a link is not used. Every failure to
  // read or write the file is said on standard error, with the file and why.
  LONG Update(const std::function<LONG(HiveDocument&)>& edit,
              std::chrono::seconds patience = kLockPatience);
  // From now on Update puts a file it cannot read aside (renamed, with ".bad" and a number if
  // needed added to its name, whatever it is) and starts from no hive, where it would fail:
  // for putting the installed state back, which must not depend on the file in the way.
  void PutAsideWhatCannotBeRead() { putAside_ = true; }

  // Why the last Update could not read or write the file, in words ("it is a directory");
  // empty when it did not fail, or failed because `edit` did.
  const std::string& Failure() const { return failure_; }
  // Whether the last Update gave up waiting for the lock.
  bool LockTimedOut() const { return lockTimedOut_; }

 private:
  LONG UpdateUnsaid(const std::function<LONG(HiveDocument&)>& edit, std::chrono::seconds patience);

  std::filesystem::path path_;
  std::string failure_;
  bool lockTimedOut_ = false;
  bool putAside_ = false;
};

}  // namespace ce::registry
