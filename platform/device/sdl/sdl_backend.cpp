#include "device/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "device/sdl/closing_signals.h"
#include "device/sdl/screen_view.h"
#include "gdi/surface.h"
#include "sound/mixer.h"

namespace ce {

namespace {

// The names the desktop matches the window with to the program's desktop entry: its class
// (StartupWMClass) on X11, its application id (the entry's name) on Wayland. The environment
// may name others.
void NameTheWindowsClass() {
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "Zorvat", 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.zorvat.Zorvat", 0);
}

// The display the environment names, for messages.
std::string DisplayName() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value != nullptr && *value != 0) return value;
  return "(none)";
}

// Why SDL could not open a window, in the player's words: its own reason, or what the
// environment lacks when SDL has only off-screen drivers left.
std::string WhyNoWindow(bool offScreen) {
  if (!offScreen) return SDL_GetError();
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x == nullptr || *x == 0) && (wayland == nullptr || *wayland == 0))
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return "no display server answers there";
}

// SDL's drivers that show nothing on any screen.
bool ShowsNothing(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "dummy") == 0;
}

// ALSA's library, loaded before SDL's audio loads it, with its messages silenced: without a
// sound card it prints a dozen lines at every attempt to open the output, which the game copes
// with by staying silent. Nothing when the library is not installed.
class QuietAlsa {
 public:
  QuietAlsa() : library_(::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(
        ::dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(&Silent);
  }
  ~QuietAlsa() {
    if (library_ != nullptr) ::dlclose(library_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  static void Silent(const char*, int, const char*, int, const char*, ...) {}
  void* library_;
};

// The Wayland library reaches a compositor through WAYLAND_SOCKET, an absolute WAYLAND_DISPLAY
// or a socket in an absolute XDG_RUNTIME_DIR. Without any of them it cannot, and says so on
// standard error when SDL tries it, ahead of the program's own message; SDL is then offered
// its other drivers only. A driver the environment chose (SDL_VIDEODRIVER) comes first.
void LeaveOutUnreachableWayland() {
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value != nullptr ? value : "");
  };
  if (!variable("WAYLAND_SOCKET").empty() || variable("WAYLAND_DISPLAY").starts_with('/') ||
      variable("XDG_RUNTIME_DIR").starts_with('/'))
    return;
  std::string others;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    if (std::strcmp(SDL_GetVideoDriver(i), "wayland") == 0) continue;
    others += (others.empty() ? "" : ",") + std::string(SDL_GetVideoDriver(i));
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}

// RAII for the SDL library and its objects.
struct SdlLibrary {
  bool ok = false;
  SdlLibrary() {
    NameTheWindowsClass();
    LeaveOutUnreachableWayland();
    // SIGTERM and SIGINT are the backend's own (ClosingSignals), with SIGHUP.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  ~SdlLibrary() {
    if (ok) SDL_Quit();
  }
};
struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// The usable area of a display (the first when the index is unknown), if SDL knows it.
std::optional<SDL_Rect> UsableBounds(int display) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(std::max(display, 0), &usable) != 0) return std::nullopt;
  return usable;
}

// The largest whole scale at which the screen fits in the display's usable area.
int FittingScale(int display) {
  std::optional<SDL_Rect> usable = UsableBounds(display);
  if (!usable) return 1;
  return std::max(1, std::min(usable->w / kScreenWidth, usable->h / kScreenHeight));
}

// The scale a window starts with: the one asked for, or else the one remembered, as long as it
// fits the display; else the largest that fits.
int StartingScale(const SdlOptions& options) {
  int fitting = FittingScale(0);
  if (options.scale > 0) return std::min(options.scale, fitting);
  if (options.remembered && *options.remembered > 0) return std::min(*options.remembered, fitting);
  return fitting;
}

// The whole scale that a window resized to width x height points snaps to: the side that moved
// further from the current scale decides, rounded to the nearest whole scale within 1..most.
int SnappedScale(int width, int height, int current, int most) {
  double across = static_cast<double>(width) / kScreenWidth;
  double down = static_cast<double>(height) / kScreenHeight;
  double wanted = std::abs(across - current) >= std::abs(down - current) ? across : down;
  return std::clamp(static_cast<int>(std::lround(wanted)), 1, std::max(most, 1));
}

