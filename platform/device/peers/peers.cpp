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
#include <cstring>
#include <thread>

#include "device/device.h"
#include "user/messaging.h"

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

std::string ToUtf8(LPCWSTR s) {
  std::string out;
  for (; s != nullptr && *s != 0; ++s) {
    auto c = static_cast<uint32_t>(*s);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A name goes into a question as "=text", or "-" for none; names with a tab or a line break
// cannot be asked for.
std::optional<std::string> Field(LPCWSTR s) {
  if (s == nullptr) return std::string("-");
  std::string text = ToUtf8(s);
  if (text.find_first_of("\t\n") != std::string::npos) return std::nullopt;
  return "=" + text;
}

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

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = s.find('\t', start);
    parts.push_back(s.substr(start, tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

}  // namespace

Peers::Peers(std::function<void()> wake) : wake_(std::move(wake)) {}

Peers::~Peers() {
  if (acceptor_.joinable()) {
    char c = 0;
    (void)!::write(stopPipe_[1], &c, 1);
    acceptor_.join();
  }
  for (int fd : stopPipe_)
    if (fd >= 0) ::close(fd);
  if (listener_ >= 0) {
    ::close(listener_);
    std::error_code ignored;
    std::filesystem::remove(own_, ignored);
  }
  WindowCreated();
}

void Peers::WindowCreated() {
  if (startLock_ >= 0) ::close(startLock_);
  startLock_ = -1;
}

std::optional<std::filesystem::path> Peers::Folder() {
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

bool Peers::Listen() {
  auto folder = Folder();
  if (!folder) return false;
  startLock_ = TakeStartLock(*folder);
  own_ = *folder / (std::to_string(::getpid()) + ".sock");
  sockaddr_un addr;
  if (!FillAddress(addr, own_)) return false;
  ::unlink(own_.c_str());
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return false;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener_, 8) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    ::close(listener_);
    listener_ = -1;
    return false;
  }
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void Peers::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    Fd conn(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
    if (conn.get() < 0 || !PeerIsUs(conn.get())) continue;
    auto line = ReadLine(conn.get());
    if (!line) continue;
    // The answer comes from the program's own thread, which owns the windows.
    Question q{*line, "", false};
    {
      std::unique_lock lock(mutex_);
      waiting_.push_back(&q);
    }
    wake_();
    std::unique_lock lock(mutex_);
    if (!answered_.wait_for(lock, std::chrono::milliseconds(kTimeoutMs), [&] { return q.answered; })) {
      std::erase(waiting_, &q);
      continue;
    }
    lock.unlock();
    WriteAll(conn.get(), q.answer + "\n");
  }
}

void Peers::Serve() {
  std::unique_lock lock(mutex_);
  while (!waiting_.empty()) {
    Question* q = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    std::string answer = Answer(q->text);
    lock.lock();
    q->answer = answer;
    q->answered = true;
  }
  answered_.notify_all();
}

std::string Peers::Answer(const std::string& question) {
  std::vector<std::string> parts = Split(question);
  auto& windows = user::User().windows;
  if (parts.size() == 3 && parts[0] == "FIND") {
    for (user::Window* w : windows.TopLevel()) {
      if (w->topmost) continue;
      // Class names are asked for folded to lower case, as they compare without case.
      if (parts[1] != "-" && parts[1] != "=" + ToUtf8(user::FoldCase(w->className).c_str()))
        continue;
      if (parts[2] != "-" && parts[2] != "=" + ToUtf8(w->text.c_str())) continue;
      return "WINDOW\t" + std::to_string(reinterpret_cast<uintptr_t>(w->handle));
    }
    return "NONE";
  }
  if (parts.size() == 2 && parts[0] == "RAISE") {
    auto hwnd = reinterpret_cast<HWND>(std::strtoull(parts[1].c_str(), nullptr, 10));
    if (windows.Find(hwnd) == nullptr) return "NONE";
    SetForegroundWindow(hwnd);
    return "OK";
  }
  return "NONE";
}

std::optional<std::string> Peers::Ask(const std::filesystem::path& socket,
                                      const std::string& question) {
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

HWND Peers::Find(LPCWSTR className, LPCWSTR title) {
  std::wstring folded = className != nullptr ? user::FoldCase(className) : L"";
  auto cls = Field(className != nullptr ? folded.c_str() : nullptr);
  auto name = Field(title);
  auto folder = Folder();
  if (!cls || !name || !folder) return nullptr;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
    if (entry.path() == own_ || entry.path().extension() != ".sock") continue;
    auto answer = Ask(entry.path(), "FIND\t" + *cls + "\t" + *name);
    if (!answer || answer->rfind("WINDOW\t", 0) != 0) continue;
    auto hwnd = reinterpret_cast<HWND>(Device::Current().NewHandle());
    remote_[hwnd] = RemoteWindow{entry.path(), answer->substr(7)};
    return hwnd;
  }
  return nullptr;
}

bool Peers::Raise(HWND hwnd) {
  auto it = remote_.find(hwnd);
  if (it == remote_.end()) return false;
  auto answer = Ask(it->second.socket, "RAISE\t" + it->second.id);
  return answer && *answer == "OK";
}

}  // namespace ce
