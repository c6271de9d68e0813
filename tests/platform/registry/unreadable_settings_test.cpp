// The program started on settings it cannot read: while message 500 is up, standard error
// names the hive and the option that puts the installed values back.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "registry/hive_file.h"
#include "registry_fixture.h"

extern char** environ;

namespace registry_test {
namespace {

// The program on a headless device of its own, its standard error read through a pipe; killed
// with the object.
class RunningProgram {
 public:
  explicit RunningProgram(const fs::path& runtime) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    ::setenv("ZORVAT_BACKEND", "headless", 1);
    ::setenv("ZORVAT_RUNTIME_DIR", runtime.c_str(), 1);
    char program[] = ZORVAT_PROGRAM;
    char* argv[] = {program, nullptr};
    if (posix_spawn(&pid_, program, &actions, nullptr, argv, environ) != 0) pid_ = 0;
    ::unsetenv("ZORVAT_BACKEND");
    ::unsetenv("ZORVAT_RUNTIME_DIR");
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    stderr_ = pipeFds[0];
  }
  ~RunningProgram() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stderr_ >= 0) ::close(stderr_);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // What it has written to standard error once it has written a whole line, or ended, or 20
  // seconds have gone.
  std::string FirstLine() {
    std::string text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd wait{stderr_, POLLIN, 0};
      if (::poll(&wait, 1, 100) <= 0) continue;
      char buffer[512];
      const ssize_t n = ::read(stderr_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }

 private:
  pid_t pid_ = 0;
  int stderr_ = -1;
};

TEST(UnreadableSettings, Message500IsExplainedOnStandardError) {
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"not a hive", [](const fs::path& p) { WriteText(p, "\xFF\xFE garbage\n"); }},
      {"over the cap",
       [](const fs::path& p) {
         WriteText(p, "REGEDIT4\n" + std::string(ce::registry::kMaxHiveSize, '\n'));
       }},
      {"Size out of range",
       [](const fs::path& p) {
         WriteText(p, "REGEDIT4\n\n" + std::string(kZorvatSection) +
                          "\n\"EnableSound\"=dword:1\n\"Size\"=dword:63\n"
                          "\"TimerMode\"=dword:0\n\"TimerLimit\"=dword:0\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempHive hive;
    c.make(hive.Path());
    ::mkdir((hive.Folder() / "run").c_str(), 0700);
    RunningProgram program(hive.Folder() / "run");
    EXPECT_EQ(program.FirstLine(), "zorvat: the settings in " + hive.Path().string() +
                                       " cannot be read; zorvat --reset-settings puts the "
                                       "installed values back\n");
  }
}

}  // namespace
}  // namespace registry_test