// The virtual-key code of a key the device takes; 0 for any other.
int VirtualKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 0x0D;  // VK_RETURN
    case SDLK_ESCAPE:
      return 0x1B;  // VK_ESCAPE
    case SDLK_TAB:
      return 0x09;  // VK_TAB
    case SDLK_SPACE:
      return 0x20;  // VK_SPACE
    case SDLK_PAGEUP:
      return 0x21;  // VK_PRIOR
    case SDLK_PAGEDOWN:
      return 0x22;  // VK_NEXT
    case SDLK_END:
      return 0x23;  // VK_END
    case SDLK_HOME:
      return 0x24;  // VK_HOME
    case SDLK_LEFT:
      return 0x25;  // VK_LEFT
    case SDLK_UP:
      return 0x26;  // VK_UP
    case SDLK_RIGHT:
      return 0x27;  // VK_RIGHT
    case SDLK_DOWN:
      return 0x28;  // VK_DOWN
    default:
      return 0;
  }
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const SdlOptions& options)
      : displayLost_(options.displayLost), chosen_(options.chosen) {
    if (!library_.ok) {
      failure_ = WhyNoWindow(false);
      return;
    }
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
      failure_ = WhyNoWindow(true);
      return;
    }
    ScreenView::ChooseFramebuffer();
    signals_.Start([] {
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    });
    scale_ = StartingScale(options);
    window_.reset(SDL_CreateWindow(
        "Zorvat", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale_,
        kScreenHeight * scale_,
        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
      failure_ = WhyNoWindow(false);
      return;
    }
    SDL_SetWindowMinimumSize(window_.get(), kScreenWidth, kScreenHeight);
    view_.emplace(window_.get());
    if (!view_->Ready()) {
      view_.reset();
      failure_ = WhyNoWindow(false);
      return;
    }
    WatchTheXConnection();
    wakeEvent_ = SDL_RegisterEvents(1);
    reportFirstFrame_ = std::getenv("ZORVAT_FIRST_FRAME") != nullptr;
  }

  ~SdlBackend() override {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  }

  bool Ready() const { return view_.has_value(); }
  // Why there is no window, when there is none.
  const std::string& Failure() const { return failure_; }

  uint64_t Milliseconds() override { return SDL_GetTicks64(); }

  std::optional<InputEvent> WaitEvent(std::optional<uint64_t> deadline) override {
    if (lost_) return WaitWithoutDisplay(deadline);
    for (;;) {
      SDL_Event e;
      int got;
      if (!deadline) {
        got = SDL_WaitEvent(&e);
      } else {
        uint64_t now = Milliseconds();
        got = *deadline <= now ? SDL_PollEvent(&e)
                               : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<uint64_t>(
                                                              *deadline - now, 0x7FFFFFFF)));
      }
      if (!got) {
        if (deadline && Milliseconds() >= *deadline) return std::nullopt;
        continue;
      }
      if (auto event = Translate(e)) return event;
    }
  }

  void Present(const gdi::Surface& screen, const Rect& changed) override {
    if (lost_) return;
    // The window shows once there is something to see: a start that only hands over to the
    // program already running never shows one.
    if (!shown_) {
      SDL_ShowWindow(window_.get());
      shown_ = true;
    }
    view_->Show(screen, changed);
    if (reportFirstFrame_) {
      reportFirstFrame_ = false;
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      std::fprintf(stderr, "first frame %lld\n",
                   static_cast<long long>(std::chrono::nanoseconds(now).count()));
    }
  }

  void Wake() override {
    if (lost_) return;
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
  }

  bool Play(std::shared_ptr<const sound::Pcm> pcm, sound::Voice voice,
            const std::string& what) override {
    (void)what;
    if (!OpenAudio()) return false;
    if (!pcm) {
      mixer_->Stop(voice);
      return true;
    }
    mixer_->Play(std::move(pcm), voice);
    SDL_PauseAudioDevice(audio_, 0);
    return true;
  }

  void Raise() override {
    if (lost_) return;
    SDL_RestoreWindow(window_.get());
    SDL_RaiseWindow(window_.get());
  }

  void SetWindowIcon(int width, int height, std::span<const uint32_t> pixels) override {
    if (lost_ || width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height)
      return;
    // SDL copies the pixels into the window's property; the surface only lends them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels.data()), width, height, 32,
        width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window_.get(), icon);
    SDL_FreeSurface(icon);
  }

 private:
  // On X11, a broken connection to the server ends the program through DisplayLost (Xlib
  // would end the process at once), and full screen needs to know whether a window manager
  // runs.
  void WatchTheXConnection() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_.get(), &info) || info.subsystem != SDL_SYSWM_X11) return;
    x11_ = info.info.x11.display;
    // Xlib's own report is replaced by DisplayLost's.
    XSetIOErrorHandler([](Display*) { return 0; });
    XSetIOErrorExitHandler(
        x11_, [](Display*, void* self) { static_cast<SdlBackend*>(self)->DisplayLost(); }, this);
  }

  [[noreturn]] void DisplayLost() {
    lost_ = true;
    std::fprintf(stderr, "zorvat: the connection to display %s was lost\n", DisplayName().c_str());
    // Whatever the program still does without a display, it ends within a few seconds.
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::seconds(5));
      std::fflush(nullptr);
      ::_exit(1);
    }).detach();
    if (displayLost_) displayLost_();
    std::fflush(nullptr);
    ::_exit(1);
  }

  // With the display gone no input ever comes: only the deadline passes.
  std::optional<InputEvent> WaitWithoutDisplay(std::optional<uint64_t> deadline) {
    for (;;) {
      uint64_t now = Milliseconds();
      if (deadline && *deadline <= now) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(deadline ? *deadline - now : 1000));
    }
  }

  // Whether a window manager runs, as the standard property on the root window says; on
  // displays other than X11 there always is one.
  bool HasWindowManager() const {
    if (x11_ == nullptr) return true;
    Atom check = XInternAtom(x11_, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(x11_, DefaultRootWindow(x11_), check, 0, 1, False,
                                    XA_WINDOW, &type, &format, &count, &after,
                                    &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data != nullptr) XFree(data);
    return found;
  }

  void Render() {
    if (lost_) return;
    view_->Redraw();
  }

  bool FullScreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  }
  // Whether the host decides the window's size: full screen or maximised.
  bool SizedByHost() const {
    return coveringDisplay_ ||
           (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0;
  }
  int MostScale() const { return FittingScale(SDL_GetWindowDisplayIndex(window_.get())); }

  // Shows the screen at a whole scale that fits the display: the window takes its size, within
  // the display, and a scale that differs from the one before is the player's choice. Leaves a
  // full-screen window as it is.
  void ApplyScale(int scale) {
    if (SizedByHost()) return;
    scale = std::clamp(scale, 1, MostScale());
    bool changed = scale != scale_;
    scale_ = scale;
    SDL_SetWindowSize(window_.get(), kScreenWidth * scale_, kScreenHeight * scale_);
    KeepOnDisplay();
    Render();
    if (changed && chosen_) chosen_(scale_);
  }

  // Moves the window as little as needed for all of it to lie in the display's usable area
  // (a window manager may do it too; without one, nothing else does).
  void KeepOnDisplay() {
    std::optional<SDL_Rect> bounds = UsableBounds(SDL_GetWindowDisplayIndex(window_.get()));
    if (!bounds) return;
    const SDL_Rect& usable = *bounds;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_.get(), &x, &y);
    int left =
        std::clamp(x, usable.x, std::max(usable.x, usable.x + usable.w - kScreenWidth * scale_));
    int top =
        std::clamp(y, usable.y, std::max(usable.y, usable.y + usable.h - kScreenHeight * scale_));
    if (left != x || top != y) SDL_SetWindowPosition(window_.get(), left, top);
  }

  // Full screen is the host's when a window manager runs; without one, the window itself
  // covers the display, and goes back to where it was.
  void ToggleFullScreen() {
    if (coveringDisplay_) {
      coveringDisplay_ = false;
      SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
      ApplyScale(scale_);
    } else if (!FullScreen() && !HasWindowManager()) {
      SDL_Rect display;
      if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_.get()), 0), &display) != 0)
        return;
      SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
      coveringDisplay_ = true;
      SDL_SetWindowPosition(window_.get(), display.x, display.y);
      SDL_SetWindowSize(window_.get(), display.w, display.h);
    } else {
      bool full = FullScreen();
      SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      if (full) ApplyScale(scale_);
    }
    Render();
  }

  // The window's new size: outside full screen, it snaps to a whole scale.
  void Resized(int width, int height) {
    if (!SizedByHost() && (width != kScreenWidth * scale_ || height != kScreenHeight * scale_))
      ApplyScale(SnappedScale(width, height, scale_, MostScale()));
    Render();
  }

  // The window's own keys; false for a key that is not one of them.
  bool WindowKey(const SDL_Keysym& key, bool repeat) {
    if (key.sym == SDLK_F11 && (key.mod & (KMOD_CTRL | KMOD_ALT)) == 0) {
      if (!repeat) ToggleFullScreen();
      return true;
    }
    if ((key.mod & KMOD_CTRL) == 0) return false;
    switch (key.sym) {
      case SDLK_PLUS:
      case SDLK_EQUALS:  // the key that carries + on most layouts
      case SDLK_KP_PLUS:
        if (scale_ < MostScale()) ApplyScale(scale_ + 1);
        return true;
      case SDLK_MINUS:
      case SDLK_KP_MINUS:
        ApplyScale(scale_ - 1);
        return true;
      default:
        return false;
    }
  }

  // Window coordinates (in window points) to screen pixels.
  void ToScreen(int wx, int wy, int& x, int& y) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    view_->OutputSize(ow, oh);
    double px = ww > 0 ? wx * static_cast<double>(ow) / ww : wx;
    double py = wh > 0 ? wy * static_cast<double>(oh) / wh : wy;
    SDL_Rect v = view_->Viewport();
    x = static_cast<int>((px - v.x) * kScreenWidth / v.w);
    y = static_cast<int>((py - v.y) * kScreenHeight / v.h);
    if (px < v.x) x = -1 - static_cast<int>((v.x - px) * kScreenWidth / v.w);
    if (py < v.y) y = -1 - static_cast<int>((v.y - py) * kScreenHeight / v.h);
  }

  std::optional<InputEvent> Translate(const SDL_Event& e) {
    InputEvent out{InputEvent::Kind::Wake};
    switch (e.type) {
      case SDL_QUIT:
        out.kind = InputEvent::Kind::Close;
        return out;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::StylusDown
                                                 : InputEvent::Kind::StylusUp;
        ToScreen(e.button.x, e.button.y, out.x, out.y);
        return out;
      case SDL_MOUSEMOTION:
        // The stylus has no hover: only a drag with the button held moves it.
        if ((e.motion.state & SDL_BUTTON_LMASK) == 0) return std::nullopt;
        out.kind = InputEvent::Kind::StylusMove;
        ToScreen(e.motion.x, e.motion.y, out.x, out.y);
        return out;
      case SDL_KEYDOWN:
        if (WindowKey(e.key.keysym, e.key.repeat != 0)) return std::nullopt;
        // The keys of the device's dialogs and controls, as virtual-key codes.
        out.key = VirtualKey(e.key.keysym.sym);
        if (out.key == 0) return std::nullopt;
        if ((e.key.keysym.mod & KMOD_SHIFT) != 0) out.modifiers |= InputEvent::kShift;
        if ((e.key.keysym.mod & KMOD_CTRL) != 0) out.modifiers |= InputEvent::kControl;
        out.kind = InputEvent::Kind::Key;
        return out;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = InputEvent::Kind::FocusGained;
            return out;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = InputEvent::Kind::FocusLost;
            return out;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resized(e.window.data1, e.window.data2);
            return std::nullopt;
          case SDL_WINDOWEVENT_EXPOSED:
            Render();
            return std::nullopt;
          default:
            return std::nullopt;
        }
      default:
        if (e.type == wakeEvent_) return out;
        return std::nullopt;
    }
  }

  // Opens the audio output on first use; false when there is none.
  bool OpenAudio() {
    if (audio_ != 0) return true;
    if (audioFailed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audioFailed_ = true;
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int len) {
      static_cast<SdlBackend*>(self)->mixer_->Mix(reinterpret_cast<int16_t*>(stream),
                                                 len / static_cast<int>(sizeof(int16_t)));
    };
    want.userdata = this;
    SDL_AudioSpec got{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (audio_ == 0) {
      audioFailed_ = true;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    mixer_ = std::make_unique<sound::Mixer>(got.freq);
    return true;
  }

  // Declared first: the signals are blocked before SDL starts any thread, and ALSA's library
  // outlives the audio output.
  ClosingSignals signals_;
  QuietAlsa alsa_;
  SdlLibrary library_;
  std::string failure_;
  Display* x11_ = nullptr;  // the X connection, when the window is on X11
  std::atomic<bool> lost_ = false;
  std::function<void()> displayLost_;
  bool coveringDisplay_ = false;  // full screen without a window manager
  SDL_Point windowed_{};          // where the window was before it covered the display
  SDL_AudioDeviceID audio_ = 0;
  bool audioFailed_ = false;
  std::unique_ptr<sound::Mixer> mixer_;
  std::function<void(int)> chosen_;
  int scale_ = 1;  // of the window outside full screen
  bool shown_ = false;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::optional<ScreenView> view_;
  Uint32 wakeEvent_ = 0;
  // With ZORVAT_FIRST_FRAME set, the moment the first frame is shown goes to standard error, for
  // start-up measurements: "first frame <steady clock nanoseconds>".
  bool reportFirstFrame_ = false;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options) {
  auto backend = std::make_unique<SdlBackend>(options);
  if (!backend->Ready()) {
    std::fprintf(stderr, "zorvat: cannot open a window on display %s: %s\n",
                 DisplayName().c_str(), backend->Failure().c_str());
    return nullptr;
  }
  return backend;
}

}  // namespace ce
