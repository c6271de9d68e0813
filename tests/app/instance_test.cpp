// One instance across processes: a first instance that was killed, many starts at the same
// moment, and a socket that belongs to another user.
#include <signal.h>
#include <spawn.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>

#include "game_fixture.h"
#include "resources/resource.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The real program on a headless device of its own, its standard error in a file.
class Instance {
 public:
  explicit Instance(const std::filesystem::path& log) : log_(log) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    std::vector<std::string> env{"ZORVAT_BACKEND=headless"};
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = ZORVAT_PROGRAM;
    char* argv[] = {program, nullptr};
    if (posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
  }
  ~Instance() {
    if (pid_ != 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit code once the process has ended by itself, -1 when a signal ended it; nothing
  // while it runs.
  std::optional<int> Ended() {
    int status = 0;
    if (!status_ && pid_ != 0 && ::waitpid(pid_, &status, WNOHANG) == pid_)
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = -1;
  }
  std::string Log() const {
    std::ifstream in(log_);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = 0;
  std::optional<int> status_;
};

template <typename F>
bool WaitFor(F done, std::chrono::milliseconds limit = 20s) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A listener in the runtime folder that answers every question with a window, as a program of
// the user `uid` would. The folder stays closed to that user; only the credentials the socket
// carries are that user's.
class ForeignPeer {
 public:
  ForeignPeer(const std::filesystem::path& socket, uid_t uid) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
      if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(1);
      // Another effective user, with root's access to files kept.
      if (::setresuid(0, uid, 0) != 0) ::_exit(1);
      ::setfsuid(0);
      if (::listen(fd, 8) != 0) ::_exit(1);
      (void)!::write(ready[1], "x", 1);
      for (;;) {
        int conn = ::accept(fd, nullptr, nullptr);
        if (conn < 0) continue;
        char line[256];
        ssize_t n = ::read(conn, line, sizeof line);
        (void)!::write(conn, "WINDOW\t4096\n", 12);
        ::close(conn);
        if (n > 0) ::_exit(3);  // a question came: the device trusted the socket
      }
    }
    ::close(ready[1]);
    char c;
    up_ = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  ~ForeignPeer() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool Up() const { return up_; }
  // Whether the listener was asked a question.
  bool Asked() {
    int status = 0;
    if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_ && WIFEXITED(*status_) && WEXITSTATUS(*status_) == 3;
  }

 private:
  pid_t pid_ = -1;
  bool up_ = false;
  std::optional<int> status_;
};

// Connects to a socket as the user `uid` and asks for any window; the answer, if any.
std::string AskAs(const std::filesystem::path& socket, uid_t uid) {
  int answer[2];
  if (::pipe(answer) != 0) return "no pipe";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(answer[0]);
    if (::setresuid(0, uid, 0) != 0) ::_exit(1);
    ::setfsuid(0);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(1);
    // The device may have closed the connection already: no SIGPIPE for that.
    (void)!::send(fd, "FIND\t-\t-\n", 9, MSG_NOSIGNAL);
    char buffer[256];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) (void)!::write(answer[1], buffer, static_cast<size_t>(n));
    ::_exit(0);
  }
  ::close(answer[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  ::close(answer[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "could not ask";
}

class SingleInstance : public GameTest {
 protected:
  // Asks this test's device from another process, letting the device's program run meanwhile:
  // it answers on its own thread, which runs only when the test lets it.
  std::string AskWhileRunning(const std::filesystem::path& socket, uid_t uid) {
    auto answer = std::async(std::launch::async, [&] { return AskAs(socket, uid); });
    while (answer.wait_for(5ms) != std::future_status::ready) Backend().RunProgram();
    return answer.get();
  }
  void SetUp() override { std::ofstream(HivePath()) << kInstalledHive; }
  std::filesystem::path Run() const { return Dir() / "run"; }
  std::filesystem::path SocketOf(pid_t pid) const {
    return Run() / (std::to_string(pid) + ".sock");
  }
};

TEST_F(SingleInstance, AfterTheFirstWasKilledTheNextStartRunsAndReplacesItsSocket) {
  Instance first(Dir() / "first.log");
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(SocketOf(first.Pid())); }));
  first.Kill();
  ASSERT_TRUE(std::filesystem::exists(SocketOf(first.Pid()))) << "the killed one left its socket";

  Start(std::nullopt, {.peers = true});
  EXPECT_FALSE(Program().Finished()) << "the second start took the stale socket for a program";
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(ShowsBitmap(IDB_LOGO, 6, kTop + 8));
  EXPECT_FALSE(std::filesystem::exists(SocketOf(first.Pid())));
  EXPECT_TRUE(std::filesystem::exists(SocketOf(::getpid())));
}

TEST_F(SingleInstance, TwentyStartsAtOnceLeaveOneRunningTheOthersRaiseItAndEnd) {
  constexpr int kStarts = 20;
  std::vector<std::unique_ptr<Instance>> starts;
  for (int i = 0; i < kStarts; ++i)
    starts.push_back(std::make_unique<Instance>(Dir() / ("start" + std::to_string(i) + ".log")));
  // All but one end by themselves, with code 0.
  auto ended = [&] {
    int n = 0;
    for (auto& s : starts) n += s->Ended().has_value() ? 1 : 0;
    return n;
  };
  // They end one after another; waiting stops once none has ended for a few seconds.
  int seen = 0;
  auto last = std::chrono::steady_clock::now();
  while (ended() < kStarts - 1 && std::chrono::steady_clock::now() - last < 5s) {
    if (ended() != seen) {
      seen = ended();
      last = std::chrono::steady_clock::now();
    }
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_EQ(ended(), kStarts - 1);
  for (auto& s : starts) {
    if (s->Ended()) {
      EXPECT_EQ(*s->Ended(), 0) << s->Log();
      continue;
    }
    // The one left was raised once by each of the others.
    EXPECT_EQ(Count(s->Log(), "headless: raised"), static_cast<size_t>(kStarts - 1)) << s->Log();
  }
}

TEST_F(SingleInstance, ASocketOfAnotherUserIsNeverTrusted) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kOther = 65534;
  std::filesystem::create_directories(Run());
  std::filesystem::permissions(Run(), std::filesystem::perms::owner_all);
  ForeignPeer peer(Run() / "1.sock", kOther);
  ASSERT_TRUE(peer.Up());

  // Asked for a window, the other user's socket is not even asked: this start runs.
  Start(std::nullopt, {.peers = true});
  EXPECT_FALSE(Program().Finished());
  EXPECT_TRUE(ShowsBitmap(IDB_LOGO, 6, kTop + 8));
  EXPECT_FALSE(peer.Asked());

  // Asked by the other user, this device answers nothing; asked by its own, it answers.
  EXPECT_EQ(AskWhileRunning(SocketOf(::getpid()), kOther), "");
  EXPECT_EQ(AskWhileRunning(SocketOf(::getpid()), 0).rfind("WINDOW\t", 0), 0u);
}

}  // namespace
