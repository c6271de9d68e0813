#include "user/messaging.h"

#include "device/device.h"
#include "device/peers/peers.h"
#include "shell/shell.h"

namespace ce::user {

UserState& User() { return Device::Current().User(); }

namespace {

uint64_t Now() { return Device::Current().GetBackend().Milliseconds(); }

LPARAM PackPoint(int x, int y) {
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x & 0xFFFF), static_cast<WORD>(y & 0xFFFF)));
}

bool TakesInput(const Window* w) { return w != nullptr && w->Shown() && w->Usable(); }

// The program's main window: its first top-level window that is not the shell's.
Window* MainWindow() {
  for (Window* w : User().windows.TopLevel())
    if (!w->topmost && w->owner == nullptr) return w;
  return nullptr;
}

// Turns a backend event into a message for a window, or handles it on the spot.
std::optional<MSG> Translate(const InputEvent& event) {
  WindowManager& windows = User().windows;
  MSG msg{};
  msg.time = static_cast<DWORD>(Now());
  msg.pt = POINT{event.x, event.y};
  switch (event.kind) {
    case InputEvent::Kind::StylusDown: {
      Window* target = windows.WindowAt(event.x, event.y);
      if (!TakesInput(target)) return std::nullopt;
      Window* top = target->TopLevel();
      if (windows.Active() != top && !top->topmost) Activate(top, WA_CLICKACTIVE);
      if (!TakesInput(target)) return std::nullopt;  // activation may have changed things
      windows.SetCapture(target->handle);
      POINT o = target->ScreenOrigin();
      msg.hwnd = target->handle;
      msg.message = WM_LBUTTONDOWN;
      msg.wParam = MK_LBUTTON;
      msg.lParam = PackPoint(event.x - o.x, event.y - o.y);
      return msg;
    }
    case InputEvent::Kind::StylusMove:
    case InputEvent::Kind::StylusUp: {
      // Between a press and its release the stylus belongs to the window it pressed.
      Window* target = windows.Capture();
      if (target == nullptr) return std::nullopt;
      bool up = event.kind == InputEvent::Kind::StylusUp;
      if (up) windows.SetCapture(nullptr);
      if (!TakesInput(target)) return std::nullopt;
      POINT o = target->ScreenOrigin();
      msg.hwnd = target->handle;
      msg.message = up ? WM_LBUTTONUP : WM_MOUSEMOVE;
      msg.wParam = up ? 0 : MK_LBUTTON;
      msg.lParam = PackPoint(event.x - o.x, event.y - o.y);
      return msg;
    }
    case InputEvent::Kind::FocusLost:
      if (User().focused) {
        User().focused = false;
        Window* active = windows.Active();
        User().activeBeforeFocusLost = active != nullptr ? active->handle : nullptr;
        Activate(nullptr, WA_INACTIVE);
      }
      return std::nullopt;
    case InputEvent::Kind::FocusGained:
      if (!User().focused) {
        User().focused = true;
        Window* again = windows.Find(User().activeBeforeFocusLost);
        if (again == nullptr || !TakesInput(again)) again = nullptr;
        if (again == nullptr) {
          for (Window* w : windows.TopLevel())
            if (!w->topmost && TakesInput(w)) again = w;
        }
        Activate(again, WA_ACTIVE);
      }
      return std::nullopt;
    case InputEvent::Kind::Close:
      if (Window* main = MainWindow()) {
        msg.hwnd = main->handle;
        msg.message = WM_CLOSE;
        return msg;
      }
      return std::nullopt;
    case InputEvent::Kind::Wake:
      if (Peers* peers = Device::Current().GetPeers()) peers->Serve();
      return std::nullopt;
    case InputEvent::Kind::Key: {
      // A key goes to the focus when it lies in the active window, else to the active window.
      Window* active = windows.Active();
      Window* target = windows.Find(User().focus);
      if (target == nullptr || target->TopLevel() != active || !TakesInput(target)) target = active;
      if (!TakesInput(target)) return std::nullopt;
      User().keyModifiers = event.modifiers;
      msg.hwnd = target->handle;
      msg.message = WM_KEYDOWN;
      msg.wParam = static_cast<WPARAM>(event.key);
      msg.lParam = 1;  // a repeat count of one
      return msg;
    }
  }
  return std::nullopt;
}

