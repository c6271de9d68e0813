// The button control. An owner-drawn button (BS_OWNERDRAW) asks its parent to draw it with
// WM_DRAWITEM: pressed while the stylus is down on it, normal when the stylus slides off, and
// a release over it sends WM_COMMAND with its id to the parent.
#include "user/controls/button.h"

#include "shell/chrome.h"
#include "user/messaging.h"

namespace ce::user {

namespace {

struct ButtonState final : ControlState {
  bool tracking = false;  // the stylus went down on the button and is still down
  bool over = false;      // ... and is over it now
};

ButtonState& State(Window& w) {
  if (!w.control) w.control = std::make_unique<ButtonState>();
  return static_cast<ButtonState&>(*w.control);
}

DWORD Kind(const Window& w) { return w.style & 0x0F; }

bool Pressed(Window& w) {
  ButtonState& s = State(w);
  return s.tracking && s.over;
}

void DrawOwnerDrawn(Window& w, HDC hdc, UINT action) {
  if (w.parent == nullptr) return;
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(w.id);
  item.itemAction = action;
  item.itemState = (Pressed(w) ? ODS_SELECTED : 0) | (w.Usable() ? 0 : ODS_DISABLED);
  item.hwndItem = w.handle;
  item.hDC = hdc;
  item.rcItem = w.ClientRect();
  Send(*w.parent, WM_DRAWITEM, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(&item));
}

// A push button: its text centred in a frame, inverted while pressed; a default button has a
// double frame.
void DrawPush(Window& w, HDC hdc) {
  RECT r = w.ClientRect();
  bool pressed = Pressed(w);
  COLORREF face = pressed ? RGB(0, 0, 0) : RGB(255, 255, 255);
  COLORREF ink = pressed ? RGB(255, 255, 255) : (w.Usable() ? RGB(0, 0, 0) : RGB(128, 128, 128));
  shell::FillColor(hdc, r, face);
  shell::FrameColor(hdc, r, RGB(0, 0, 0));
  if (Kind(w) == BS_DEFPUSHBUTTON)
    shell::FrameColor(hdc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, RGB(0, 0, 0));
  shell::DrawTextIn(hdc, shell::BodyFont(), w.text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink);
}

void Draw(Window& w, HDC hdc, UINT action) {
  switch (Kind(w)) {
    case BS_OWNERDRAW:
      DrawOwnerDrawn(w, hdc, action);
      break;
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      DrawPush(w, hdc);
      break;
    default:
      break;
  }
}

// Draws the button at once, as the platform does when its pressed state changes.
void Redraw(Window& w, UINT action) {
  if (!w.Shown()) return;
  HDC hdc = GetDC(w.handle);
  Draw(w, hdc, action);
  ReleaseDC(w.handle, hdc);
}

bool Inside(const Window& w, LPARAM lParam) {
  int x = static_cast<short>(LOWORD(lParam));
  int y = static_cast<short>(HIWORD(lParam));
  return x >= 0 && y >= 0 && x < w.Width() && y < w.Height();
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = User().windows.Find(hwnd);
  if (w == nullptr) return 0;
  ButtonState& s = State(*w);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Draw(*w, hdc, ODA_DRAWENTIRE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      s.tracking = true;
      s.over = true;
      Redraw(*w, ODA_SELECT);
      return 0;
    case WM_MOUSEMOVE:
      if (s.tracking && s.over != Inside(*w, lParam)) {
        s.over = !s.over;
        Redraw(*w, ODA_SELECT);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!s.tracking) return 0;
      bool clicked = Inside(*w, lParam);
      bool wasPressed = s.over;
      s.tracking = false;
      s.over = false;
      if (wasPressed) Redraw(*w, ODA_SELECT);
      // The parent's command may destroy the button: nothing of it is used afterwards.
      if (clicked && w->parent != nullptr)
        Send(*w->parent, WM_COMMAND, MAKELONG(w->id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace ce::user
