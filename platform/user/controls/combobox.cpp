// The drop-down list combo box: a field showing the selected item, with an arrow. A tap on it
// opens the list of items below the field (above it when the screen has no room below), and
// the combo box follows the stylus there in a loop of its own, as the platform's lists do: a
// tap on an item (or a drag from the field onto one and a release) chooses it and closes the
// list, a tap anywhere else closes it and does nothing more, Enter chooses the highlighted
// item and Escape closes the list. Timers and painting go on meanwhile. A choice that changes
// the selection tells the parent CBN_SELCHANGE, after CBN_CLOSEUP. The keys move the selection
// of the focused field, and the highlight of the open list: the arrows (up and left back) an
// item, Page Up and Page Down a list's height, Home and End to the ends; a change of the field's
// selection tells CBN_SELCHANGE at once.
#include "user/controls/combobox.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"
#include "user/controls/control_base.h"
#include "user/messaging.h"

namespace ce::user {

namespace {

constexpr int kArrowWidth = 14;    // the arrow's part of the field, its dividing line included
constexpr int kScrollWidth = 11;   // the list's scroll bar, when its items do not all fit
constexpr int kScreenTop = 26;     // below the navigation bar

constexpr std::array<std::string_view, 4> kArrow = {"#######", " ##### ", "  ###  ", "   #   "};
constexpr std::array<std::string_view, 4> kArrowUp = {"   #   ", "  ###  ", " ##### ", "#######"};

struct ComboState final : ControlBase {
  std::vector<std::wstring> items;
  int selection = -1;
  int droppedHeight = 0;  // the field and its list together, as the control was made
  bool resizing = false;
  HWND list = nullptr;  // while the list is open
};

struct ListState final : ControlBase {
  HWND combo = nullptr;
  int hot = -1;   // the highlighted item
  int top = 0;    // the first item in view
  int rows = 1;   // the items in view
};

int FieldHeight(const text::Font& font) { return font.Height() + 7; }
int ItemHeight(const text::Font& font) { return font.Height() + 3; }

ComboState* ComboOf(HWND hwnd) {
  Window* w = User().windows.Find(hwnd);
  return w != nullptr ? dynamic_cast<ComboState*>(w->control.get()) : nullptr;
}

// The item a key moves to from `from` (-1 for none) in `count` items, `page` to a page;
// nothing for a key that is not one of the list's.
std::optional<int> KeyTarget(WPARAM key, int from, int count, int page) {
  int last = count - 1;
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      return std::max(0, from - 1);
    case VK_DOWN:
    case VK_RIGHT:
      return std::min(last, from + 1);
    case VK_PRIOR:
      return std::max(0, from - page);
    case VK_NEXT:
      return std::min(last, from < 0 ? page - 1 : from + page);
    case VK_HOME:
      return 0;
    case VK_END:
      return last;
  }
  return std::nullopt;
}

// ---- The field ----

void PaintField(Window& w, ComboState& s, HDC hdc) {
  RECT r = w.ClientRect();
  COLORREF ink = InkOf(w);
  FillBox(hdc, r, kPaper);
  FrameBox(hdc, r, ink);
  int divider = r.right - kArrowWidth;
  bool open = s.list != nullptr;
  RECT arrow{divider, 1, r.right - 1, r.bottom - 1};
  FillBox(hdc, arrow, open ? kInk : kPaper);
  FillBox(hdc, RECT{divider, 0, divider + 1, r.bottom}, ink);
  int ax = divider + 1 + (kArrowWidth - 1 - static_cast<int>(kArrow[0].size())) / 2;
  int ay = (r.bottom - static_cast<int>(kArrow.size())) / 2;
  DrawMark(hdc, ax, ay, kArrow, '#', open ? kPaper : ink);

  RECT text{2, 2, divider - 1, r.bottom - 2};
  bool highlight = HasFocus(w) && !open && w.Usable();
  if (highlight) FillBox(hdc, text, kSelection);
  if (s.selection >= 0)
    DrawControlText(hdc, s.font, s.items[static_cast<size_t>(s.selection)],
                    RECT{text.left + 2, text.top, text.right - 1, text.bottom},
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                    highlight ? kPaper : ink);
}

void SetSelection(Window& w, ComboState& s, int index) {
  s.selection = index;
  // The window text of a drop-down list is its selected item.
  w.text = index >= 0 ? s.items[static_cast<size_t>(index)] : std::wstring();
  InvalidateRect(w.handle, nullptr, FALSE);
}

// The template gives the height of the field and its list together; the window keeps the
// field's height and the list the rest.
void KeepFieldHeight(Window& w, ComboState& s) {
  int field = FieldHeight(s.font);
  if (s.resizing || w.Height() == field) return;
  s.droppedHeight = w.Height();
  s.resizing = true;
  MoveWindow(w.handle, w.rect.left, w.rect.top, w.Width(), field, FALSE);
  s.resizing = false;
}

// ---- The list ----

ListState* ListOf(HWND hwnd) {
  Window* w = User().windows.Find(hwnd);
  return w != nullptr ? dynamic_cast<ListState*>(w->control.get()) : nullptr;
}

bool Scrolls(const ListState& l, const ComboState& s) {
  return static_cast<int>(s.items.size()) > l.rows;
}

int ItemAt(const Window& list, const ListState& l, const ComboState& s, POINT p) {
  if (p.x < 1 || p.x >= list.Width() - 1 - (Scrolls(l, s) ? kScrollWidth : 0)) return -1;
  if (p.y < 1 || p.y >= list.Height() - 1) return -1;
  int index = l.top + (p.y - 1) / ItemHeight(l.font);
  return index < static_cast<int>(s.items.size()) ? index : -1;
}

void ScrollTo(ListState& l, const ComboState& s, int top) {
  int count = static_cast<int>(s.items.size());
  l.top = std::clamp(top, 0, std::max(0, count - l.rows));
}

void ShowItem(ListState& l, const ComboState& s, int index) {
  if (index < 0) return;
  if (index < l.top) ScrollTo(l, s, index);
  if (index >= l.top + l.rows) ScrollTo(l, s, index - l.rows + 1);
}

void PaintList(Window& w, ListState& l, HDC hdc) {
  RECT r = w.ClientRect();
  FillBox(hdc, r, kPaper);
  FrameBox(hdc, r, kInk);
  ComboState* s = ComboOf(l.combo);
  if (s == nullptr) return;
  bool scrolls = Scrolls(l, *s);
  int right = r.right - 1 - (scrolls ? kScrollWidth : 0);
  int height = ItemHeight(l.font);
  for (int row = 0; row < l.rows; ++row) {
    int index = l.top + row;
    if (index >= static_cast<int>(s->items.size())) break;
    RECT item{1, 1 + row * height, right, 1 + (row + 1) * height};
    bool hot = index == l.hot;
    if (hot) FillBox(hdc, item, kSelection);
    DrawControlText(hdc, l.font, s->items[static_cast<size_t>(index)],
                    RECT{item.left + 3, item.top, item.right - 1, item.bottom},
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, hot ? kPaper : kInk);
  }
  if (!scrolls) return;
  // The scroll bar: an arrow at each end and the thumb in the track between them.
  int left = right;
  FillBox(hdc, RECT{left, 1, left + 1, r.bottom - 1}, kInk);
  int cell = kScrollWidth;
  FillBox(hdc, RECT{left, cell, r.right - 1, cell + 1}, kInk);
  FillBox(hdc, RECT{left, r.bottom - 1 - cell, r.right - 1, r.bottom - cell}, kInk);
  DrawMark(hdc, left + 2, (cell - 4) / 2 + 1, kArrowUp, '#', kInk);
  DrawMark(hdc, left + 2, r.bottom - 1 - cell + (cell - 4) / 2 + 1, kArrow, '#', kInk);
  int trackTop = cell + 1, trackBottom = r.bottom - 1 - cell;
  int count = static_cast<int>(s->items.size());
  int track = std::max(0, trackBottom - trackTop);
  int thumb = std::max(6, track * l.rows / count);
  int travel = std::max(0, track - thumb);
  int span = std::max(1, count - l.rows);
  int at = trackTop + travel * l.top / span;
  FillBox(hdc, RECT{left + 2, at + 1, r.right - 3, at + thumb - 1}, kPressed);
  FrameBox(hdc, RECT{left + 2, at + 1, r.right - 3, at + thumb - 1}, kInk);
}

// Where the list goes on the screen: below the field, or above it when there is no room
// below, as many items high as fit the combo box's dropped height and the screen.
RECT ListPlace(const Window& combo, const ComboState& s, int& rows) {
  POINT o = combo.ScreenOrigin();
  int item = ItemHeight(s.font);
  int count = std::max(1, static_cast<int>(s.items.size()));
  int wanted = std::max(1, (s.droppedHeight - combo.Height() - 2) / item);
  rows = std::min(count, wanted);
  int below = kScreenHeight - (o.y + combo.Height());
  int above = o.y - kScreenTop;
  auto fits = [&](int room) { return std::max(1, std::min(rows, (room - 2) / item)); };
  int height = rows * item + 2;
  // The list's frame lies over the field's edge, so that one line parts them.
  if (height <= below + 1 || below >= above) {
    rows = fits(below + 1);
    int top = o.y + combo.Height() - 1;
    return RECT{o.x, top, o.x + combo.Width(), top + rows * item + 2};
  }
  rows = fits(above + 1);
  int bottom = o.y + 1;
  return RECT{o.x, bottom - (rows * item + 2), o.x + combo.Width(), bottom};
}

HWND OpenList(Window& combo, ComboState& s) {
  int rows = 1;
  RECT place = ListPlace(combo, s, rows);
  HWND owner = combo.TopLevel()->handle;
  HWND list = CreateWindowExW(0, kComboListClass, L"", WS_POPUP, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, owner, nullptr,
                              combo.instance, nullptr);
  Window* w = User().windows.Find(list);
  if (w == nullptr) return nullptr;
  ListState& l = StateOf<ListState>(*w);
  l.combo = combo.handle;
  l.font = s.font;
  l.rows = rows;
  l.hot = s.selection;
  ShowItem(l, s, l.hot);
  // Above every window, and never the active one: the list's window stays active.
  w->topmost = true;
  User().windows.BringToTop(*w);
  ShowWindow(list, SW_SHOW);
  return list;
}

void SetHot(HWND list, int index) {
  ListState* l = ListOf(list);
  if (l == nullptr || index == l->hot) return;
  l->hot = index;
  InvalidateRect(list, nullptr, FALSE);
}

// A press or drag on the list's scroll bar; true when the point lies on it.
bool ScrollBarAt(Window& list, ListState& l, const ComboState& s, POINT p, bool press) {
  if (!Scrolls(l, s) || p.x < list.Width() - 1 - kScrollWidth) return false;
  if (!press) return true;
  int before = l.top;
  if (p.y < kScrollWidth) {
    ScrollTo(l, s, l.top - 1);
  } else if (p.y >= list.Height() - 1 - kScrollWidth) {
    ScrollTo(l, s, l.top + 1);
  } else {
    ScrollTo(l, s, p.y < list.Height() / 2 ? l.top - l.rows : l.top + l.rows);
  }
  if (l.top != before) InvalidateRect(list.handle, nullptr, FALSE);
  return true;
}

// Follows the stylus and the keys while the list is open; the item chosen, -1 for none.
int TrackList(HWND combo, HWND list, bool& quit, int& quitCode) {
  WindowManager& windows = User().windows;
  MSG msg;
  for (;;) {
    if (windows.Find(combo) == nullptr || windows.Find(list) == nullptr) return -1;
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      return -1;
    }
    Window* l = windows.Find(list);
    ListState* ls = ListOf(list);
    ComboState* cs = ComboOf(combo);
    if (l == nullptr || ls == nullptr || cs == nullptr) return -1;
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) return -1;
      if (msg.wParam == VK_RETURN) return ls->hot;
      int count = static_cast<int>(cs->items.size());
      if (auto to = KeyTarget(msg.wParam, ls->hot, count, ls->rows); to && count > 0) {
        ShowItem(*ls, *cs, *to);
        InvalidateRect(list, nullptr, FALSE);
        SetHot(list, *to);
      }
      continue;
    }
    bool stylus = msg.message == WM_LBUTTONDOWN || msg.message == WM_MOUSEMOVE ||
                  msg.message == WM_LBUTTONUP;
    if (!stylus) {
      DispatchMessageW(&msg);
      continue;
    }
    Window* target = windows.Find(msg.hwnd);
    POINT p = PointOf(msg.lParam);
    if (target != nullptr) {
      POINT from = target->ScreenOrigin(), to = l->ScreenOrigin();
      p = POINT{p.x + from.x - to.x, p.y + from.y - to.y};
    }
    bool inList = Inside(l->ClientRect(), p);
    if (msg.message == WM_LBUTTONDOWN) {
      if (!inList) return -1;  // a tap elsewhere only closes the list
      if (ScrollBarAt(*l, *ls, *cs, p, true)) continue;
    }
    // A release off the items (the end of the tap that opened the list) leaves it open.
    if (!inList || ScrollBarAt(*l, *ls, *cs, p, false)) continue;
    int item = ItemAt(*l, *ls, *cs, p);
    if (item >= 0) SetHot(list, item);
    if (msg.message == WM_LBUTTONUP && item >= 0) return item;
  }
}