// Moves the input the backend holds now into the device's queue; false when it held none. A
// backend that never runs dry still ends the round.
bool ReadWaitingInput(Backend& backend, InputQueue& input) {
  constexpr int kMostAtOnce = 1 << 16;
  int read = 0;
  while (read < kMostAtOnce) {
    std::optional<InputEvent> event = backend.WaitEvent(backend.Milliseconds());
    if (!event) break;
    input.Add(*event);
    ++read;
  }
  return read > 0;
}

}  // namespace

LRESULT Send(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Window> hold = User().windows.Hold(window.handle);
  if (!hold || hold->proc == nullptr) return 0;
  return hold->proc(hold->handle, message, wParam, lParam);
}

void Activate(Window* window, WORD how) {
  WindowManager& windows = User().windows;
  Window* old = windows.Active();
  if (old == window) return;
  windows.SetActiveHandle(window != nullptr ? window->handle : nullptr);
  if (shell::Shell* shell = Device::Current().GetShell()) shell->ActiveChanged();
  if (old != nullptr)
    Send(*old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window ? window->handle : nullptr));
  // The newly active window may have gone while the old one handled its deactivation. Its
  // WM_ACTIVATE may take the focus (the default handling does); a focus left outside the active
  // window is taken away.
  if (window != nullptr && windows.Find(window->handle) == window &&
      windows.Active() == window) {
    windows.BringToTop(*window);
    Send(*window, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(old ? old->handle : nullptr));
  }
  Window* focus = windows.Find(User().focus);
  if (focus != nullptr && focus->TopLevel() != windows.Active()) SetFocus(nullptr);
}

void ActivateAfter(const Window& leaving) {
  WindowManager& windows = User().windows;
  if (windows.Active() != &leaving && windows.Active() != nullptr) return;
  if (!User().focused) {
    // The device's window is in the background: remember where activation goes back to.
    Window* owner = windows.Find(leaving.owner);
    User().activeBeforeFocusLost = owner != nullptr ? owner->handle : nullptr;
    windows.SetActiveHandle(nullptr);
    return;
  }
  Window* next = windows.Find(leaving.owner);
  if (!TakesInput(next) || next == &leaving) {
    next = nullptr;
    auto tops = windows.TopLevel();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
      if (*it != &leaving && !(*it)->topmost && TakesInput(*it)) {
        next = *it;
        break;
      }
  }
  Activate(next, WA_ACTIVE);
}

bool Retrieve(MSG& msg, const MessageFilter& filter, bool wait) {
  UserState& user = User();
  Backend& backend = Device::Current().GetBackend();
  for (;;) {
    if (auto posted = user.queue.TakePosted(filter)) {
      msg = *posted;
      return true;
    }
    if (auto quit = user.queue.TakeQuit()) {
      msg = *quit;
      return true;
    }
    // Input becomes a message when it is taken, so that it meets the windows as they are then.
    if (auto event = user.input.Take()) {
      if (auto translated = Translate(*event)) {
        if (filter.Takes(translated->hwnd, translated->message)) {
          msg = *translated;
          return true;
        }
        user.queue.Post(*translated);
      }
      continue;
    }
    // Input comes in rounds: all the backend holds, then paint and timers, however fast input
    // keeps coming, then the screen is shown and the next round read.
    if (!user.inputRead) {
      user.inputRead = true;
      if (ReadWaitingInput(backend, user.input)) continue;
    }
    // A window that stays invalid after its paint (one that never validates) is painted again
    // only in the next round, after the input.
    if (Window* w = user.paintsThisRound < UserState::kPaintsInARound ? user.windows.NextToPaint()
                                                                      : nullptr;
        w != nullptr && filter.Takes(w->handle, WM_PAINT)) {
      ++user.paintsThisRound;
      msg = MSG{};
      msg.hwnd = w->handle;
      msg.message = WM_PAINT;
      msg.time = static_cast<DWORD>(backend.Milliseconds());
      return true;
    }
    if (filter.Takes(nullptr, WM_TIMER) || filter.first == 0) {
      if (auto due = user.timers.TakeDue(filter.hwnd, backend.Milliseconds())) {
        msg = *due;
        return true;
      }
    }
    const bool paintLeft = user.paintsThisRound >= UserState::kPaintsInARound;
    user.inputRead = false;
    user.paintsThisRound = 0;
    if (wait) Present();
    if (ReadWaitingInput(backend, user.input)) {
      user.inputRead = true;
      continue;
    }
    if (paintLeft) continue;
    if (!wait) return false;
    if (auto event = backend.WaitEvent(user.timers.NextDeadline())) user.input.Add(*event);
  }
}

