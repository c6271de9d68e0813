// The other running devices of the same user: finding their windows and raising them, so that
// a program runs only once. On the desktop they are other processes on this machine, reached
// through sockets in a private runtime folder; in the browser, other tabs of the same page.
//
// Devices that start at the same moment take turns: each holds a start lock from the moment it
// starts answering until it has a top-level window (or ends), so that the next one asks the
// others only once that window can be found.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace ce {

class Peers {
 public:
  // Answers a question from another device on the program's own thread: `wake` asks that thread
  // to call Serve() soon. The waits for other devices end early once `interrupt` (a descriptor;
  // -1 for none) is readable: the program is asked to close.
  Peers(std::function<void()> wake, int interrupt);
  ~Peers();
  Peers(const Peers&) = delete;
  Peers& operator=(const Peers&) = delete;

  // Waits for the devices starting before this one (a few seconds at most), then starts
  // answering other devices. False when this device can neither ask nor be asked.
  bool Listen();
  // The device has made a top-level window: the next device to start may look for it.
  void WindowCreated();
  // Answers the questions waiting; called on the program's thread.
  void Serve();

  // A window of another device with that class and title (either may be null), as a handle of
  // this device; null when no other device has one.
  HWND Find(LPCWSTR className, LPCWSTR title);
  // Whether a handle stands for another device's window.
  bool IsRemote(HWND hwnd) const;
  // Asks the other device to bring its window to the front.
  bool Raise(HWND hwnd);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ce
