#include "device/peers/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ce {

InstanceLock::InstanceLock(const std::filesystem::path& hive)
    : path_(hive.string() + ".instance") {
  // Never through a symbolic link, and only a file of this user's own.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    problem_ = std::strerror(errno);
    return;
  }
  struct stat st{};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    problem_ = "it is not a file of this user's own";
    ::close(fd_);
    fd_ = -1;
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    state_ = errno == EWOULDBLOCK ? State::Taken : State::Unavailable;
    if (state_ == State::Unavailable) problem_ = std::strerror(errno);
    return;
  }
  state_ = State::Held;
  // The process id is for messages only; the lock holds without it.
  std::string pid = std::to_string(::getpid()) + "\n";
  (void)!::ftruncate(fd_, 0);
  (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
}

InstanceLock::~InstanceLock() {
  if (fd_ < 0) return;
  if (state_ == State::Held) (void)!::ftruncate(fd_, 0);
  ::close(fd_);
}

pid_t InstanceLock::Holder() const {
  if (state_ != State::Taken) return 0;
  char text[32] = {};
  ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  return static_cast<pid_t>(std::strtol(text, nullptr, 10));
}

}  // namespace ce
