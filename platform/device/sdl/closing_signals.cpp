#include "device/sdl/closing_signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace ce {

namespace {

sigset_t ClosingSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

ClosingSignals::ClosingSignals() {
  sigset_t set = ClosingSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  signals_ = ::signalfd(-1, &set, SFD_CLOEXEC);
  stop_ = ::eventfd(0, EFD_CLOEXEC);
  requested_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

ClosingSignals::~ClosingSignals() {
  Stop();
  if (signals_ >= 0) ::close(signals_);
  if (stop_ >= 0) ::close(stop_);
  if (requested_ >= 0) ::close(requested_);
  // The signals stay blocked: one that comes while the program ends changes nothing.
}

void ClosingSignals::Stop() {
  if (!thread_.joinable()) return;
  uint64_t one = 1;
  (void)!::write(stop_, &one, sizeof one);
  thread_.join();
}

void ClosingSignals::Start(std::function<void()> close) {
  if (signals_ < 0 || stop_ < 0 || requested_ < 0 || thread_.joinable()) return;
  close_ = std::move(close);
  thread_ = std::thread([this] { Run(); });
}

void ClosingSignals::Run() {
  for (;;) {
    pollfd fds[2] = {{signals_, POLLIN, 0}, {stop_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    signalfd_siginfo info;
    if ((fds[0].revents & POLLIN) != 0 && ::read(signals_, &info, sizeof info) == sizeof info) {
      uint64_t one = 1;
      (void)!::write(requested_, &one, sizeof one);
      close_();
    }
  }
}

}  // namespace ce
