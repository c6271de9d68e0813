#include "registry/hive_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "registry/hive_update.h"

namespace ce::registry {

namespace {

namespace fs = std::filesystem;

// A larger file is not a hive of ours.
constexpr size_t kMaxHiveSize = 16u << 20;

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

// An exclusive flock on a file beside the hive, held for the owner's life.
class HiveLock {
 public:
  explicit HiveLock(const fs::path& path)
      : fd_(RetryInterrupted(
            [&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); })) {
    held_ = fd_.Valid() &&
            RetryInterrupted([&] { return ::flock(fd_.Get(), LOCK_EX); }) == 0;
  }
  bool Held() const { return held_; }

 private:
  Descriptor fd_;
  bool held_ = false;
};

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
};

Contents ReadFile(const fs::path& path) {
  // Opened without blocking, so that a FIFO in the hive's place cannot stall the device.
  Descriptor fd(RetryInterrupted(
      [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }));
  if (!fd.Valid()) return {errno == ENOENT ? FileState::Missing : FileState::Unreadable, {}};
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<size_t>(info.st_size) > kMaxHiveSize) {
    return {FileState::Unreadable, {}};
  }
  std::string text;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n =
        RetryInterrupted([&] { return ::read(fd.Get(), buffer.data(), buffer.size()); });
    if (n < 0) return {FileState::Unreadable, {}};
    if (n == 0) return {FileState::Read, std::move(text)};
    text.append(buffer.data(), static_cast<size_t>(n));
    if (text.size() > kMaxHiveSize) return {FileState::Unreadable, {}};
  }
}

}  // namespace

// Makes the folder and any missing parent, each with mode 0700.
bool MakeFolders(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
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
bool WriteAtomically(const fs::path& path, const std::string& text) {
  const fs::path folder = FolderOf(path);
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd.Valid()) return false;
  bool ok = ::fchmod(fd.Get(), 0600) == 0;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = RetryInterrupted(
        [&] { return ::write(fd.Get(), text.data() + done, text.size() - done); });
    if (n <= 0) {
      ok = false;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  ok = ok && ::fsync(fd.Get()) == 0;
  ok = fd.Close() && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is durable once the folder is synced.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.Valid() && (::fsync(dir.Get()) == 0 || errno == EINVAL);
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

LONG HiveFile::Update(const std::function<LONG(HiveDocument&)>& edit) const {
  if (path_.empty() || !MakeFolders(FolderOf(path_))) return ERROR_ACCESS_DENIED;
  const HiveLock lock(AddSuffix(path_, ".lock"));
  if (!lock.Held()) return ERROR_ACCESS_DENIED;
  RemoveLeftTemporaries(path_);

  const Contents old = ReadFile(path_);
  if (old.state == FileState::Unreadable) return ERROR_ACCESS_DENIED;
  return EditAndWrite(path_, old.text, edit);
}

}  // namespace ce::registry
