// The program's start from the desktop: what it says and how it ends when no window can be
// opened or an option or backend is wrong, and a standard error that stays quiet without a
// sound card.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "fresh_home.h"
#include "x_session.h"

extern char** environ;

namespace {

// The program as the desktop tests run it.
std::string Program() {
  const char* installed = std::getenv("ZORVAT_DESKTOP_PROGRAM");
  return installed != nullptr && *installed != 0 ? installed : ZORVAT_PROGRAM;
}

struct Ended {
  std::optional<int> code;  // nothing when it did not end by itself within ten seconds
  std::string errors;       // its standard error
};

// Runs the program to its end with these entries of the environment (winning over the test's;
// a name without "=" is a variable the program does not get) and arguments.
Ended RunProgram(const std::vector<std::string>& environment,
                 const std::vector<std::string>& arguments, const std::filesystem::path& log) {
  std::vector<std::string> env;
  std::vector<std::string> unset;
  for (const std::string& e : environment) (e.find('=') == std::string::npos ? unset : env).push_back(e);
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::erase_if(env, [&](const std::string& entry) {
    return std::ranges::any_of(unset, [&](const std::string& name) { return entry.starts_with(name + "="); });
  });
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{Program()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  Ended ended;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::waitpid(pid, &status, WNOHANG) != pid) {
      if (std::chrono::steady_clock::now() >= until) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != -1 && WIFEXITED(status)) ended.code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  ended.errors = ReadText(log);
  return ended;
}

struct StartCase {
  const char* name;
  std::vector<std::string> environment;
  std::vector<std::string> arguments;
  int code;
  const char* errors;  // the start of the one line it says
};
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

// Without a runtime folder, the display libraries have complaints of their own to print.
const StartCase kStartCases[] = {
    {"NoDisplay", {"DISPLAY=", "WAYLAND_DISPLAY="}, {}, 1,
     "zorvat: cannot open a window on display (none): neither DISPLAY nor WAYLAND_DISPLAY is set"},
    {"NoDisplayNorRuntimeFolder", {"DISPLAY=", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}, {}, 1,
     "zorvat: cannot open a window on display (none): neither DISPLAY nor WAYLAND_DISPLAY is set"},
    {"NoDisplayAndAnEmptyRuntimeFolder", {"DISPLAY=", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR="}, {},
     1, "zorvat: cannot open a window on display (none): neither DISPLAY nor WAYLAND_DISPLAY is set"},
    {"NoServerOnTheDisplay", {"DISPLAY=:4321", "WAYLAND_DISPLAY="}, {}, 1,
     "zorvat: cannot open a window on display :4321: no display server answers there"},
    {"NoServerNorRuntimeFolder", {"DISPLAY=:4321", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}, {}, 1,
     "zorvat: cannot open a window on display :4321: no display server answers there"},
    {"AMalformedDisplay", {"DISPLAY=not a display", "WAYLAND_DISPLAY="}, {}, 1,
     "zorvat: cannot open a window on display not a display: no display server answers there"},
    {"AnUnknownBackend", {"ZORVAT_BACKEND=framebuffer"}, {}, 2,
     "zorvat: ZORVAT_BACKEND=framebuffer is not a backend of this program; it may be sdl or "
     "headless"},
    {"AScaleWithoutItsNumber", {}, {"--scale"}, 2, "zorvat: --scale needs a number, from 1 to 16"},
};

class Starting : public ::testing::TestWithParam<StartCase> {
 protected:
  FreshHome home_{std::string("entry-") + GetParam().name};
};

// Nothing is left running, holding the single instance's lock, without a window.
TEST_P(Starting, SaysWhyAndEndsBeforeTakingTheInstancesPlace) {
  std::vector<std::string> env = GetParam().environment;
  for (const std::string& e : home_.Environment()) env.push_back(e);
  Ended ended = RunProgram(env, GetParam().arguments, home_.Config().parent_path().parent_path() / "log");
  EXPECT_EQ(ended.code, std::optional<int>(GetParam().code)) << ended.errors;
  EXPECT_EQ(ended.errors.find(GetParam().errors), 0u) << ended.errors;
  EXPECT_EQ(std::ranges::count(ended.errors, '\n'), 1) << ended.errors;
  EXPECT_FALSE(std::filesystem::exists(home_.Config() / "registry.reg.instance"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Starting, ::testing::ValuesIn(kStartCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Without a sound card, the sound that ends a game fails quietly: ALSA's library prints nothing.
TEST(Sound, WithoutASoundCardStandardErrorStaysQuiet) {
  XSession session;
  if (!session.Ok()) GTEST_SKIP() << "Xvfb could not start";
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card";
  FreshHome home("entry-sound");
  std::filesystem::create_directories(home.Config());
  // A count-down of 15 seconds, on a clock that runs.
  std::ofstream(home.Config() / "registry.reg")
      << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n"
         "\"EnableSound\"=dword:00000001\n\"Size\"=dword:0000000a\n"
         "\"TimerMode\"=dword:00000001\n\"TimerLimit\"=dword:00000000\n";
  std::vector<std::string> env = home.Environment();
  std::erase_if(env, [](const std::string& e) { return e.starts_with("ZORVAT_STOPPED_CLOCK="); });
  env.push_back("SDL_AUDIODRIVER=alsa");
  ASSERT_TRUE(session.Launch(env));
  session.Click(120, 150);  // a game starts
  std::this_thread::sleep_for(std::chrono::seconds(17));
  EXPECT_EQ(session.CloseAndWait(), std::optional<int>(0));
  EXPECT_EQ(session.ProgramErrors(), "");
}

}  // namespace
