// Floods a window with input through the X server, as a hostile or broken client may: stylus
// drags (a press, moves with the button held, a release), sent with XSendEvent at a given rate.
//
//   x_flood WINDOW RATE SECONDS [taps]   WINDOW in hex (0x...) or "Zorvat" for the window of that
//                                        name on $DISPLAY; RATE events a second, 0 for as fast as
//                                        it can; "taps" sends presses and releases alone
//
// Prints the events sent and the rate reached.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <algorithm>
#include <thread>

namespace {

// The first window below `root` whose name is `name`, depth first; 0 when there is none.
Window FindByName(Display* display, Window root, const char* name) {
  char* found = nullptr;
  if (XFetchName(display, root, &found) != 0 && found != nullptr) {
    const bool same = std::strcmp(found, name) == 0;
    XFree(found);
    if (same) return root;
  }
  Window parent = 0, rootReturn = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0) return 0;
  Window result = 0;
  for (unsigned int i = 0; i < count && result == 0; ++i)
    result = FindByName(display, children[i], name);
  if (children != nullptr) XFree(children);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "taps") == 0)) {
    std::fputs("usage: x_flood WINDOW RATE SECONDS [taps]\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("x_flood: no display\n", stderr);
    return 1;
  }
  Window window = std::strncmp(argv[1], "0x", 2) == 0
                      ? static_cast<Window>(std::strtoul(argv[1], nullptr, 16))
                      : FindByName(display, DefaultRootWindow(display), argv[1]);
  if (window == 0) {
    std::fprintf(stderr, "x_flood: no window %s\n", argv[1]);
    return 1;
  }
  const double rate = std::atof(argv[2]);
  const double seconds = std::atof(argv[3]);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  const int width = std::max(attributes.width, 1), height = std::max(attributes.height, 1);

  XEvent event{};
  event.xany.display = display;
  event.xany.window = window;
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  long long sent = 0;
  unsigned int seed = 1;
  constexpr int kBatch = 500;
  const long stroke = argc == 5 ? 2 : 100;  // a press, 98 moves (or none), a release
  for (auto now = start; now < end; now = std::chrono::steady_clock::now()) {
    for (int i = 0; i < kBatch; ++i, ++sent) {
      seed = seed * 1103515245u + 12345u;
      const int x = static_cast<int>((seed >> 8) % static_cast<unsigned>(width));
      const int y = static_cast<int>((seed >> 16) % static_cast<unsigned>(height));
      const long step = sent % stroke;
      if (step == 0 || step == stroke - 1) {
        event.type = step == 0 ? ButtonPress : ButtonRelease;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;
        event.xbutton.state = step == 0 ? 0 : Button1Mask;
        event.xbutton.same_screen = True;
        XSendEvent(display, window, False,
                   step == 0 ? ButtonPressMask : ButtonReleaseMask, &event);
      } else {
        event.type = MotionNotify;
        event.xmotion.window = window;
        event.xmotion.root = DefaultRootWindow(display);
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.state = Button1Mask;
        event.xmotion.same_screen = True;
        XSendEvent(display, window, False, PointerMotionMask | Button1MotionMask, &event);
      }
    }
    XFlush(display);
    if (rate > 0) {
      const auto due = start + std::chrono::duration<double>(static_cast<double>(sent) / rate);
      std::this_thread::sleep_until(due);
    }
  }
  XSync(display, False);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%lld events in %.1f s: %.0f a second\n", sent, took,
              static_cast<double>(sent) / took);
  XCloseDisplay(display);
  return 0;
}
