// The button control. A push button (BS_PUSHBUTTON, BS_DEFPUSHBUTTON), a check box
// (BS_CHECKBOX, BS_AUTOCHECKBOX) or a radio button (BS_RADIOBUTTON, BS_AUTORADIOBUTTON) is
// pressed while the stylus is down on it and normal when the stylus slides off; a release over
// it clicks it: an automatic check box toggles, an automatic radio button is checked and the
// others of its group cleared, and the parent receives WM_COMMAND with BN_CLICKED. Space clicks
// the focused push button, check box or radio button the same way. An
// owner-drawn button (BS_OWNERDRAW) asks its parent to draw it with WM_DRAWITEM. A group box
// (BS_GROUPBOX) is a frame with a caption and takes no input.
#include "user/controls/button.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "user/controls/control_base.h"
#include "user/dialogs/dialog_order.h"
#include "user/messaging.h"

namespace ce::user {

namespace {

struct ButtonState final : ControlBase {
  bool tracking = false;  // the stylus went down on the button and is still down
  bool over = false;      // ... and is over it now
  bool checked = false;
};

DWORD Kind(const Window& w) { return w.style & 0x0F; }

bool IsCheckBox(DWORD kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX; }
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsPush(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
// The kinds that take the focus when tapped.
bool Focusable(DWORD kind) {
  return IsPush(kind) || IsCheckBox(kind) || IsRadio(kind) || kind == BS_OWNERDRAW;
}

bool Pressed(const ButtonState& s) { return s.tracking && s.over; }

constexpr int kBox = 13;       // the check box's square
constexpr int kTextGap = 5;    // from the box or circle to the text

constexpr std::array<std::string_view, 7> kCheckMark = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

// A radio button's circle: '#' its rim, '.' inside, 'o' the dot of a checked one.
constexpr std::array<std::string_view, 12> kRadio = {
    "    ####    ", "  ##....##  ", " #........# ", " #..oooo..# ",
    "#..oooooo..#", "#..oooooo..#", "#..oooooo..#", "#..oooooo..#",
    " #..oooo..# ", " #........# ", "  ##....##  ", "    ####    ",
};

void DrawOwnerDrawn(Window& w, ButtonState& s, HDC hdc, UINT action) {
  if (w.parent == nullptr) return;
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(w.id);
  item.itemAction = action;
  item.itemState = (Pressed(s) ? ODS_SELECTED : 0) | (w.Usable() ? 0 : ODS_DISABLED);
  item.hwndItem = w.handle;
  item.hDC = hdc;
  item.rcItem = w.ClientRect();
  Send(*w.parent, WM_DRAWITEM, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(&item));
}

// A push button: its text centred in a frame, inverted while pressed; a default button has a
// double frame.
void DrawPush(Window& w, ButtonState& s, HDC hdc) {
  RECT r = w.ClientRect();
  bool pressed = Pressed(s);
  FillBox(hdc, r, pressed ? kInk : kPaper);
  FrameBox(hdc, r, kInk);
  if (Kind(w) == BS_DEFPUSHBUTTON)
    FrameBox(hdc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kInk);
  DrawControlText(hdc, s.font, w.text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                  pressed ? kPaper : InkOf(w));
  if (HasFocus(w) && !pressed)
    DrawFocusFrame(hdc, RECT{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
}

// A check box or radio button: the mark on the left, centred on the height, the text after it
// on one line, the focus frame round the text.
void DrawCheck(Window& w, ButtonState& s, HDC hdc) {
  RECT r = w.ClientRect();
  FillBox(hdc, r, kPaper);
  COLORREF ink = InkOf(w);
  COLORREF inside = Pressed(s) ? kPressed : kPaper;
  int markWidth;
  if (IsRadio(Kind(w))) {
    markWidth = static_cast<int>(kRadio[0].size());
    int top = (r.bottom - static_cast<int>(kRadio.size())) / 2;
    DrawMark(hdc, 0, top, kRadio, '#', ink);
    DrawMark(hdc, 0, top, kRadio, '.', inside);
    DrawMark(hdc, 0, top, kRadio, 'o', s.checked ? ink : inside);
  } else {
    markWidth = kBox;
    int top = (r.bottom - kBox) / 2;
    RECT box{0, top, kBox, top + kBox};
    FillBox(hdc, box, inside);
    FrameBox(hdc, box, ink);
    if (s.checked) DrawMark(hdc, 3, top + 3, kCheckMark, '#', ink);
  }
  int left = markWidth + kTextGap;
  DrawControlText(hdc, s.font, w.text, RECT{left, 0, r.right, r.bottom},
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE, ink);
  if (HasFocus(w)) {
    int height = s.font.Height();
    int top = (r.bottom - height) / 2;
    int width = s.font.Measure(w.text);
    DrawFocusFrame(hdc, RECT{left - 2, std::max(0, top - 1), std::min(r.right, left + width + 2),
                             std::min(r.bottom, top + height + 1)});
  }
}

// A frame round the box with the caption set into its top edge.
void DrawGroupBox(Window& w, ButtonState& s, HDC hdc) {
  RECT r = w.ClientRect();
  FillBox(hdc, r, kPaper);
  COLORREF ink = InkOf(w);
  int height = s.font.Height();
  FrameBox(hdc, RECT{r.left, r.top + height / 2, r.right, r.bottom}, ink);
  if (w.text.empty()) return;
  constexpr int kCaptionLeft = 6;
  int width = s.font.Measure(w.text);
  FillBox(hdc, RECT{kCaptionLeft, 0, kCaptionLeft + width + 4, height}, kPaper);
  DrawControlText(hdc, s.font, w.text, RECT{kCaptionLeft + 2, 0, r.right - 2, height},
                  DT_LEFT | DT_TOP | DT_SINGLELINE, ink);
}

void Draw(Window& w, ButtonState& s, HDC hdc, UINT action) {
  DWORD kind = Kind(w);
  if (kind == BS_OWNERDRAW) {
    DrawOwnerDrawn(w, s, hdc, action);
  } else if (IsPush(kind)) {
    DrawPush(w, s, hdc);
  } else if (IsCheckBox(kind) || IsRadio(kind)) {
    DrawCheck(w, s, hdc);
  } else if (kind == BS_GROUPBOX) {
    DrawGroupBox(w, s, hdc);
  }
}

// Draws the button at once, as the platform does when its pressed state changes.
void Redraw(Window& w, ButtonState& s, UINT action) {
  if (!w.Shown()) return;
  HDC hdc = GetDC(w.handle);
  Draw(w, s, hdc, action);
  ReleaseDC(w.handle, hdc);
}

void SetCheck(Window& w, ButtonState& s, bool checked) {
  DWORD kind = Kind(w);
  if (!IsCheckBox(kind) && !IsRadio(kind)) return;
  // A checked radio button is its group's tab stop.
  if (IsRadio(kind)) w.style = checked ? (w.style | WS_TABSTOP) : (w.style & ~WS_TABSTOP);
  if (s.checked == checked) return;
  s.checked = checked;
  InvalidateRect(w.handle, nullptr, FALSE);
}

// An automatic radio button clears the other radio buttons of its group when it is clicked.
void ClearGroup(Window& w) {
  for (Window* other : GroupOf(w)) {
    if (other == &w || other->cls == nullptr || other->cls->proc != ButtonProc) continue;
    if (IsRadio(Kind(*other)))
      SendMessageW(other->handle, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void Click(Window& w, ButtonState& s) {
  DWORD kind = Kind(w);
  if (kind == BS_AUTOCHECKBOX) SetCheck(w, s, !s.checked);
  if (kind == BS_AUTORADIOBUTTON) {
    SetCheck(w, s, true);
    ClearGroup(w);
  }
  // The parent's command may destroy the button: nothing of it is used afterwards.
  NotifyParent(w, BN_CLICKED);
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = User().windows.Find(hwnd);
  if (w == nullptr) return 0;
  ButtonState& s = StateOf<ButtonState>(*w);
  LRESULT result = 0;
  if (HandleFontMessage(*w, s, message, wParam, lParam, result)) return result;
  bool takesStylus = Kind(*w) != BS_GROUPBOX;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Draw(*w, s, hdc, ODA_DRAWENTIRE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      if (!takesStylus) return 0;
      if (Focusable(Kind(*w))) SetFocus(hwnd);
      if (User().windows.Find(hwnd) == nullptr) return 0;
      s.tracking = true;
      s.over = true;
      Redraw(*w, s, ODA_SELECT);
      return 0;
    case WM_MOUSEMOVE:
      // Every move over the button while it is held draws it pressed again, as the platform
      // does; a move off it draws it normal once.
      if (s.tracking) {
        const bool over = Inside(w->ClientRect(), PointOf(lParam));
        if (over || s.over) {
          s.over = over;
          Redraw(*w, s, ODA_SELECT);
        }
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!s.tracking) return 0;
      bool clicked = Inside(w->ClientRect(), PointOf(lParam));
      bool wasPressed = s.over;
      s.tracking = false;
      s.over = false;
      if (wasPressed) Redraw(*w, s, ODA_SELECT);
      if (clicked) Click(*w, s);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && Focusable(Kind(*w)) && w->Usable() && !s.tracking) Click(*w, s);
      return 0;
    case BM_GETCHECK:
      return s.checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      SetCheck(*w, s, wParam != BST_UNCHECKED);
      return 0;
    case WM_SETTEXT:
      DefWindowProcW(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The parent draws an owner-drawn button's change of focus at once.
      if (Kind(*w) == BS_OWNERDRAW) {
        Redraw(*w, s, ODA_FOCUS);
        return 0;
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace ce::user