LRESULT Dispatch(const MSG& msg) {
  if (msg.message == WM_TIMER && msg.lParam != 0) {
    // A timer with a callback calls it instead of the window procedure.
    auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
    if (msg.hwnd != nullptr && User().windows.Find(msg.hwnd) == nullptr) return 0;
    proc(msg.hwnd, WM_TIMER, msg.wParam, static_cast<DWORD>(Now()));
    return 0;
  }
  Window* w = User().windows.Find(msg.hwnd);
  if (w == nullptr) return 0;
  return Send(*w, msg.message, msg.wParam, msg.lParam);
}

void PumpUntilIdle() {
  MSG msg;
  while (Retrieve(msg, MessageFilter{}, false)) {
    if (msg.message == WM_QUIT) {
      User().queue.PostQuit(static_cast<int>(msg.wParam));
      break;
    }
    Dispatch(msg);
  }
  Present();
}

void CloseNow() {
  if (auto close = Translate(InputEvent{InputEvent::Kind::Close})) User().queue.Post(*close);
  PumpUntilIdle();
}

void Present() {
  UserState& user = User();
  if (user.windows.ScreenDirty().Empty()) return;
  Rect changed = user.compositor.Compose(user.windows, user.windows.ScreenDirty());
  user.windows.ScreenDirty().Clear();
  if (changed.right > changed.left && changed.bottom > changed.top)
    Device::Current().GetBackend().Present(user.compositor.Screen(), changed);
}

bool DestroyWindowTree(HWND hwnd) {
  WindowManager& windows = User().windows;
  std::shared_ptr<Window> hold = windows.Hold(hwnd);
  if (!hold || hold->dying) return false;
  Window& window = *hold;
  window.dying = true;
  // Windows owned by this one go first.
  for (Window* top : windows.TopLevel())
    if (top->owner == hwnd) DestroyWindowTree(top->handle);
  if (window.Shown()) windows.ScreenChanged(window);
  bool wasActive = windows.Active() == &window;
  window.visible = false;
  if (wasActive) ActivateAfter(window);
  // WM_DESTROY reaches the window, then each child, while they still exist.
  std::vector<std::shared_ptr<Window>> tree;
  std::vector<Window*> pending{&window};
  while (!pending.empty()) {
    Window* w = pending.back();
    pending.pop_back();
    tree.push_back(windows.Hold(w->handle));
    pending.insert(pending.end(), w->children.rbegin(), w->children.rend());
  }
  for (auto& w : tree) {
    w->dying = true;
    if (windows.Capture() == w.get()) windows.SetCapture(nullptr);
  }
  for (auto& w : tree) {
    Send(*w, WM_DESTROY, 0, 0);
    w->destroying = true;
    User().timers.KillAll(w->handle);
    User().queue.DropFor(w->handle);
  }
  windows.Remove(window);
  return true;
}

}  // namespace ce::user
