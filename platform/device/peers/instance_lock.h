// The lock that makes one running program the only one on its hive, held for the process's
// life: a lock file beside the hive, and another in the private runtime folder named after the
// hive's folder, so that a hive whose folder cannot hold a new file (read-only) is still locked.
// The lock of a live process is the truth, whether or not that process answers questions in
// time; the holder's process id is written in the files for messages.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "device/lock_file.h"

namespace ce {

class InstanceLock {
 public:
  enum class State {
    Held,         // by this process
    Taken,        // by another running process
    Unavailable,  // no lock file can be opened (see Problem)
  };

  // Tries to take the lock of the hive at `hive`, without waiting; `runtime` is the private
  // runtime folder, if there is one.
  InstanceLock(const std::filesystem::path& hive,
               const std::optional<std::filesystem::path>& runtime);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State GetState() const { return state_; }
  // The lock file beside the hive.
  const std::filesystem::path& Path() const { return beside_->Path(); }
  // The process that holds the lock when another does; 0 when it has not written it yet.
  pid_t Holder() const;
  // Why the file beside the hive cannot be used, when Unavailable.
  std::string Problem() const { return beside_->Problem(); }

 private:
  std::unique_ptr<LockFile> beside_;
  std::unique_ptr<LockFile> inRuntime_;
  State state_ = State::Unavailable;
  const LockFile* taken_ = nullptr;  // the lock another process holds
};

}  // namespace ce
