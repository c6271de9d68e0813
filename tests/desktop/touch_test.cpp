// The desktop backend's touch screen, in the test's own process on an X server of its own:
// finger events pushed into SDL's queue come out as the stylus at the point of the screen they
// touch, at a scale in a window and when the screen covers a portrait display; one finger holds
// the stylus until it lifts, and the mouse events SDL makes from a touch are not taken again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "device/sdl/sdl_backend.h"
#include "gdi/surface.h"
#include "x_session.h"

namespace {

using Kind = ce::InputEvent::Kind;

// A finger event at a fraction of the window's width and height.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1.0f;
  return e;
}

// A mouse event of the left button at a point of the window, from the mouse `which`.
SDL_Event Mouse(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

struct Stylus {
  Kind kind;
  int x, y;
  bool operator==(const Stylus&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stylus& s) {
  const char* kind = s.kind == Kind::StylusDown ? "down" : s.kind == Kind::StylusUp ? "up" : "move";
  return out << kind << " at " << s.x << ", " << s.y;
}

// The backend on an X server with a screen of the given size, its window shown.
class Touch : public ::testing::Test {
 protected:
  void Start(int width, int height, int scale) {
    session_.emplace(width, height);
    if (!session_->Ok()) GTEST_SKIP() << "Xvfb could not start";
    ::setenv("DISPLAY", session_->DisplayName().c_str(), 1);
    ce::SdlOptions options;
    options.scale = scale;
    backend_ = ce::CreateSdlBackend(options);
    ASSERT_NE(backend_, nullptr);
    const ce::gdi::Surface screen(ce::kScreenWidth, ce::kScreenHeight, 0x00FFFFFF);
    backend_->Present(screen, ce::Rect{0, 0, ce::kScreenWidth, ce::kScreenHeight});
    // The window's own events (shown, sized, focus) come first: all of them, until it is quiet.
    while (backend_->WaitEvent(backend_->Milliseconds() + 300)) {
    }
  }

  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

  // The stylus events that come before the marker, a press of the real mouse at the window's
  // top-left corner, which is pushed after everything else.
  std::vector<Stylus> Taken() {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0, 0));
    std::vector<Stylus> taken;
    for (;;) {
      std::optional<ce::InputEvent> e = backend_->WaitEvent(backend_->Milliseconds() + 5000);
      if (!e) {
        ADD_FAILURE() << "the marker did not come";
        return taken;
      }
      if (e->kind != Kind::StylusDown && e->kind != Kind::StylusMove && e->kind != Kind::StylusUp)
        continue;
      Stylus s{e->kind, e->x, e->y};
      if (s.kind == Kind::StylusDown && s.x <= 0 && s.y <= 0) return taken;
      taken.push_back(s);
    }
  }

  std::optional<XSession> session_;
  std::unique_ptr<ce::Backend> backend_;  // after the session: it ends before the server
};

// Where a finger at fractions (fx, fy) of a window of ww x wh pixels lands on the device's
// screen, shown at `scale` centred in the window. Before the screen's left or top the stylus
// lies at -1 and less, a pixel each `scale` further out, as the mouse's does.
std::pair<int, int> Expected(float fx, float fy, int ww, int wh, int scale) {
  auto along = [&](float f, int side, int screen) {
    int point = std::min(static_cast<int>(f * static_cast<float>(side)), side - 1);
    int offset = (side - screen * scale) / 2;
    return point < offset ? -1 - (offset - point) / scale : (point - offset) / scale;
  };
  return {along(fx, ww, ce::kScreenWidth), along(fy, wh, ce::kScreenHeight)};
}

