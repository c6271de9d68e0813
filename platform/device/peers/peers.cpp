#include "device/peers/peers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "device/device.h"
#include "device/peers/questions.h"

namespace ce {

namespace {

constexpr int kTimeoutMs = 2000;
// How long a start waits for the one before it; a device stuck while starting holds up no other
// for longer.
constexpr auto kStartLockWait = std::chrono::seconds(10);

// RAII for a file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The lock of the devices that are starting, taken within kStartLockWait; -1 when it is not.
int TakeStartLock(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "start.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  auto until = std::chrono::steady_clock::now() + kStartLockWait;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
      ::close(fd);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return fd;
}

bool PeerIsUs(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  return ::poll(&p, 1, timeoutMs) == 1 && (p.revents & events) != 0;
}

// Reads one line (without its line feed) within the time limit.
std::optional<std::string> ReadLine(int fd) {
  std::string line;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  while (line.size() < 4096) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0 || !WaitFor(fd, POLLIN, static_cast<int>(left))) return std::nullopt;
    char c;
    ssize_t n = ::read(fd, &c, 1);
    if (n <= 0) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
  return std::nullopt;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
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

// The private folder of this user's sockets, made if missing; nothing when it cannot be made
// safe (it must belong to this user and be closed to others).
std::optional<std::filesystem::path> Folder() {
  std::filesystem::path folder;
  if (const char* dir = std::getenv("ZORVAT_RUNTIME_DIR"); dir != nullptr && *dir != 0)
    folder = dir;
  else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && *xdg != 0)
    folder = std::filesystem::path(xdg) / "zorvat";
  else
    folder = "/tmp/zorvat-" + std::to_string(geteuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
    return std::nullopt;
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return std::nullopt;
  return folder;
}

std::optional<std::string> Ask(const std::filesystem::path& socket, const std::string& question) {
  sockaddr_un addr;
  if (!FillAddress(addr, socket)) return std::nullopt;
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return std::nullopt;
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // Nobody answers: the device that made it is gone.
    if (errno == ECONNREFUSED) ::unlink(socket.c_str());
    return std::nullopt;
  }
  if (!PeerIsUs(fd.get()) || !WriteAll(fd.get(), question + "\n")) return std::nullopt;
  return ReadLine(fd.get());
}

}  // namespace

struct Peers::Impl {
  struct Question {
    std::string text;
    std::string answer;
    bool answered = false;
  };
  struct RemoteWindow {
    std::filesystem::path socket;
    std::string id;
  };

  explicit Impl(std::function<void()> wakeProgram) : wake(std::move(wakeProgram)) {}
  ~Impl() {
    if (acceptor.joinable()) {
      char c = 0;
      (void)!::write(stopPipe[1], &c, 1);
      acceptor.join();
    }
    for (int fd : stopPipe)
      if (fd >= 0) ::close(fd);
    if (listener >= 0) {
      ::close(listener);
      std::error_code ignored;
      std::filesystem::remove(own, ignored);
    }
    ReleaseStartLock();
  }

  void ReleaseStartLock() {
    if (startLock >= 0) ::close(startLock);
    startLock = -1;
  }

  void AcceptLoop() {
    for (;;) {
      pollfd fds[2] = {{listener, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0) return;
      if ((fds[0].revents & POLLIN) == 0) continue;
      Fd conn(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
      if (conn.get() < 0 || !PeerIsUs(conn.get())) continue;
      auto line = ReadLine(conn.get());
      if (!line) continue;
      // The answer comes from the program's own thread, which owns the windows.
      Question q{*line, "", false};
      {
        std::unique_lock lock(mutex);
        waiting.push_back(&q);
      }
      wake();
      std::unique_lock lock(mutex);
      if (!answered.wait_for(lock, std::chrono::milliseconds(kTimeoutMs),
                             [&] { return q.answered; })) {
        std::erase(waiting, &q);
        continue;
      }
      lock.unlock();
      WriteAll(conn.get(), q.answer + "\n");
    }
  }

  std::function<void()> wake;
  std::filesystem::path own;
  int startLock = -1;
  int listener = -1;
  int stopPipe[2] = {-1, -1};
  std::thread acceptor;
  std::mutex mutex;
  std::condition_variable answered;
  std::deque<Question*> waiting;
  std::unordered_map<HWND, RemoteWindow> remote;
};

Peers::Peers(std::function<void()> wake) : impl_(std::make_unique<Impl>(std::move(wake))) {}

Peers::~Peers() = default;

void Peers::WindowCreated() { impl_->ReleaseStartLock(); }

bool Peers::Listen() {
  Impl& d = *impl_;
  auto folder = Folder();
  if (!folder) return false;
  d.startLock = TakeStartLock(*folder);
  d.own = *folder / (std::to_string(::getpid()) + ".sock");
  sockaddr_un addr;
  if (!FillAddress(addr, d.own)) return false;
  ::unlink(d.own.c_str());
  d.listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (d.listener < 0) return false;
  if (::bind(d.listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(d.listener, 8) != 0 || ::pipe2(d.stopPipe, O_CLOEXEC) != 0) {
    ::close(d.listener);
    d.listener = -1;
    return false;
  }
  d.acceptor = std::thread([&d] { d.AcceptLoop(); });
  return true;
}

void Peers::Serve() {
  Impl& d = *impl_;
  std::unique_lock lock(d.mutex);
  while (!d.waiting.empty()) {
    Impl::Question* q = d.waiting.front();
    d.waiting.pop_front();
    lock.unlock();
    std::string answer = peers::Answer(q->text);
    lock.lock();
    q->answer = answer;
    q->answered = true;
  }
  d.answered.notify_all();
}

HWND Peers::Find(LPCWSTR className, LPCWSTR title) {
  auto question = peers::FindQuestion(className, title);
  auto folder = Folder();
  if (!question || !folder) return nullptr;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
    if (entry.path() == impl_->own || entry.path().extension() != ".sock") continue;
    auto answer = Ask(entry.path(), *question);
    auto id = answer ? peers::FoundWindow(*answer) : std::nullopt;
    if (!id) continue;
    auto hwnd = reinterpret_cast<HWND>(Device::Current().NewHandle());
    impl_->remote[hwnd] = Impl::RemoteWindow{entry.path(), *id};
    return hwnd;
  }
  return nullptr;
}

bool Peers::IsRemote(HWND hwnd) const { return impl_->remote.contains(hwnd); }

bool Peers::Raise(HWND hwnd) {
  auto it = impl_->remote.find(hwnd);
  if (it == impl_->remote.end()) return false;
  auto answer = Ask(it->second.socket, peers::RaiseQuestion(it->second.id));
  return answer && peers::Raised(*answer);
}

}  // namespace ce
