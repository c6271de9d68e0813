// The trackbar: a horizontal channel with a thumb pointing down at a row of ticks below it.
// Dragging the thumb reports every new position to the parent as WM_HSCROLL with TB_THUMBTRACK,
// and the release with TB_THUMBPOSITION and TB_ENDTRACK; holding the stylus beside the thumb
// pages towards it (TB_PAGEUP to the left, TB_PAGEDOWN to the right), again and again while
// held, and the release ends with TB_ENDTRACK. The keys move the focused trackbar: an arrow a
// line (left and up towards the minimum, TB_LINEUP; right and down TB_LINEDOWN), Page Up and
// Page Down a page (TB_PAGEUP, TB_PAGEDOWN), Home and End to the ends (TB_TOP, TB_BOTTOM), each
// followed by TB_ENDTRACK, as the key's release would end it. lParam of WM_HSCROLL is the
// trackbar.
#include "user/controls/trackbar.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "user/controls/control_base.h"
#include "user/messaging.h"

namespace ce::user {

namespace {

constexpr int kThumbWidth = 11;
constexpr int kThumbHeight = 18;
constexpr int kThumbTop = 3;
constexpr int kSideMargin = 4;    // from the control's edge to the thumb at an end
constexpr int kChannelTop = kThumbTop + 5;
constexpr int kChannelHeight = 5;
constexpr int kTickTop = kThumbTop + kThumbHeight + 2;
constexpr int kTickLength = 4;

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatDelay = 400;  // before the first repeat of a page
constexpr UINT kRepeatPeriod = 100;

// The thumb: '#' its outline, '.' its face.
constexpr std::array<std::string_view, kThumbHeight> kThumb = {
    "###########", "#.........#", "#.........#", "#.........#", "#.........#",
    "#.........#", "#.........#", "#.........#", "#.........#", "#.........#",
    "#.........#", "#.........#", "#.........#", " #.......# ", "  #.....#  ",
    "   #...#   ", "    #.#    ", "     #     ",
};

enum class Drag { None, Thumb, Page };

struct TrackbarState final : ControlBase {
  int min = 0;
  int max = 100;
  int pos = 0;
  int frequency = 1;
  int pageSize = 20;
  Drag drag = Drag::None;
  int grab = 0;  // the stylus's distance from the thumb's centre when the thumb was taken
  POINT stylus{0, 0};
};

// The thumb's centre runs from `First` to `Last`.
int First() { return kSideMargin + kThumbWidth / 2; }
int Last(const Window& w) { return std::max(First(), w.Width() - 1 - kSideMargin - kThumbWidth / 2); }

int MulDivRound(int a, int b, int c) {
  if (c == 0) return 0;
  long long n = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>(n >= 0 ? (n + half) / c : (n - half) / c);
}

int CentreOf(const Window& w, const TrackbarState& s, int pos) {
  if (s.max <= s.min) return First();
  return First() + MulDivRound(pos - s.min, Last(w) - First(), s.max - s.min);
}

int PositionAt(const Window& w, const TrackbarState& s, int x) {
  int span = Last(w) - First();
  if (span <= 0 || s.max <= s.min) return s.min;
  return std::clamp(s.min + MulDivRound(x - First(), s.max - s.min, span), s.min, s.max);
}

RECT ThumbRect(const Window& w, const TrackbarState& s) {
  int left = CentreOf(w, s, s.pos) - kThumbWidth / 2;
  return RECT{left, kThumbTop, left + kThumbWidth, kThumbTop + kThumbHeight};
}

bool AutoTicks(const Window& w) { return (w.style & TBS_AUTOTICKS) != 0; }
bool NoTicks(const Window& w) { return (w.style & TBS_NOTICKS) != 0; }

// The positions that have a tick: both ends, and with TBS_AUTOTICKS every step of the
// frequency in between.
std::vector<int> Ticks(const Window& w, const TrackbarState& s) {
  std::vector<int> ticks;
  if (NoTicks(w)) return ticks;
  ticks.push_back(s.min);
  if (AutoTicks(w) && s.frequency > 0)
    for (int p = s.min + s.frequency; p < s.max; p += s.frequency) ticks.push_back(p);
  if (s.max > s.min) ticks.push_back(s.max);
  return ticks;
}

void Paint(Window& w, TrackbarState& s, HDC hdc) {
  RECT r = w.ClientRect();
  FillBox(hdc, r, kPaper);
  COLORREF ink = InkOf(w);
  RECT channel{First() - 2, kChannelTop, Last(w) + 3, kChannelTop + kChannelHeight};
  FrameBox(hdc, channel, ink);
  for (int p : Ticks(w, s)) {
    int x = CentreOf(w, s, p);
    FillBox(hdc, RECT{x, kTickTop, x + 1, kTickTop + kTickLength}, ink);
  }
  RECT thumb = ThumbRect(w, s);
  DrawMark(hdc, thumb.left, thumb.top, kThumb, '.', s.drag == Drag::Thumb ? kPressed : kPaper);
  DrawMark(hdc, thumb.left, thumb.top, kThumb, '#', ink);
  if (HasFocus(w)) DrawFocusFrame(hdc, r);
}

void Report(Window& w, WORD code, int pos) {
  if (w.parent == nullptr) return;
  Send(*w.parent, WM_HSCROLL, MAKELONG(code, static_cast<WORD>(pos)),
       reinterpret_cast<LPARAM>(w.handle));
}

// Moves the thumb; true when the position changed.
bool SetPosition(Window& w, TrackbarState& s, int pos, bool redraw) {
  pos = std::clamp(pos, s.min, std::max(s.min, s.max));
  if (pos == s.pos) return false;
  s.pos = pos;
  if (redraw) InvalidateRect(w.handle, nullptr, FALSE);
  return true;
}

void SetRange(Window& w, TrackbarState& s, int min, int max, bool redraw) {
  s.min = min;
  s.max = max;
  // The page is a fifth of the range until the program sets one.
  s.pageSize = std::max(1, (max - min) / 5);
  SetPosition(w, s, s.pos, false);
  if (redraw) InvalidateRect(w.handle, nullptr, FALSE);
}

// One page towards the stylus, unless the thumb has reached it.
void PageTowardsStylus(Window& w, TrackbarState& s) {
  int target = PositionAt(w, s, s.stylus.x);
  if (Inside(ThumbRect(w, s), s.stylus) || target == s.pos) return;
  bool left = target < s.pos;
  int next = left ? std::max(target, s.pos - s.pageSize) : std::min(target, s.pos + s.pageSize);
  if (SetPosition(w, s, next, true)) Report(w, left ? TB_PAGEUP : TB_PAGEDOWN, s.pos);
}

void Press(Window& w, TrackbarState& s, POINT p) {
  SetFocus(w.handle);
  if (User().windows.Find(w.handle) == nullptr) return;
  s.stylus = p;
  RECT thumb = ThumbRect(w, s);
  if (Inside(thumb, p)) {
    s.drag = Drag::Thumb;
    s.grab = p.x - CentreOf(w, s, s.pos);
    InvalidateRect(w.handle, nullptr, FALSE);
    return;
  }
  s.drag = Drag::Page;
  SetTimer(w.handle, kRepeatTimer, kRepeatDelay, nullptr);
  PageTowardsStylus(w, s);
}

void Move(Window& w, TrackbarState& s, POINT p) {
  s.stylus = p;
  if (s.drag != Drag::Thumb) return;
  if (SetPosition(w, s, PositionAt(w, s, p.x - s.grab), true)) Report(w, TB_THUMBTRACK, s.pos);
}

void Release(Window& w, TrackbarState& s) {
  Drag was = s.drag;
  if (was == Drag::None) return;
  s.drag = Drag::None;
  KillTimer(w.handle, kRepeatTimer);
  InvalidateRect(w.handle, nullptr, FALSE);
  HWND hwnd = w.handle;
  if (was == Drag::Thumb) Report(w, TB_THUMBPOSITION, s.pos);
  if (Window* still = User().windows.Find(hwnd)) Report(*still, TB_ENDTRACK, s.pos);
}

// A key's move: false for a key that is not one of the trackbar's.
bool Key(Window& w, TrackbarState& s, WPARAM key) {
  WORD code;
  int target;
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      code = TB_LINEUP;
      target = s.pos - 1;
      break;
    case VK_RIGHT:
    case VK_DOWN:
      code = TB_LINEDOWN;
      target = s.pos + 1;
      break;
    case VK_PRIOR:
      code = TB_PAGEUP;
      target = s.pos - s.pageSize;
      break;
    case VK_NEXT:
      code = TB_PAGEDOWN;
      target = s.pos + s.pageSize;
      break;
    case VK_HOME:
      code = TB_TOP;
      target = s.min;
      break;
    case VK_END:
      code = TB_BOTTOM;
      target = s.max;
      break;
    default:
      return false;
  }
  // While the stylus holds the thumb, it alone moves it.
  if (s.drag != Drag::None || !w.Usable()) return true;
  HWND hwnd = w.handle;
  if (SetPosition(w, s, target, true)) Report(w, code, s.pos);
  if (Window* still = User().windows.Find(hwnd)) Report(*still, TB_ENDTRACK, s.pos);
  return true;
}

}  // namespace

LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = User().windows.Find(hwnd);
  if (w == nullptr) return 0;
  TrackbarState& s = StateOf<TrackbarState>(*w);
  LRESULT result = 0;
  if (HandleFontMessage(*w, s, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(*w, s, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      Press(*w, s, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (s.drag != Drag::None) Move(*w, s, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      Release(*w, s);
      return 0;
    case WM_KEYDOWN:
      if (Key(*w, s, wParam)) return 0;
      break;
    case WM_TIMER:
      if (wParam == kRepeatTimer && s.drag == Drag::Page) {
        SetTimer(hwnd, kRepeatTimer, kRepeatPeriod, nullptr);
        PageTowardsStylus(*w, s);
      }
      return 0;
    case WM_CANCELMODE:
      s.drag = Drag::None;
      KillTimer(hwnd, kRepeatTimer);
      return 0;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case TBM_GETPOS:
      return s.pos;
    case TBM_GETRANGEMIN:
      return s.min;
    case TBM_GETRANGEMAX:
      return s.max;
    case TBM_SETPOS:
      SetPosition(*w, s, static_cast<int>(lParam), wParam != 0);
      return 0;
    case TBM_SETRANGE:
      SetRange(*w, s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
               wParam != 0);
      return 0;
    case TBM_SETRANGEMIN:
      SetRange(*w, s, static_cast<int>(lParam), s.max, wParam != 0);
      return 0;
    case TBM_SETRANGEMAX:
      SetRange(*w, s, s.min, static_cast<int>(lParam), wParam != 0);
      return 0;
    case TBM_GETNUMTICS:
      return static_cast<LRESULT>(Ticks(*w, s).size());
    case TBM_SETTICFREQ:
      if (AutoTicks(*w)) {
        s.frequency = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case TBM_SETPAGESIZE: {
      int previous = s.pageSize;
      s.pageSize = static_cast<int>(lParam);
      return previous;
    }
    case TBM_GETPAGESIZE:
      return s.pageSize;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace ce::user
