#include "device/peers/peers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "device/device.h"
#include "device/lock_file.h"
#include "device/peers/instance_lock.h"
#include "device/peers/questions.h"
#include "device/peers/runtime_folder.h"
#include "registry/hive_file.h"

namespace ce {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a question and its answer may take, from connecting to the last byte of the answer.
constexpr milliseconds kTimeout(2000);
// How long a start waits for the one before it; a device stuck while starting holds up no other
// for longer.
constexpr milliseconds kStartLockWait(10000);
// The connections a device serves at once; beyond them the one that has waited longest goes, so
// that connections that say nothing cannot shut out a question.
constexpr size_t kMostConnections = 32;
constexpr size_t kLongestLine = 4096;

// RAII for a file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

bool PeerIsUs(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

int MillisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 0x7FFFFFFF));
}

// Waits until `fd` has `events`, the deadline passes or `interrupt` becomes readable; true only
// for the first.
bool WaitFor(int fd, short events, Clock::time_point deadline, int interrupt) {
  for (;;) {
    pollfd p[2] = {{fd, events, 0}, {interrupt, POLLIN, 0}};
    const int n = ::poll(p, interrupt >= 0 ? 2 : 1, MillisecondsUntil(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || p[1].revents != 0) return false;
    return (p[0].revents & (events | POLLHUP | POLLERR)) != 0;
  }
}

// Reads one line (without its line feed) by the deadline.
std::optional<std::string> ReadLine(int fd, Clock::time_point deadline, int interrupt) {
  std::string line;
  while (line.size() < kLongestLine) {
    if (!WaitFor(fd, POLLIN, deadline, interrupt)) return std::nullopt;
    char buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return std::nullopt;
    line.append(buffer, static_cast<size_t>(n));
    if (size_t end = line.find('\n'); end != std::string::npos) return line.substr(0, end);
  }
  return std::nullopt;
}

bool WriteAll(int fd, const std::string& text, Clock::time_point deadline, int interrupt) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n =
        ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!WaitFor(fd, POLLOUT, deadline, interrupt)) return false;
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FillAddress(sockaddr_un& addr, const std::filesystem::path& path) {
  std::string p = path.string();
  if (p.size() >= sizeof addr.sun_path) return false;
  addr = sockaddr_un{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  return true;
}

// A connection to a device's socket, made by the deadline; none when there is none. A socket
// nobody listens on is removed: the device that made it is gone. One whose device is stopped
// (its queue of connections full) is kept, and waited for no longer than the deadline.
Fd Connect(const std::filesystem::path& socket, Clock::time_point deadline, int interrupt) {
  sockaddr_un addr;
  if (!FillAddress(addr, socket)) return Fd();
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) return Fd();
  for (;;) {
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    if (errno == EINTR) continue;
    if (errno == ECONNREFUSED) ::unlink(socket.c_str());
    if (errno != EAGAIN || Clock::now() >= deadline) return Fd();
    // The queue is full: try again in a while, unless the wait is cut short.
    pollfd p{interrupt, POLLIN, 0};
    const auto pause = std::min(milliseconds(10), milliseconds(MillisecondsUntil(deadline)));
    if (::poll(&p, interrupt >= 0 ? 1 : 0, static_cast<int>(pause.count())) > 0) return Fd();
  }
}

std::optional<std::string> Ask(const std::filesystem::path& socket, const std::string& question,
                               int interrupt) {
  const auto deadline = Clock::now() + kTimeout;
  Fd fd = Connect(socket, deadline, interrupt);
  if (fd.get() < 0) return std::nullopt;
  if (!PeerIsUs(fd.get()) || !WriteAll(fd.get(), question + "\n", deadline, interrupt))
    return std::nullopt;
  return ReadLine(fd.get(), deadline, interrupt);
}

}  // namespace

struct Peers::Impl {
  // A question taken from a connection, shared by the connection (which may go when its time is
  // up) and the program's thread (which may be answering it then).
  struct Question {
    std::string text;
    std::string answer;
    bool answered = false;
  };
  struct Connection {
    Fd fd;
    Clock::time_point deadline;
    std::string received;
    std::shared_ptr<Question> question;  // once its line has come
  };
  struct RemoteWindow {
    std::filesystem::path socket;
    std::string id;
  };

