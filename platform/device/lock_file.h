// A file kept only for its lock: an exclusive flock, held for the object's life.
//
// The file is opened without following a symbolic link and taken only when it is a regular file
// of this user's own with no other name: a link in its place would make the device create or
// write a file elsewhere (a hard link to another file would lose that file's content). The lock
// is waited for within a bounded time, which a readable `interrupt` descriptor cuts short.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace ce {

// What a file of that mode that is not a regular file is, in words: "is a directory".
std::string WhatFileItIs(unsigned mode);

class LockFile {
 public:
  enum class State {
    Held,         // by this object
    Taken,        // by another, for all of the wait
    Unavailable,  // the file cannot be opened or locked (see Problem)
  };
  struct Wait {
    std::chrono::milliseconds patience{0};  // 0: one try
    int interrupt = -1;                     // a descriptor that, readable, ends the wait
  };

  LockFile(std::filesystem::path path, Wait wait);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  State GetState() const { return state_; }
  bool Held() const { return state_ == State::Held; }
  // Whether the wait ended because `interrupt` became readable.
  bool Interrupted() const { return interrupted_; }
  const std::filesystem::path& Path() const { return path_; }
  // Why the file is Unavailable, as the end of a sentence about it: "is a symbolic link",
  // "cannot be opened: Permission denied".
  const std::string& Problem() const { return problem_; }

  // The file's first line, the text Write put there; empty when it cannot be read.
  std::string Read() const;
  // Replaces the file's text while the lock is held.
  void Write(const std::string& text);

 private:
  bool Open();

  std::filesystem::path path_;
  int fd_ = -1;
  State state_ = State::Unavailable;
  bool interrupted_ = false;
  std::string problem_;
};

}  // namespace ce