void DropDown(Window& combo, ComboState& s) {
  HWND hwnd = combo.handle;
  NotifyParent(combo, CBN_DROPDOWN);
  Window* w = User().windows.Find(hwnd);
  if (w == nullptr || ComboOf(hwnd) != &s) return;
  HWND list = OpenList(*w, s);
  if (list == nullptr) return;
  s.list = list;
  InvalidateRect(hwnd, nullptr, FALSE);

  bool quit = false;
  int quitCode = 0;
  int chosen = TrackList(hwnd, list, quit, quitCode);

  DestroyWindow(list);
  if (quit) PostQuitMessage(quitCode);
  ComboState* still = ComboOf(hwnd);
  if (still == nullptr) return;
  still->list = nullptr;
  InvalidateRect(hwnd, nullptr, FALSE);
  Window* again = User().windows.Find(hwnd);
  NotifyParent(*again, CBN_CLOSEUP);
  again = User().windows.Find(hwnd);
  still = ComboOf(hwnd);
  if (again == nullptr || still == nullptr || chosen < 0 || chosen == still->selection) return;
  if (chosen >= static_cast<int>(still->items.size())) return;
  SetSelection(*again, *still, chosen);
  NotifyParent(*again, CBN_SELCHANGE);
}

// A key on the closed field; false for a key that is not one of the list's.
bool Key(Window& w, ComboState& s, WPARAM key) {
  int rows = 1;
  ListPlace(w, s, rows);
  int count = static_cast<int>(s.items.size());
  std::optional<int> to = KeyTarget(key, s.selection, count, rows);
  if (!to) return false;
  if (count == 0 || *to == s.selection || !w.Usable()) return true;
  SetSelection(w, s, *to);
  NotifyParent(w, CBN_SELCHANGE);
  return true;
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = User().windows.Find(hwnd);
  if (w == nullptr) return 0;
  ComboState& s = StateOf<ComboState>(*w);
  LRESULT result = 0;
  if (HandleFontMessage(*w, s, message, wParam, lParam, result)) {
    if (message == WM_SETFONT) KeepFieldHeight(*w, s);
    return result;
  }
  auto count = static_cast<int>(s.items.size());
  switch (message) {
    case WM_CREATE:
      w->text.clear();
      KeepFieldHeight(*w, s);
      return 0;
    case WM_SIZE:
      KeepFieldHeight(*w, s);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      PaintField(*w, s, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      if (User().windows.Find(hwnd) == nullptr || s.list != nullptr) return 0;
      DropDown(*w, s);
      return 0;
    case WM_KEYDOWN:
      if (s.list == nullptr && Key(*w, s, wParam)) return 0;
      break;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETTEXT:
      return CB_ERR;  // a drop-down list's text is its selection
    case CB_ADDSTRING:
      if (lParam == 0) return CB_ERR;
      s.items.emplace_back(reinterpret_cast<LPCWSTR>(lParam));
      return count;
    case CB_RESETCONTENT:
      s.items.clear();
      SetSelection(*w, s, -1);
      return CB_OKAY;
    case CB_SETCURSEL:
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= count) {
        SetSelection(*w, s, -1);
        return CB_ERR;
      }
      SetSelection(*w, s, static_cast<int>(wParam));
      return s.selection;
    case CB_GETCURSEL:
      return s.selection;
    case CB_GETCOUNT:
      return count;
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= count) return CB_ERR;
      const std::wstring& item = s.items[wParam];
      if (message == CB_GETLBTEXT) {
        if (lParam == 0) return CB_ERR;
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        item.copy(buffer, item.size());
        buffer[item.size()] = L'\0';
      }
      return static_cast<LRESULT>(item.size());
    }
    case CB_GETDROPPEDSTATE:
      return s.list != nullptr ? TRUE : FALSE;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = User().windows.Find(hwnd);
  ListState* l = w != nullptr ? dynamic_cast<ListState*>(w->control.get()) : nullptr;
  if (l == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      PaintList(*w, *l, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND OpenComboList(HWND combo) {
  ComboState* s = ComboOf(combo);
  return s != nullptr ? s->list : nullptr;
}

std::optional<RECT> ComboListItem(HWND combo, int index) {
  ComboState* s = ComboOf(combo);
  Window* list = s != nullptr ? User().windows.Find(s->list) : nullptr;
  ListState* l = s != nullptr ? ListOf(s->list) : nullptr;
  if (list == nullptr || l == nullptr || index < l->top || index >= l->top + l->rows ||
      index >= static_cast<int>(s->items.size()))
    return std::nullopt;
  POINT o = list->ScreenOrigin();
  int height = ItemHeight(l->font);
  int top = o.y + 1 + (index - l->top) * height;
  int right = o.x + list->Width() - 1 - (Scrolls(*l, *s) ? kScrollWidth : 0);
  return RECT{o.x + 1, top, right, top + height};
}

}  // namespace ce::user
