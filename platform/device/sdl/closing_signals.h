// The signals that ask the program to end (SIGTERM, SIGINT and SIGHUP: a closed terminal or a
// logout): each is taken as a request to close the window, so that the program ends the way its
// close button ends it, saving what it saves.
//
// Constructing the object blocks the signals in the calling thread, and so in every thread it
// starts later: construct it before any other thread exists. A thread of its own then hands
// each signal to `close`.
#pragma once

#include <functional>
#include <thread>

namespace ce {

class ClosingSignals {
 public:
  ClosingSignals();
  ~ClosingSignals();
  ClosingSignals(const ClosingSignals&) = delete;
  ClosingSignals& operator=(const ClosingSignals&) = delete;

  // Calls `close` (on the object's own thread) for each signal from now on, and for any that
  // came since construction.
  void Start(std::function<void()> close);
  // A descriptor that is readable from the first signal on, for waits that end early on one.
  int Requests() const { return requested_; }
  // Ends the thread: `close` is not called any more.
  void Stop();

 private:
  void Run();

  int signals_ = -1;  // a signalfd for the blocked signals
  int stop_ = -1;     // an eventfd that ends the thread
  int requested_ = -1;  // an eventfd written at each signal, never read
  std::function<void()> close_;
  std::thread thread_;
};

}  // namespace ce
