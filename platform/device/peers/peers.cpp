#include "device/peers/peers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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
#include <vector>

#include "device/device.h"
#include "device/peers/instance_lock.h"
#include "device/peers/questions.h"
#include "registry/hive_file.h"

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

// A device's socket in the folder.
std::filesystem::path SocketOf(const std::filesystem::path& folder, pid_t pid) {
  return folder / (std::to_string(pid) + ".sock");
}

// Whether a folder can hold this user's sockets, made if missing: it must belong to this user,
// be closed to others and be short enough for a socket's address.
bool Private(const std::filesystem::path& folder) {
  if (SocketOf(folder, ::getpid()).string().size() >= sizeof(sockaddr_un::sun_path)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
    return false;
  return (st.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

// The private folder of this user's sockets: the one ZORVAT_RUNTIME_DIR names, else the first
// that can be made safe of $XDG_RUNTIME_DIR/zorvat and /tmp/zorvat-<uid>; nothing when none can.
std::optional<std::filesystem::path> Folder() {
  if (const char* dir = std::getenv("ZORVAT_RUNTIME_DIR"); dir != nullptr && *dir != 0) {
    if (Private(dir)) return std::filesystem::path(dir);
    return std::nullopt;
  }
  std::vector<std::filesystem::path> candidates;
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && *xdg != 0)
    candidates.push_back(std::filesystem::path(xdg) / "zorvat");
  candidates.push_back("/tmp/zorvat-" + std::to_string(geteuid()));
  for (const auto& folder : candidates)
    if (Private(folder)) return folder;
  return std::nullopt;
}


// A connection to a device's socket; -1 when there is none. A socket nobody answers is removed:
// the device that made it is gone.
int Connect(const std::filesystem::path& socket) {
  sockaddr_un addr;
  if (!FillAddress(addr, socket)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno == ECONNREFUSED) ::unlink(socket.c_str());
    ::close(fd);
    return -1;
  }
  return fd;
}

std::optional<std::string> Ask(const std::filesystem::path& socket, const std::string& question) {
  Fd fd(Connect(socket));
  if (fd.get() < 0) return std::nullopt;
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

  // The sockets of devices that are gone: nobody answers them.
  static void RemoveStaleSockets(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.path().extension() != ".sock") continue;
      Fd probe(Connect(entry.path()));  // removes the socket when nobody answers
    }
  }

  // Listens on a socket of its own in the folder, answering on a thread of its own.
  bool StartAnswering(const std::filesystem::path& folder) {
    own = SocketOf(folder, ::getpid());
    sockaddr_un addr;
    if (!FillAddress(addr, own)) return false;
    ::unlink(own.c_str());
    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return false;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 8) != 0 || ::pipe2(stopPipe, O_CLOEXEC) != 0) {
      ::close(listener);
      listener = -1;
      return false;
    }
    acceptor = std::thread([this] { AcceptLoop(); });
    return true;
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
  std::unique_ptr<InstanceLock> instance;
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
  const std::filesystem::path hive = registry::HivePath();
  auto folder = Folder();
  // The devices starting before this one have their windows first.
  if (folder) d.startLock = TakeStartLock(*folder);
  d.instance = std::make_unique<InstanceLock>(hive);
  if (d.instance->GetState() == InstanceLock::State::Unavailable)
    std::fprintf(stderr, "zorvat: cannot lock %s (%s): a second start may run a second game\n",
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
  Impl& d = *impl_;
  // The only device on its hive finds no window of another.
  if (!d.instance || d.instance->GetState() != InstanceLock::State::Taken) return nullptr;
  auto question = peers::FindQuestion(className, title);
  if (!question) return nullptr;
  auto hwnd = reinterpret_cast<HWND>(Device::Current().NewHandle());
  // Only the device that holds the lock is asked: the others run on other hives.
  auto folder = Folder();
  if (pid_t holder = d.instance->Holder(); folder && holder != 0) {
    std::filesystem::path socket = SocketOf(*folder, holder);
    auto answer = Ask(socket, *question);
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
                 Folder() ? "it does not answer: it cannot be brought to the front"
                          : "there is no private runtime folder to ask it to come to the front");
    return false;
  }
  auto answer = Ask(it->second.socket, peers::RaiseQuestion(it->second.id));
  return answer && peers::Raised(*answer);
}

}  // namespace ce
