#include "x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

Display* Dpy(void* d) { return static_cast<Display*>(d); }

// A request about a window that has just gone fails; Xlib's own handler would end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) envStore.emplace_back(*e);
  for (const std::string& e : extraEnv) envStore.push_back(e);
  std::vector<char*> env;
  for (std::string& e : envStore) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0) return 0;
  return pid;
}

template <typename F>
bool WaitUntil(F done, int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return done();
}

// The top-level window named "Zorvat", if there is one.
Window FindProgramWindow(Display* d) {
  Window root = DefaultRootWindow(d), parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, root, &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) && name != nullptr) {
      if (std::strcmp(name, "Zorvat") == 0) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

XSession::XSession() {
  // Xvfb picks a free display itself and writes its number to the pipe: sessions running at
  // the same time never meet.
  int fds[2];
  if (::pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The read end goes first: it may itself be descriptor 3.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "480x640x24", "-nolisten",
                        "tcp", nullptr};
  if (posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
    server_ = 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string number;
  char c;
  while (server_ != 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  WaitUntil([&] { return (display_ = XOpenDisplay(name_.c_str())) != nullptr; }, 5000);
  XSetErrorHandler(IgnoreXError);
}

XSession::~XSession() {
  if (program_ != 0) {
    ::kill(program_, SIGKILL);
    ::waitpid(program_, nullptr, 0);
  }
  if (display_ != nullptr) XCloseDisplay(Dpy(display_));
  if (server_ != 0) {
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
  }
}

bool XSession::Launch(const std::vector<std::string>& environment) {
  std::vector<std::string> env = environment;
  env.push_back("DISPLAY=" + name_);
  program_ = Spawn({ZORVAT_PROGRAM, "--scale", "1"}, env);
  if (program_ == 0) return false;
  if (!WaitUntil([&] { return (window_ = FindProgramWindow(Dpy(display_))) != 0; }, 10000))
    return false;
  // Let it draw its first frame. The desktop backend may replace its first window by another
  // while it starts, so the window is looked for again.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return WaitUntil([&] { return (window_ = FindProgramWindow(Dpy(display_))) != 0; }, 10000);
}

ce::gdi::Surface XSession::Capture() {
  Display* d = Dpy(display_);
  ce::gdi::Surface out(240, 320);
  XImage* image = XGetImage(d, window_, 0, 0, 240, 320, AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) out.Row(y)[x] = XGetPixel(image, x, y) & 0x00FFFFFF;
  XDestroyImage(image);
  return out;
}

int XSession::Run(const std::vector<std::string>& argv) {
  pid_t pid = Spawn(argv, {"DISPLAY=" + name_});
  int status = 0;
  if (pid == 0 || ::waitpid(pid, &status, 0) < 0) return -1;
  return status;
}

void XSession::Click(int x, int y) {
  Run({"xdotool", "mousemove", "--window", std::to_string(window_), std::to_string(x),
       std::to_string(y), "click", "1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void XSession::Drag(const std::vector<std::pair<int, int>>& points) {
  std::vector<std::string> argv{"xdotool"};
  for (size_t i = 0; i < points.size(); ++i) {
    for (const char* word : {"mousemove", "--window"}) argv.emplace_back(word);
    argv.push_back(std::to_string(window_));
    argv.push_back(std::to_string(points[i].first));
    argv.push_back(std::to_string(points[i].second));
    if (i == 0) {
      argv.emplace_back("mousedown");
      argv.emplace_back("1");
    }
  }
  argv.emplace_back("mouseup");
  argv.emplace_back("1");
  Run(argv);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

std::optional<int> XSession::CloseAndWait() {
  Display* d = Dpy(display_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window_;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window_, False, NoEventMask, &e);
  XFlush(d);
  return WaitForExit();
}

std::optional<int> XSession::SignalAndWait(int signal) {
  if (program_ <= 0) return std::nullopt;  // a pid of 0 would signal the whole process group
  ::kill(program_, signal);
  return WaitForExit();
}

std::optional<int> XSession::WaitForExit() {
  if (program_ <= 0) return std::nullopt;
  int status = 0;
  pid_t done = 0;
  WaitUntil([&] { return (done = ::waitpid(program_, &status, WNOHANG)) == program_; }, 10000);
  if (done != program_) return std::nullopt;
  program_ = 0;
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}
