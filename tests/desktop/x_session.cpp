#include "x_session.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

Display* Dpy(void* d) { return static_cast<Display*>(d); }

// A request about a window that has just gone fails; Xlib's own handler would end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Children start with no signal blocked, whatever the test's thread blocks: the desktop backend
// blocks the closing signals in the process it runs in, a test's own among them.
class UnblockedSignals {
 public:
  UnblockedSignals() {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK);
  }
  ~UnblockedSignals() { posix_spawnattr_destroy(&attributes_); }
  UnblockedSignals(const UnblockedSignals&) = delete;
  UnblockedSignals& operator=(const UnblockedSignals&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
            const std::string& errors = {}) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // An extra entry replaces the inherited one of its name.
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& extra : extraEnv) replaced = replaced || nameOf(extra) == nameOf(entry);
    if (!replaced) envStore.push_back(entry);
  }
  for (const std::string& e : extraEnv) envStore.push_back(e);
  std::vector<char*> env;
  for (std::string& e : envStore) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errors.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  pid_t pid = 0;
  UnblockedSignals signals;
  if (posix_spawnp(&pid, args[0], &actions, signals.get(), args.data(), env.data()) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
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

// The program to run: the installed one that ZORVAT_DESKTOP_PROGRAM names, or the built one.
std::string ProgramPath() {
  if (const char* installed = std::getenv("ZORVAT_DESKTOP_PROGRAM"); installed && *installed)
    return installed;
  return ZORVAT_PROGRAM;
}

// The top-level window named "Zorvat" that is on the screen, if there is one.
Window FindProgramWindow(Display* d) {
  Window root = DefaultRootWindow(d), parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, root, &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) && name != nullptr) {
      XWindowAttributes attributes;
      if (std::strcmp(name, "Zorvat") == 0 && XGetWindowAttributes(d, children[i], &attributes) &&
          attributes.map_state == IsViewable)
        found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

XSession::XSession(int width, int height) : width_(width), height_(height) {
  // Xvfb picks a free display itself and writes its number to the pipe: sessions running at
  // the same time never meet.
  int fds[2];
  if (::pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The read end goes first: it may itself be descriptor 3.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten",
                        "tcp", nullptr};
  UnblockedSignals signals;
  if (posix_spawnp(&server_, "Xvfb", &actions, signals.get(), const_cast<char**>(argv),
                   environ) != 0)
    server_ = 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string number;
  char c;
  while (server_ != 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  errors_ = (std::filesystem::temp_directory_path() /
             ("zorvat-session-" + std::to_string(::getpid()) + "-" + number + ".log"))
                .string();
  WaitUntil([&] { return (display_ = XOpenDisplay(name_.c_str())) != nullptr; }, 5000);
  XSetErrorHandler(IgnoreXError);
  // Requests to a window manager reach the root window's listeners.
  if (display_ != nullptr) XSelectInput(Dpy(display_), Root(), SubstructureNotifyMask);
}

unsigned long XSession::Root() const { return DefaultRootWindow(Dpy(display_)); }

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
  if (!errors_.empty()) ::unlink(errors_.c_str());
}

bool XSession::Start(const std::vector<std::string>& environment,
                     const std::vector<std::string>& arguments) {
  std::vector<std::string> env = environment;
  env.push_back("DISPLAY=" + name_);
  std::vector<std::string> argv{ProgramPath()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  program_ = Spawn(argv, env, errors_);
  return program_ != 0;
}

bool XSession::Launch(const std::vector<std::string>& environment,
                      const std::vector<std::string>& arguments) {
  if (!Start(environment, arguments)) return false;
  if (!WaitUntil([&] { return (window_ = FindProgramWindow(Dpy(display_))) != 0; }, 10000))
    return false;
  // Let it draw its first frame. The desktop backend may replace its first window by another
  // while it starts, so the window is looked for again.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return WaitUntil([&] { return (window_ = FindProgramWindow(Dpy(display_))) != 0; }, 10000);
}

std::optional<int> XSession::RunAnother(const std::vector<std::string>& environment,
                                        const std::vector<std::string>& arguments) {
  std::vector<std::string> env = environment;
  env.push_back("DISPLAY=" + name_);
  std::vector<std::string> argv{ProgramPath()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  pid_t other = Spawn(argv, env);
  if (other == 0) return std::nullopt;
  int status = 0;
  if (!WaitUntil([&] { return ::waitpid(other, &status, WNOHANG) == other; }, 10000)) {
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    return std::nullopt;
  }
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

std::pair<int, int> XSession::WindowSize() {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(Dpy(display_), window_, &attributes)) return {0, 0};
  return {attributes.width, attributes.height};
}

ce::gdi::Surface XSession::CaptureWindow() {
  Display* d = Dpy(display_);
  auto [width, height] = WindowSize();
  ce::gdi::Surface out(std::max(width, 1), std::max(height, 1));
  XImage* image = XGetImage(d, window_, 0, 0, static_cast<unsigned>(out.width),
                            static_cast<unsigned>(out.height), AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.Row(y)[x] = XGetPixel(image, x, y) & 0x00FFFFFF;
  XDestroyImage(image);
  return out;
}

ce::gdi::Surface XSession::Capture() {
  ce::gdi::Surface window = CaptureWindow();
  int scale = std::max(1, std::min(window.width / 240, window.height / 320));
  ce::gdi::Surface out(240, 320);
  for (int y = 0; y < 320 && y * scale < window.height; ++y)
    for (int x = 0; x < 240 && x * scale < window.width; ++x)
      out.Row(y)[x] = window.At(x * scale, y * scale);
  return out;
}

int XSession::Run(const std::vector<std::string>& argv) {
  pid_t pid = Spawn(argv, {"DISPLAY=" + name_});
  int status = 0;
  if (pid == 0 || ::waitpid(pid, &status, 0) < 0) return -1;
  return status;
}

void XSession::Click(int x, int y) {
  auto [width, height] = WindowSize();
  int scale = std::max(1, std::min(width / 240, height / 320));
  Run({"xdotool", "mousemove", "--window", std::to_string(window_),
       std::to_string(x * scale + scale / 2), std::to_string(y * scale + scale / 2), "click",
       "1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void XSession::Key(const std::string& keys) {
  Run({"xdotool", "key", "--window", std::to_string(window_), keys});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void XSession::Resize(int width, int height) {
  Run({"xdotool", "windowsize", std::to_string(window_), std::to_string(width),
       std::to_string(height)});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

std::optional<XSession::Icon> XSession::WindowIcon() {
  Display* d = Dpy(display_);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, window_, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
      data == nullptr)
    return std::nullopt;
  // Format 32 comes as longs: width, height, then the pixels row by row.
  const unsigned long* words = reinterpret_cast<const unsigned long*>(data);
  std::optional<Icon> icon;
  if (format == 32 && count >= 2 && count - 2 >= words[0] * words[1]) {
    icon = Icon{static_cast<int>(words[0]), static_cast<int>(words[1]), {}};
    for (unsigned long i = 0; i < words[0] * words[1]; ++i)
      icon->pixels.push_back(static_cast<uint32_t>(words[2 + i]));
  }
  XFree(data);
  return icon;
}

std::string XSession::WindowClass() {
  XClassHint hint{};
  if (!XGetClassHint(Dpy(display_), window_, &hint)) return {};
  std::string name = hint.res_class != nullptr ? hint.res_class : "";
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return name;
}

bool XSession::HonourFullScreenRequest() {
  Display* d = Dpy(display_);
  Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  Atom full = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != ClientMessage || e.xclient.window != window_ ||
          e.xclient.message_type != state || static_cast<Atom>(e.xclient.data.l[1]) != full)
        continue;
      // data.l[0]: 1 to add the state, 0 to remove it.
      if (e.xclient.data.l[0] == 1) {
        XChangeProperty(d, window_, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&full), 1);
        XMoveResizeWindow(d, window_, 0, 0, static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_));
      } else {
        XChangeProperty(d, window_, state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
      }
      XFlush(d);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

void XSession::Cover(uint32_t colour) {
  Display* d = Dpy(display_);
  if (cover_ == 0) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = colour;
    cover_ = XCreateWindow(d, Root(), 0, 0, static_cast<unsigned>(width_),
                           static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  }
  XMapRaised(d, cover_);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

bool XSession::AboveCover() {
  Display* d = Dpy(display_);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(d, Root(), &root, &parent, &children, &count) == 0) return false;
  // Children come bottom first.
  int program = -1, cover = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == window_) program = static_cast<int>(i);
    if (children[i] == cover_) cover = static_cast<int>(i);
  }
  if (children != nullptr) XFree(children);
  return program > cover;
}

void XSession::Drag(const std::vector<std::pair<int, int>>& points) {
  auto [width, height] = WindowSize();
  int scale = std::max(1, std::min(width / 240, height / 320));
  std::vector<std::string> argv{"xdotool"};
  for (size_t i = 0; i < points.size(); ++i) {
    for (const char* word : {"mousemove", "--window"}) argv.emplace_back(word);
    argv.push_back(std::to_string(window_));
    argv.push_back(std::to_string(points[i].first * scale + scale / 2));
    argv.push_back(std::to_string(points[i].second * scale + scale / 2));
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

std::optional<int> XSession::SignalAndWait(int signal, int ms) {
  if (program_ <= 0) return std::nullopt;  // a pid of 0 would signal the whole process group
  ::kill(program_, signal);
  return WaitForExit(ms);
}

std::optional<int> XSession::StopServerAndWait() {
  if (program_ <= 0 || server_ == 0) return std::nullopt;
  // The session's own connection goes first: Xlib would end the test when the server goes.
  if (display_ != nullptr) XCloseDisplay(Dpy(display_));
  display_ = nullptr;
  ::kill(server_, SIGTERM);
  ::waitpid(server_, nullptr, 0);
  server_ = 0;
  return WaitForExit();
}

void XSession::AnnounceWindowManager() {
  Display* d = Dpy(display_);
  Window check = XCreateSimpleWindow(d, Root(), -10, -10, 1, 1, 0, 0, 0);
  Atom property = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  for (Window w : {static_cast<Window>(Root()), check})
    XChangeProperty(d, w, property, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  XSync(d, False);
}

std::pair<int, int> XSession::WindowPosition() {
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(Dpy(display_), window_, Root(), 0, 0, &x, &y, &child);
  return {x, y};
}

std::string XSession::ProgramErrors() const {
  std::stringstream text;
  text << std::ifstream(errors_).rdbuf();
  return text.str();
}

std::optional<int> XSession::WaitForExit(int ms) {
  if (program_ <= 0) return std::nullopt;
  int status = 0;
  pid_t done = 0;
  WaitUntil([&] { return (done = ::waitpid(program_, &status, WNOHANG)) == program_; }, ms);
  if (done != program_) return std::nullopt;
  program_ = 0;
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}
