#include "device/peers/instance_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace ce {

namespace {

// The name of a hive's lock in the runtime folder: the same for every path that leads to the
// hive, as it names the hive's folder by its device and inode.
std::string RuntimeLockName(const std::filesystem::path& hive) {
  std::error_code ec;
  std::filesystem::path folder = hive.has_parent_path() ? hive.parent_path() : ".";
  struct stat st {};
  std::string identity = ::stat(folder.c_str(), &st) == 0
                             ? std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino)
                             : std::filesystem::weakly_canonical(folder, ec).string();
  identity += "/" + hive.filename().string();
  uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (unsigned char c : identity) hash = (hash ^ c) * 1099511628211u;
  char name[40];
  std::snprintf(name, sizeof name, "hive-%016llx.instance", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& hive,
                           const std::optional<std::filesystem::path>& runtime)
    : beside_(std::make_unique<LockFile>(hive.string() + ".instance", LockFile::Wait{})) {
  if (runtime)
    inRuntime_ = std::make_unique<LockFile>(*runtime / RuntimeLockName(hive), LockFile::Wait{});
  bool held = false;
  for (LockFile* lock : {beside_.get(), inRuntime_.get()}) {
    if (lock == nullptr) continue;
    if (lock->GetState() == LockFile::State::Taken && taken_ == nullptr) taken_ = lock;
    held = held || lock->Held();
  }
  state_ = taken_ != nullptr ? State::Taken : held ? State::Held : State::Unavailable;
  if (state_ != State::Held) return;
  // The process id is for messages only; the lock holds without it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  beside_->Write(pid);
  if (inRuntime_) inRuntime_->Write(pid);
}

InstanceLock::~InstanceLock() {
  if (state_ != State::Held) return;
  beside_->Write("");
  if (inRuntime_) inRuntime_->Write("");
}

pid_t InstanceLock::Holder() const {
  if (taken_ == nullptr) return 0;
  return static_cast<pid_t>(std::strtol(taken_->Read().c_str(), nullptr, 10));
}

}  // namespace ce