  Impl(std::function<void()> wakeProgram, int interruptWaits)
      : wake(std::move(wakeProgram)), interrupt(interruptWaits) {}

  ~Impl() {
    if (acceptor.joinable()) {
      Signal(stop);
      acceptor.join();
    }
    if (listener.get() >= 0) {
      listener = Fd();
      std::error_code ignored;
      std::filesystem::remove(own, ignored);
    }
  }

  static void Signal(const Fd& event) {
    uint64_t one = 1;
    (void)!::write(event.get(), &one, sizeof one);
  }

  // The sockets of devices that are gone: nobody listens on them.
  static void RemoveStaleSockets(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.path().extension() != ".sock") continue;
      Connect(entry.path(), Clock::now(), -1);  // removes the socket when nobody listens
    }
  }

  // Listens on a socket of its own in the folder, answering on a thread of its own.
  bool StartAnswering(const std::filesystem::path& folder) {
    own = SocketOf(folder, ::getpid());
    sockaddr_un addr;
    if (!FillAddress(addr, own)) return false;
    ::unlink(own.c_str());
    listener = Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    stop = Fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    answered = Fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (listener.get() < 0 || stop.get() < 0 || answered.get() < 0 ||
        ::bind(listener.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener.get(), static_cast<int>(kMostConnections)) != 0) {
      listener = Fd();
      return false;
    }
    acceptor = std::thread([this] { AcceptLoop(); });
    return true;
  }

  // Serves every connection at once: each has kTimeout from its arrival for its question and
  // answer.
  void AcceptLoop() {
    std::list<Connection> connections;
    for (;;) {
      const auto now = Clock::now();
      std::erase_if(connections, [&](const Connection& c) { return c.deadline <= now; });
      std::vector<pollfd> fds{{stop.get(), POLLIN, 0},
                              {answered.get(), POLLIN, 0},
                              {listener.get(), POLLIN, 0}};
      auto next = now + kTimeout;
      for (const Connection& c : connections) {
        fds.push_back({c.fd.get(), static_cast<short>(c.question ? 0 : POLLIN), 0});
        next = std::min(next, c.deadline);
      }
      if (::poll(fds.data(), fds.size(), MillisecondsUntil(next)) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[0].revents != 0) return;
      size_t i = 3;
      for (auto it = connections.begin(); it != connections.end(); ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !Receive(*it)) {
          it = connections.erase(it);
        } else {
          ++it;
        }
      }
      if (fds[1].revents != 0) {
        uint64_t count;
        (void)!::read(answered.get(), &count, sizeof count);
        WriteAnswers(connections);
      }
      if ((fds[2].revents & POLLIN) != 0) Accept(connections);
    }
  }

  void Accept(std::list<Connection>& connections) {
    for (;;) {
      Fd conn(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (conn.get() < 0) return;
      if (!PeerIsUs(conn.get())) continue;
      if (connections.size() >= kMostConnections) connections.pop_front();
      connections.push_back({std::move(conn), Clock::now() + kTimeout, {}, nullptr});
    }
  }

  // Reads what came on a connection; false when it is to go (closed, or more than a line).
  bool Receive(Connection& c) {
    char buffer[256];
    const ssize_t n = ::recv(c.fd.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    if (n == 0) return false;
    c.received.append(buffer, static_cast<size_t>(n));
    const size_t end = c.received.find('\n');
    if (end == std::string::npos) return c.received.size() < kLongestLine;
    // The answer comes from the program's own thread, which owns the windows.
    c.question = std::make_shared<Question>(Question{c.received.substr(0, end), "", false});
    {
      std::lock_guard lock(mutex);
      waiting.push_back(c.question);
    }
    wake();
    return true;
  }

  void WriteAnswers(std::list<Connection>& connections) {
    std::erase_if(connections, [&](const Connection& c) {
      std::string answer;
      {
        std::lock_guard lock(mutex);
        if (!c.question || !c.question->answered) return false;
        answer = c.question->answer;
      }
      WriteAll(c.fd.get(), answer + "\n", c.deadline, -1);
      return true;
    });
  }

  std::function<void()> wake;
  int interrupt;
  std::unique_ptr<InstanceLock> instance;
  std::unique_ptr<LockFile> startLock;
  std::filesystem::path own;
  Fd listener;
  Fd stop;      // ends the acceptor
  Fd answered;  // the program's thread has answered questions
  std::thread acceptor;
  std::mutex mutex;
  std::deque<std::shared_ptr<Question>> waiting;
  std::unordered_map<HWND, RemoteWindow> remote;
};

Peers::Peers(std::function<void()> wake, int interrupt)
    : impl_(std::make_unique<Impl>(std::move(wake), interrupt)) {}

Peers::~Peers() = default;

void Peers::WindowCreated() { impl_->startLock.reset(); }

bool Peers::Listen() {
  Impl& d = *impl_;
  const std::filesystem::path hive = registry::HivePath();
  auto folder = RuntimeFolder();
  // The devices starting before this one have their windows first.
  if (folder)
    d.startLock = std::make_unique<LockFile>(*folder / "start.lock",
                                             LockFile::Wait{kStartLockWait, d.interrupt});
  d.instance = std::make_unique<InstanceLock>(hive, folder);
  if (d.instance->GetState() == InstanceLock::State::Unavailable)
    std::fprintf(stderr, "zorvat: cannot lock %s (it %s): a second start may run a second game\n",
                 d.instance->Path().c_str(), d.instance->Problem().c_str());
  if (!folder) {
    if (d.instance->GetState() == InstanceLock::State::Held)
      std::fputs("zorvat: no private runtime folder ($XDG_RUNTIME_DIR/zorvat or /tmp/zorvat-<uid>):"
                 " a second start cannot bring this one to the front\n",
                 stderr);
    return true;
  }
  if (d.instance->GetState() == InstanceLock::State::Held) d.RemoveStaleSockets(*folder);
  if (!d.StartAnswering(*folder))
    std::fprintf(stderr, "zorvat: cannot listen in %s: a second start cannot bring this one to "
                 "the front\n", folder->c_str());
  return true;
}

void Peers::Serve() {
  Impl& d = *impl_;
  std::unique_lock lock(d.mutex);
  bool any = false;
  while (!d.waiting.empty()) {
    std::shared_ptr<Impl::Question> q = std::move(d.waiting.front());
    d.waiting.pop_front();
    lock.unlock();
    std::string answer = peers::Answer(q->text);
    lock.lock();
    q->answer = std::move(answer);
    q->answered = true;
    any = true;
  }
  lock.unlock();
  if (any) Impl::Signal(d.answered);
}

HWND Peers::Find(LPCWSTR className, LPCWSTR title) {
  Impl& d = *impl_;
  // The only device on its hive finds no window of another.
  if (!d.instance || d.instance->GetState() != InstanceLock::State::Taken) return nullptr;
  auto question = peers::FindQuestion(className, title);
  if (!question) return nullptr;
  auto hwnd = reinterpret_cast<HWND>(Device::Current().NewHandle());
  // Only the device that holds the lock is asked: the others run on other hives.
  auto folder = RuntimeFolder();
  if (pid_t holder = d.instance->Holder(); folder && holder != 0) {
    std::filesystem::path socket = SocketOf(*folder, holder);
    auto answer = Ask(socket, *question, d.interrupt);
    if (auto id = answer ? peers::FoundWindow(*answer) : std::nullopt) {
      d.remote[hwnd] = Impl::RemoteWindow{socket, *id};
      return hwnd;
    }
  }
  // The device holding the lock runs the same program, whether or not it answers: its window
  // stands for the one asked for, which cannot be brought to the front.
  d.remote[hwnd] = Impl::RemoteWindow{{}, {}};
  return hwnd;
}

bool Peers::IsRemote(HWND hwnd) const { return impl_->remote.contains(hwnd); }

bool Peers::Raise(HWND hwnd) {
  auto it = impl_->remote.find(hwnd);
  if (it == impl_->remote.end()) return false;
  if (it->second.socket.empty()) {
    pid_t holder = impl_->instance->Holder();
    std::fprintf(stderr, "zorvat: Zorvat is already running (process %s), but %s\n",
                 holder != 0 ? std::to_string(holder).c_str() : "unknown",
                 RuntimeFolder() ? "it does not answer: it cannot be brought to the front"
                                 : "there is no private runtime folder to ask it to come to the front");
    return false;
  }
  auto answer = Ask(it->second.socket, peers::RaiseQuestion(it->second.id), impl_->interrupt);
  return answer && peers::Raised(*answer);
}

}  // namespace ce