// Strokes at points drawn from a seed land where the screen shows them: in a window at scale 2
// on a landscape display, and on a 720 x 1440 portrait display, which the screen covers at
// scale 3, centred (240 black rows above it and below).
TEST_F(Touch, AFingerIsTheStylusWhereItTouchesTheScreen) {
  struct Case {
    int width, height, scale;  // the display, and the scale asked for (0: none)
    int windowWidth, windowHeight, shown;
  };
  for (const Case c : {Case{1200, 1000, 2, 480, 640, 2}, Case{720, 1440, 0, 720, 1440, 3}}) {
    SCOPED_TRACE(::testing::Message() << "display " << c.width << " x " << c.height);
    backend_.reset();
    Start(c.width, c.height, c.scale);
    if (IsSkipped()) return;
    std::mt19937 random(20270102u + static_cast<unsigned>(c.width));
    std::uniform_real_distribution<float> fraction(0.0f, 1.0f);
    for (int stroke = 0; stroke < 40; ++stroke) {
      float x0 = fraction(random), y0 = fraction(random);
      const float x1 = fraction(random), y1 = fraction(random);
      // Clear of the marker's corner.
      if (Expected(x0, y0, c.windowWidth, c.windowHeight, c.shown).first <= 0) x0 = 0.5f;
      Push(Finger(SDL_FINGERDOWN, 1, stroke, x0, y0));
      Push(Finger(SDL_FINGERMOTION, 1, stroke, x1, y1));
      Push(Finger(SDL_FINGERUP, 1, stroke, x1, y1));
      auto [dx, dy] = Expected(x0, y0, c.windowWidth, c.windowHeight, c.shown);
      auto [ux, uy] = Expected(x1, y1, c.windowWidth, c.windowHeight, c.shown);
      EXPECT_EQ(Taken(), (std::vector<Stylus>{{Kind::StylusDown, dx, dy},
                                              {Kind::StylusMove, ux, uy},
                                              {Kind::StylusUp, ux, uy}}))
          << "stroke " << stroke << " from " << x0 << ", " << y0 << " to " << x1 << ", " << y1;
    }
  }
}

TEST_F(Touch, ASecondFingerIsIgnoredUntilTheFirstLifts) {
  Start(1200, 1000, 1);
  if (IsSkipped()) return;
  // The window is 240 x 320: a quarter of its width is 60 pixels.
  Push(Finger(SDL_FINGERDOWN, 1, 7, 0.25f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 1, 8, 0.75f, 0.75f));    // a second finger
  Push(Finger(SDL_FINGERMOTION, 1, 8, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERDOWN, 2, 7, 0.5f, 0.75f));     // the same number on another screen
  Push(Finger(SDL_FINGERMOTION, 1, 7, 0.5f, 0.25f));  // the first one moves
  Push(Finger(SDL_FINGERUP, 1, 8, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERUP, 2, 7, 0.5f, 0.75f));
  Push(Finger(SDL_FINGERUP, 1, 7, 0.5f, 0.25f));
  // Once it has lifted, the next finger down holds the stylus.
  Push(Finger(SDL_FINGERMOTION, 1, 8, 0.75f, 0.5f));  // still down, but it came second
  Push(Finger(SDL_FINGERDOWN, 1, 9, 0.75f, 0.5f));
  Push(Finger(SDL_FINGERUP, 1, 9, 0.75f, 0.5f));
  EXPECT_EQ(Taken(), (std::vector<Stylus>{{Kind::StylusDown, 60, 80},
                                          {Kind::StylusMove, 120, 80},
                                          {Kind::StylusUp, 120, 80},
                                          {Kind::StylusDown, 180, 160},
                                          {Kind::StylusUp, 180, 160}}));
}

// SDL follows each finger event with a mouse event of its own making; the stylus comes once.
TEST_F(Touch, TheMouseMadeFromATouchIsNotTakenAgain) {
  Start(1200, 1000, 1);
  if (IsSkipped()) return;
  Push(Finger(SDL_FINGERDOWN, 1, 1, 0.25f, 0.25f));
  Push(Mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, 60, 80));
  Push(Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 60, 80));
  Push(Finger(SDL_FINGERMOTION, 1, 1, 0.5f, 0.5f));
  Push(Mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, 120, 160));
  Push(Finger(SDL_FINGERUP, 1, 1, 0.5f, 0.5f));
  Push(Mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 120, 160));
  // The real mouse still is the stylus.
  Push(Mouse(SDL_MOUSEBUTTONUP, 0, 200, 300));
  EXPECT_EQ(Taken(), (std::vector<Stylus>{{Kind::StylusDown, 60, 80},
                                          {Kind::StylusMove, 120, 160},
                                          {Kind::StylusUp, 120, 160},
                                          {Kind::StylusUp, 200, 300}}));
}

}  // namespace
