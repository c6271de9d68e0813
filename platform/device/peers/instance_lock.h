// The lock that makes one running program the only one on its hive: an flock on a file beside
// the hive, in the user's own folder, held for the process's life. The lock of a live process
// is the truth, whether or not that process answers questions in time; the holder's process id
// is written in the file for messages.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace ce {

class InstanceLock {
 public:
  enum class State {
    Held,         // by this process
    Taken,        // by another running process
    Unavailable,  // the file cannot be opened (see Problem)
  };

  // Tries to take the lock of the hive at `hive`, without waiting.
  explicit InstanceLock(const std::filesystem::path& hive);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State GetState() const { return state_; }
  const std::filesystem::path& Path() const { return path_; }
  // The process that holds the lock when another does; 0 when it has not written it yet.
  pid_t Holder() const;
  // Why the file cannot be opened, when Unavailable.
  const std::string& Problem() const { return problem_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string problem_;
};

}  // namespace ce
