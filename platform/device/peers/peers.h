// Other running devices of the same user on this machine, reached through sockets in a private
// runtime folder: finding their windows and raising them, so that a program runs only once.
//
// Devices that start at the same moment take turns: each holds a lock in the folder from the
// moment it starts listening until it has a top-level window (or ends), so that the next one
// asks the others only once that window can be found.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

namespace ce {

class Peers {
 public:
  // Answers a question from another device on the program's own thread: `wake` asks that thread
  // to call Serve() soon.
  explicit Peers(std::function<void()> wake);
  ~Peers();
  Peers(const Peers&) = delete;
  Peers& operator=(const Peers&) = delete;

  // The private folder of this user's sockets, made if missing; nothing when it cannot be made
  // safe (it must belong to this user and be closed to others).
  static std::optional<std::filesystem::path> Folder();

  // Waits for the devices starting before this one (a few seconds at most), then starts
  // answering other devices. False when no socket could be opened.
  bool Listen();
  // The device has made a top-level window: the next device to start may look for it.
  void WindowCreated();
  // Answers the questions waiting; called on the program's thread.
  void Serve();

  // A window of another device with that class and title (either may be null), as a handle of
  // this device; null when no other device has one.
  HWND Find(LPCWSTR className, LPCWSTR title);
  // Whether a handle stands for another device's window.
  bool IsRemote(HWND hwnd) const { return remote_.contains(hwnd); }
  // Asks the other device to bring its window to the front.
  bool Raise(HWND hwnd);

 private:
  struct Question {
    std::string text;
    std::string answer;
    bool answered = false;
  };
  struct RemoteWindow {
    std::filesystem::path socket;
    std::string id;
  };

  void AcceptLoop();
  std::string Answer(const std::string& question);
  std::optional<std::string> Ask(const std::filesystem::path& socket, const std::string& question);

  std::function<void()> wake_;
  std::filesystem::path own_;
  int startLock_ = -1;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable answered_;
  std::deque<Question*> waiting_;
  std::unordered_map<HWND, RemoteWindow> remote_;
};

}  // namespace ce
