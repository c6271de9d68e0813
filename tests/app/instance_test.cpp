// One instance across processes: a first instance that was killed, many starts at the same
// moment, a socket that belongs to another user, runtime folders that cannot be used, a first
// instance that is stopped, and resetting the settings while one runs.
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

// How an instance is started: entries of its environment that win over the test's, its
// arguments, and the user it runs as (0 for the test's own).
struct InstanceOptions {
  std::vector<std::string> environment;
  std::vector<std::string> arguments;
  uid_t uid = 0;
};

// The program another user can run: a copy in the test's folder, since the build's own may lie
// in a folder that only its owner can enter (a build in root's home).
std::string ProgramFor(uid_t uid, const std::filesystem::path& dir) {
  if (uid == 0) return ZORVAT_PROGRAM;
  const std::filesystem::path copy = dir / "zorvat";
  if (!std::filesystem::exists(copy)) {
    std::filesystem::copy_file(ZORVAT_PROGRAM, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
  }
  return copy.string();
}

// The real program on a headless device of its own, its standard error in a file.
class Instance {
 public:
  explicit Instance(const std::filesystem::path& log, InstanceOptions options = {}) : log_(log) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The first entry of a name is the one the program sees.
    std::vector<std::string> env{"ZORVAT_BACKEND=headless"};
    env.insert(env.end(), options.environment.begin(), options.environment.end());
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ProgramFor(options.uid, log.parent_path());
    std::vector<char*> argv{program.data()};
    for (std::string& a : options.arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fd, 2);
      if (options.uid != 0 && (::setgid(options.uid) != 0 || ::setuid(options.uid) != 0))
        ::_exit(127);
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    if (pid_ < 0) pid_ = 0;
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
  // The lock beside the hive names the process that holds it.
  bool HoldsTheLock(pid_t pid) const {
    std::ifstream in(HivePath().string() + ".instance");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return text == std::to_string(pid) + "\n";
  }
  // Gives the test's folder and hive to another user, who runs the program there.
  void GiveTo(uid_t uid) const {
    for (const auto& path : {Dir(), HivePath()})
      if (::chown(path.c_str(), uid, uid) != 0) ADD_FAILURE() << "cannot chown " << path;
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

// Runtime folders that cannot hold the sockets: the first start runs, the second ends at once
// with code 0, and the first is brought to the front (through the fallback folder) or, where no
// private folder is left, the second says why it cannot be.
struct FolderCase {
  const char* name;
  // Makes the case in the test's folder; returns the environment of both starts.
  std::vector<std::string> (*make)(const std::filesystem::path& dir, uid_t uid);
  uid_t uid;     // the user both starts run as, one of each case's own: the cases may run at once
  bool raised;   // whether the second start can bring the first to the front
};
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

std::filesystem::path Fallback(uid_t uid) { return "/tmp/zorvat-" + std::to_string(uid); }

std::vector<std::string> RuntimeDir(const std::filesystem::path& dir) {
  return {"ZORVAT_RUNTIME_DIR=", "XDG_RUNTIME_DIR=" + dir.string()};
}

const FolderCase kFolderCases[] = {
    {"AFile",
     [](const std::filesystem::path& dir, uid_t) {
       std::ofstream(dir / "xdg" / "zorvat") << "not a folder";
       return RuntimeDir(dir / "xdg");
     },
     60001, true},
    {"ASymlink",
     [](const std::filesystem::path& dir, uid_t) {
       std::filesystem::create_directory(dir / "elsewhere");
       std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "xdg" / "zorvat");
       return RuntimeDir(dir / "xdg");
     },
     60002, true},
    {"AnotherUsersFolderInASharedRuntimeDir",
     [](const std::filesystem::path& dir, uid_t) {
       // A folder open to all, first used by root.
       std::filesystem::permissions(dir / "xdg", std::filesystem::perms::all |
                                                     std::filesystem::perms::sticky_bit);
       ::mkdir((dir / "xdg" / "zorvat").c_str(), 0700);
       return RuntimeDir(dir / "xdg");
     },
     60003, true},
    {"TooLongForASocket",
     [](const std::filesystem::path& dir, uid_t uid) {
       std::filesystem::path deep = dir / "xdg" / std::string(100, 'x');
       std::filesystem::create_directories(deep);
       (void)!::chown(deep.c_str(), uid, uid);
       return RuntimeDir(deep);
     },
     60004, true},
    {"NoRuntimeDirAndTheFallbackTakenByAnotherUser",
     [](const std::filesystem::path&, uid_t uid) {
       ::mkdir(Fallback(uid).c_str(), 0700);
       return std::vector<std::string>{"ZORVAT_RUNTIME_DIR=", "XDG_RUNTIME_DIR="};
     },
     60005, false},
};

class RuntimeFolder : public SingleInstance, public ::testing::WithParamInterface<FolderCase> {
 protected:
  void TearDown() override { std::filesystem::remove_all(Fallback(GetParam().uid)); }
};

TEST_P(RuntimeFolder, NeverLetsASecondGameRun) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const FolderCase& c = GetParam();
  std::filesystem::remove_all(Fallback(c.uid));
  std::filesystem::create_directory(Dir() / "xdg");
  std::vector<std::string> env = c.make(Dir(), c.uid);
  GiveTo(c.uid);

  Instance first(Dir() / "first.log", {env, {}, c.uid});
  ASSERT_TRUE(WaitFor([&] { return HoldsTheLock(first.Pid()); })) << first.Log();
  Instance second(Dir() / "second.log", {env, {}, c.uid});
  ASSERT_TRUE(WaitFor([&] { return second.Ended().has_value(); }, 10s)) << "two games run";
  EXPECT_EQ(second.Ended(), std::optional<int>(0)) << second.Log();
  EXPECT_FALSE(first.Ended().has_value()) << first.Log();
  if (c.raised) {
    EXPECT_TRUE(WaitFor([&] { return Count(first.Log(), "headless: raised") == 1; }, 5s))
        << first.Log();
    EXPECT_EQ(second.Log(), "");
  } else {
    EXPECT_NE(first.Log().find("no private runtime folder"), std::string::npos) << first.Log();
    EXPECT_NE(second.Log().find("Zorvat is already running (process " +
                                std::to_string(first.Pid()) + "), but there is no private"),
              std::string::npos)
        << second.Log();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeFolder, ::testing::ValuesIn(kFolderCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A first instance that cannot answer (stopped, or busy for longer than the answer's time
// limit) still holds the lock: the second start says so and ends, and leaves the first alone.
TEST_F(SingleInstance, AStoppedFirstInstanceStillKeepsTheSecondFromRunning) {
  Instance first(Dir() / "first.log");
  // Stopped once it has its window.
  ASSERT_TRUE(WaitFor([&] { return AskAs(SocketOf(first.Pid()), 0).rfind("WINDOW\t", 0) == 0; }));
  ::kill(first.Pid(), SIGSTOP);
  Instance second(Dir() / "second.log");
  ASSERT_TRUE(WaitFor([&] { return second.Ended().has_value(); }, 10s)) << "two games run";
  EXPECT_EQ(second.Ended(), std::optional<int>(0));
  EXPECT_NE(second.Log().find("Zorvat is already running (process " +
                              std::to_string(first.Pid()) + "), but it does not answer"),
            std::string::npos)
      << second.Log();
  ::kill(first.Pid(), SIGCONT);
  EXPECT_FALSE(first.Ended().has_value());
}

// Starts that ask a stopped first instance, more than its socket queues: each gives up after its
// time limit, says so and ends, rather than wait for the first to go on.
TEST_F(SingleInstance, AStoppedFirstInstanceHoldsUpNoStartForLong) {
  Instance first(Dir() / "first.log");
  ASSERT_TRUE(WaitFor([&] { return AskAs(SocketOf(first.Pid()), 0).rfind("WINDOW\t", 0) == 0; }));
  ::kill(first.Pid(), SIGSTOP);
  constexpr int kStarts = 12;
  std::vector<std::unique_ptr<Instance>> starts;
  for (int i = 0; i < kStarts; ++i)
    starts.push_back(std::make_unique<Instance>(Dir() / ("start" + std::to_string(i) + ".log")));
  // Each waits for the one before it a while, and asks the first for 2 s at most.
  int ended = 0;
  EXPECT_TRUE(WaitFor(
      [&] {
        ended = 0;
        for (auto& s : starts) ended += s->Ended().has_value() ? 1 : 0;
        return ended == kStarts;
      },
      40s))
      << kStarts - ended << " of " << kStarts << " starts still wait on a stopped first instance";
  for (auto& s : starts) {
    EXPECT_EQ(s->Ended(), std::optional<int>(0)) << s->Log();
    EXPECT_NE(s->Log().find("but it does not answer"), std::string::npos) << s->Log();
  }
  ::kill(first.Pid(), SIGCONT);
  EXPECT_FALSE(first.Ended().has_value());
}

// Connections that say nothing, of this user's, do not keep the first instance from answering
// a second start.
TEST_F(SingleInstance, SilentConnectionsDoNotKeepASecondStartFromRaisingTheFirst) {
  Instance first(Dir() / "first.log");
  ASSERT_TRUE(WaitFor([&] { return AskAs(SocketOf(first.Pid()), 0).rfind("WINDOW\t", 0) == 0; }));
  std::vector<int> silent;
  for (int i = 0; i < 24; ++i) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, SocketOf(first.Pid()).c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) silent.push_back(fd);
    else ::close(fd);
  }
  EXPECT_GE(silent.size(), 8u);
  Instance second(Dir() / "second.log");
  ASSERT_TRUE(WaitFor([&] { return second.Ended().has_value(); }, 15s)) << "two games run";
  EXPECT_EQ(second.Ended(), std::optional<int>(0));
  EXPECT_EQ(second.Log(), "");
  EXPECT_TRUE(WaitFor([&] { return Count(first.Log(), "headless: raised") == 1; }, 5s))
      << first.Log();
  for (int fd : silent) ::close(fd);
}

// A hard link put in place of the instance lock is not written through: the file it names keeps
// its text, and the lock in the runtime folder still lets one game run.
TEST_F(SingleInstance, AHardLinkInPlaceOfTheInstanceLockIsNotWrittenThrough) {
  const std::filesystem::path precious = Dir() / "precious";
  std::ofstream(precious) << "the player's own text\n";
  std::filesystem::create_hard_link(precious, HivePath().string() + ".instance");
  Instance first(Dir() / "first.log");
  ASSERT_TRUE(WaitFor([&] { return AskAs(SocketOf(first.Pid()), 0).rfind("WINDOW\t", 0) == 0; }));
  Instance second(Dir() / "second.log");
  ASSERT_TRUE(WaitFor([&] { return second.Ended().has_value(); }, 10s)) << "two games run";
  EXPECT_EQ(second.Ended(), std::optional<int>(0)) << second.Log();
  EXPECT_TRUE(WaitFor([&] { return Count(first.Log(), "headless: raised") == 1; }, 5s))
      << first.Log();
  std::ifstream in(precious);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "the player's own text\n");
}

// A hive in a folder that cannot take a new file: the lock is held in the runtime folder.
TEST_F(SingleInstance, AReadOnlyHiveFolderStillLetsOneGameRun) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kUser = 60006;
  GiveTo(kUser);
  ::mkdir(Run().c_str(), 0700);
  if (::chown(Run().c_str(), kUser, kUser) != 0) FAIL() << "cannot chown " << Run();
  ::chmod(Dir().c_str(), 0500);
  Instance first(Dir() / "run" / "first.log", {{}, {}, kUser});
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(SocketOf(first.Pid())); }))
      << first.Log();
  Instance second(Dir() / "run" / "second.log", {{}, {}, kUser});
  ASSERT_TRUE(WaitFor([&] { return second.Ended().has_value(); }, 10s)) << "two games run";
  EXPECT_EQ(second.Ended(), std::optional<int>(0)) << second.Log();
  EXPECT_TRUE(WaitFor([&] { return Count(first.Log(), "headless: raised") == 1; }, 5s))
      << first.Log();
  EXPECT_FALSE(std::filesystem::exists(HivePath().string() + ".instance"));
  ::chmod(Dir().c_str(), 0700);
}

