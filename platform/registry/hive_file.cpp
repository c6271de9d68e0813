#include "registry/hive_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/lock_file.h"
#include "registry/hive_update.h"

namespace ce::registry {

namespace {

namespace fs = std::filesystem;

template <typename Call>
auto RetryInterrupted(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

// An open file descriptor, closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes it now and tells whether the data reached the file system without error.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The words for the error in errno.
std::string Why() { return std::strerror(errno); }

// Why the hive's lock is not held, in words.
std::string LockFailure(const LockFile& lock, std::chrono::seconds patience) {
  const std::string path = lock.Path().string();
  if (lock.GetState() != LockFile::State::Taken) return "its lock " + path + " " + lock.Problem();
  // Another process saves in a few milliseconds; one that holds the lock for seconds is not
  // saving, and is not waited for.
  if (patience.count() == 0) return "another process still holds its lock " + path;
  return "another process has held its lock " + path + " for " +
         std::to_string(patience.count()) + " seconds";
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

fs::path AddSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

enum class FileState { Missing, Read, Unreadable };

struct Contents {
  FileState state;
  std::string text;
  std::string failure;  // why it is Unreadable
};

Contents ReadFile(const fs::path& path) {
  // Opened without blocking, so that a FIFO in the hive's place cannot stall the device.
  Descriptor fd(RetryInterrupted(
      [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }));
  if (!fd.Valid()) {
    if (errno == ENOENT) return {FileState::Missing, {}, {}};
    return {FileState::Unreadable, {}, "it cannot be read: " + Why()};
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    return {FileState::Unreadable, {}, "it cannot be read: " + Why()};
  }
  if (!S_ISREG(info.st_mode)) return {FileState::Unreadable, {}, "it " + WhatFileItIs(info.st_mode)};
  if (static_cast<size_t>(info.st_size) > kMaxHiveSize) {
    return {FileState::Unreadable, {}, "it holds " + TooLarge(info.st_size)};
  }
  // Read straight into the text, with room for one byte more than the file had, which tells a
  // file that grew meanwhile.
  std::string text(static_cast<size_t>(info.st_size) + 1, '\0');
  size_t done = 0;
  for (;;) {
    if (done == text.size()) text.resize(std::min(2 * done, kMaxHiveSize + 1));
    const ssize_t n = RetryInterrupted(
        [&] { return ::read(fd.Get(), text.data() + done, text.size() - done); });
    if (n < 0) return {FileState::Unreadable, {}, "it cannot be read: " + Why()};
    if (n == 0) break;
    done += static_cast<size_t>(n);
    if (done > kMaxHiveSize) return {FileState::Unreadable, {}, "it holds " + TooLarge(done)};
  }
  text.resize(done);
  return {FileState::Read, std::move(text), {}};
}

}  // namespace

// Makes the folder and any missing parent, each with mode 0700.
bool MakeFolders(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  if (errno != ENOENT) return false;
  if (folder.has_parent_path() && folder.parent_path() != folder &&
      !MakeFolders(folder.parent_path())) {
    return false;
  }
  if (::mkdir(folder.c_str(), 0700) != 0) return errno == EEXIST;
  return ::chmod(folder.c_str(), 0700) == 0;  // whatever the umask took away
}

// Replaces the file with the text, so that the file holds either its old text or the new,
// complete and synced, whenever the process or the machine stops.
bool WriteAtomically(const fs::path& path, const std::string& text, std::string* failure) {
  const auto say = [&](std::string why) {
    if (failure != nullptr) *failure = std::move(why);
    return false;
  };
  const fs::path folder = FolderOf(path);
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd.Valid()) return say("no new file can be made in " + folder.string() + ": " + Why());
  const auto fail = [&](const char* what) {
    say(what + (": " + Why()));
    ::unlink(temp.c_str());
    return false;
  };
  if (::fchmod(fd.Get(), 0600) != 0) return fail("the new file cannot be made private");
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = RetryInterrupted(
        [&] { return ::write(fd.Get(), text.data() + done, text.size() - done); });
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return fail("the new text cannot be written");
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd.Get()) != 0 || !fd.Close()) return fail("the new text cannot be written");
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    return fail("the new file cannot take the old one's place");
  }
  // The rename itself is durable once the folder is synced.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid() || (::fsync(dir.Get()) != 0 && errno != EINVAL)) {
    return say("the folder " + folder.string() + " cannot be synced: " + Why());
  }
  return true;
}

