/*
 * Opens and checks a file, then retries an exclusive flock on it until it is held, the deadline
 * passes or a descriptor interrupts. The constructor does all of this: Open leaves either a usable
 * fd_ or -1 with problem_ set, and state_ keeps its initial Unavailable on each error. Read needs
 * only the open file, Write the held lock.
 */
#include "device/lock_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ce {

namespace {

// Sleeps for `pause` unless `fd` becomes readable first; true when it did.
bool Interrupts(int fd, std::chrono::milliseconds pause) {
  pollfd p{fd, POLLIN, 0};
  int n;
  do {
    // With a negative fd, poll watches no descriptor and is a plain sleep.
    n = ::poll(&p, fd >= 0 ? 1 : 0, static_cast<int>(pause.count()));
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

}  // namespace

std::string WhatFileItIs(unsigned mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISSOCK(mode)) return "is a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  return "is not a regular file";
}

LockFile::LockFile(std::filesystem::path path, Wait wait) : path_(std::move(path)) {
  if (!Open()) return;
  const auto deadline = std::chrono::steady_clock::now() + wait.patience;
  auto pause = std::chrono::milliseconds(1);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      problem_ = std::string("cannot be locked: ") + std::strerror(errno);
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      state_ = State::Taken;
      return;
    }
    // The pauses run 2, 4, 8, then 10 ms, cut to the time left. Rounding up turns a remaining 0.3
    // ms into 1 ms; a pause of 0 would spin until the deadline.
    pause = std::min({pause * 2, std::chrono::milliseconds(10),
                      std::chrono::ceil<std::chrono::milliseconds>(deadline - now)});
    if (Interrupts(wait.interrupt, pause)) {
      interrupted_ = true;
      state_ = State::Taken;
      return;
    }
  }
  state_ = State::Held;
}

bool LockFile::Open() {
  do {
    // There is no O_TRUNC because the file may carry the holder's text, which Read must still
    // find.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    problem_ = errno == ELOOP    ? "is a symbolic link"
               : errno == EISDIR ? "is a directory"
                                 : std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Checking the descriptor, not the path, ensures that the file examined is the one locked.
  if (::fstat(fd_, &st) != 0) {
    problem_ = std::string("cannot be opened: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    problem_ = WhatFileItIs(st.st_mode);
  } else if (st.st_uid != ::geteuid()) {
    problem_ = "belongs to another user";
  } else if (st.st_nlink != 1) {
    problem_ = "has " + std::to_string(st.st_nlink) + " names: it is a hard link to another file";
  } else {
    return true;
  }
  ::close(fd_);
  fd_ = -1;
  return false;
}

LockFile::~LockFile() {
  // Closing the descriptor lets the flock go; the file stays on disk.
  if (fd_ >= 0) ::close(fd_);
}

std::string LockFile::Read() const {
  char text[64] = {};
  // At most 63 bytes are read, so a longer first line is cut.
  const ssize_t n = fd_ < 0 ? -1 : ::pread(fd_, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string line(text, static_cast<size_t>(n));
  return line.substr(0, line.find('\n'));
}

void LockFile::Write(const std::string& text) {
  if (state_ != State::Held) return;
  (void)!::ftruncate(fd_, 0);
  (void)!::pwrite(fd_, text.data(), text.size(), 0);
}

}  // namespace ce