// Resetting the settings under a running game would be undone by its save at the end.
TEST_F(SingleInstance, ResettingTheSettingsIsRefusedWhileTheGameRuns) {
  std::ofstream(HivePath()) << HiveWith("dword:00000000", "dword:00000014", "dword:00000000",
                                        "dword:00000000");
  Instance first(Dir() / "first.log");
  ASSERT_TRUE(WaitFor([&] { return HoldsTheLock(first.Pid()); }));
  Instance reset(Dir() / "reset.log", {{}, {"--reset-settings"}});
  ASSERT_TRUE(WaitFor([&] { return reset.Ended().has_value(); }));
  EXPECT_EQ(reset.Ended(), std::optional<int>(1));
  EXPECT_EQ(reset.Log(), "zorvat: Zorvat is running; close it first\n");
  EXPECT_NE(HiveText().find("\"Size\"=dword:00000014"), std::string::npos) << HiveText();

  first.Kill();
  Instance again(Dir() / "again.log", {{}, {"--reset-settings"}});
  ASSERT_TRUE(WaitFor([&] { return again.Ended().has_value(); }));
  EXPECT_EQ(again.Ended(), std::optional<int>(0)) << again.Log();
  EXPECT_NE(HiveText().find("\"Size\"=dword:0000000a"), std::string::npos) << HiveText();
}

}  // namespace