namespace {

// The temporary files of saves that a killed process left half written beside the hive (".name."
// or ".name.bad." and six characters). Saves write them only under the lock, so while it is
// held every one there is left over.
void RemoveLeftTemporaries(const fs::path& path) {
  const std::string own = "." + path.filename().string() + ".";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(FolderOf(path), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(own)) continue;
    const std::string rest = name.substr(own.size());
    if (rest.size() == 6 || (rest.starts_with("bad.") && rest.size() == 10)) {
      fs::remove(entry.path(), ec);
    }
  }
}

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16 * 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

fs::path HivePath() {
  if (const char* hive = std::getenv("ZORVAT_HIVE"); hive != nullptr && *hive != '\0') {
    return hive;
  }
  fs::path config;
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    config = xdg;
  } else if (fs::path home = HomeFolder(); !home.empty()) {
    config = home / ".config";
  } else {
    return {};
  }
  return config / "zorvat" / "registry.reg";
}

bool HiveFile::Exists() const {
  struct stat info {};
  return ::stat(path_.c_str(), &info) == 0 || (errno != ENOENT && !path_.empty());
}

HiveDocument HiveFile::Load() const {
  const Contents contents = ReadFile(path_);
  return HiveDocument::Parse(contents.state == FileState::Read ? contents.text : "");
}

namespace {

// Renames the file to the first free name of "<file>.bad", "<file>.bad.2", ...; the name, or
// nothing when it cannot be renamed.
std::optional<fs::path> PutAside(const fs::path& path) {
  for (int n = 1; n <= 100; ++n) {
    const fs::path aside =
        AddSuffix(path, n == 1 ? ".bad" : (".bad." + std::to_string(n)).c_str());
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return aside;
    if (errno != EEXIST) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

}  // namespace

LONG HiveFile::Update(const std::function<LONG(HiveDocument&)>& edit,
                      std::chrono::seconds patience) {
  failure_.clear();
  lockTimedOut_ = false;
  const LONG result = UpdateUnsaid(edit, patience);
  if (result != ERROR_SUCCESS && !failure_.empty()) {
    std::fprintf(stderr, "zorvat: %s %s: %s\n", lockTimedOut_ ? "gave up saving" : "cannot save",
                 path_.c_str(), failure_.c_str());
  }
  return result;
}

LONG HiveFile::UpdateUnsaid(const std::function<LONG(HiveDocument&)>& edit,
                            std::chrono::seconds patience) {
  if (path_.empty()) {
    failure_ = "there is no home folder to keep it in";
    return ERROR_ACCESS_DENIED;
  }
  if (!MakeFolders(FolderOf(path_))) {
    failure_ = "its folder " + FolderOf(path_).string() + " cannot be made: " + Why();
    return ERROR_ACCESS_DENIED;
  }
  const LockFile lock(AddSuffix(path_, ".lock"), {patience});
  if (!lock.Held()) {
    failure_ = LockFailure(lock, patience);
    lockTimedOut_ = lock.GetState() == LockFile::State::Taken;
    return ERROR_ACCESS_DENIED;
  }
  RemoveLeftTemporaries(path_);

  Contents old = ReadFile(path_);
  if (old.state == FileState::Unreadable && putAside_) {
    const std::optional<fs::path> aside = PutAside(path_);
    if (!aside) {
      failure_ = old.failure + ", and it cannot be put aside: " + Why();
      return ERROR_ACCESS_DENIED;
    }
    std::fprintf(stderr, "zorvat: %s put aside as %s: %s\n", path_.c_str(), aside->c_str(),
                 old.failure.c_str());
    old = Contents{FileState::Missing, {}, {}};
  }
  if (old.state == FileState::Unreadable) {
    failure_ = old.failure;
    return ERROR_ACCESS_DENIED;
  }
  return EditAndWrite(path_, old.text, edit, failure_);
}

}  // namespace ce::registry
