#include "user/dialogs/property_sheet.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/device.h"
#include "shell/nav_bar.h"
#include "shell/shell.h"
#include "user/controls/control_base.h"
#include "user/dialogs/dialog.h"
#include "user/dialogs/keyboard.h"
#include "user/dialogs/modal_loop.h"
#include "user/messaging.h"

namespace ce::user {

namespace {

constexpr int kTabStripHeight = 22;
constexpr int kTabPadding = 8;   // on each side of a tab's title
constexpr int kTabMinWidth = 36;

struct Page {
  PROPSHEETPAGEW record;  // the sheet's own copy, which the page's callback and WM_INITDIALOG get
  std::wstring title;
  HWND window = nullptr;
  bool refused = false;   // its callback declined it, or its template would not make a dialog
  RECT tab{0, 0, 0, 0};   // in the tab strip's coordinates
};

struct SheetState final : ControlState {
  std::vector<Page> pages;
  int current = -1;
  bool tabsAtBottom = true;
  HWND tabs = nullptr;
  bool done = false;
  INT_PTR result = 0;
  HWND savedFocus = nullptr;
};

SheetState* SheetOf(HWND hwnd) {
  Window* w = User().windows.Find(hwnd);
  return w != nullptr ? dynamic_cast<SheetState*>(w->control.get()) : nullptr;
}

// A string given as itself or as the id of a string resource of `instance`.
std::wstring TextOf(HINSTANCE instance, LPCWSTR text) {
  if (text == nullptr) return L"";
  if (!IS_INTRESOURCE(text)) return text;
  wchar_t buffer[256];
  LoadStringW(instance, static_cast<UINT>(reinterpret_cast<UINT_PTR>(text)), buffer, 256);
  return buffer;
}

const void* TemplateOf(const PROPSHEETPAGEW& page) {
  if ((page.dwFlags & PSP_DLGINDIRECT) != 0) return page.pResource;
  HRSRC found = FindResourceW(page.hInstance, page.pszTemplate, RT_DIALOG);
  return found != nullptr ? LoadResource(page.hInstance, found) : nullptr;
}

RECT PageArea(const Window& sheet, const SheetState& s) {
  RECT r = sheet.ClientRect();
  if (s.tabsAtBottom) r.bottom -= kTabStripHeight;
  else r.top += kTabStripHeight;
  return r;
}

void Notify(Page& page, HWND sheet, UINT code, LPARAM lParam) {
  PSHNOTIFY notify{};
  notify.hdr.hwndFrom = sheet;
  notify.hdr.idFrom = 0;
  notify.hdr.code = code;
  notify.lParam = lParam;
  if (page.window != nullptr && User().windows.Find(page.window) != nullptr)
    SendMessageW(page.window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

// Makes a page the first time it is shown: its callback may decline it.
bool MakePage(HWND sheet, SheetState& s, int index) {
  Page& page = s.pages[static_cast<size_t>(index)];
  if (page.window != nullptr) return true;
  if (page.refused) return false;
  if ((page.record.dwFlags & PSP_USECALLBACK) != 0 && page.record.pfnCallback != nullptr &&
      page.record.pfnCallback(nullptr, PSPCB_CREATE, &page.record) == 0) {
    page.refused = true;
    return false;
  }
  auto parsed = ReadTemplate(TemplateOf(page.record));
  Window* w = User().windows.Find(sheet);
  if (!parsed || w == nullptr) {
    page.refused = true;
    return false;
  }
  DialogSpec request;
  request.instance = page.record.hInstance;
  request.dialogTemplate = &*parsed;
  request.parent = sheet;
  request.proc = page.record.pfnDlgProc;
  request.param = reinterpret_cast<LPARAM>(&page.record);
  // A page is a child of the sheet, whatever its template says.
  request.style = (parsed->style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_DISABLED)) |
               WS_CHILD;
  request.place = PageArea(*w, s);
  HWND made = CreateDialogWindow(request);
  // The page's WM_INITDIALOG may have ended the sheet; its record is looked up again.
  SheetState* again = SheetOf(sheet);
  if (again == nullptr) return false;
  Page& after = again->pages[static_cast<size_t>(index)];
  after.window = made;
  after.refused = made == nullptr;
  return made != nullptr;
}

void SelectPage(HWND sheet, int index) {
  SheetState* s = SheetOf(sheet);
  if (s == nullptr || index < 0 || index >= static_cast<int>(s->pages.size()) || index == s->current)
    return;
  if (!MakePage(sheet, *s, index)) return;
  s = SheetOf(sheet);
  if (s == nullptr) return;
  if (s->current >= 0) {
    Page& old = s->pages[static_cast<size_t>(s->current)];
    Notify(old, sheet, PSN_KILLACTIVE, 0);
    if (Window* page = User().windows.Find(old.window)) {
      // The focus does not stay behind on a page out of view.
      if (FocusWithin(*page) != nullptr) SetFocus(sheet);
      ShowWindow(old.window, SW_HIDE);
    }
  }
  s = SheetOf(sheet);
  if (s == nullptr) return;
  s->current = index;
  Page& now = s->pages[static_cast<size_t>(index)];
  ShowWindow(now.window, SW_SHOW);
  Notify(now, sheet, PSN_SETACTIVE, 0);
  InvalidateRect(s->tabs, nullptr, FALSE);
}

// OK: the page shown gives up being active, then every page made applies its values.
// Cancel: every page made hears that the sheet is reset. Either ends the sheet.
void Close(HWND sheet, bool ok) {
  SheetState* s = SheetOf(sheet);
  if (s == nullptr || s->done) return;
  if (ok && s->current >= 0) Notify(s->pages[static_cast<size_t>(s->current)], sheet, PSN_KILLACTIVE, 0);
  for (size_t i = 0; (s = SheetOf(sheet)) != nullptr && i < s->pages.size(); ++i)
    Notify(s->pages[i], sheet, ok ? PSN_APPLY : PSN_RESET, TRUE);
  if ((s = SheetOf(sheet)) == nullptr) return;
  s->done = true;
  s->result = ok ? 1 : 0;
}

// ---- The tab strip ----

void LayoutTabs(SheetState& s, const text::Font& font) {
  int x = 0;
  for (Page& page : s.pages) {
    int width = page.refused ? 0 : std::max(kTabMinWidth, font.Measure(page.title) + 2 * kTabPadding);
    page.tab = RECT{x, 0, x + width, kTabStripHeight};
    x += width == 0 ? 0 : width - 1;  // neighbours share a side
  }
}

SheetState* SheetOfTabs(HWND tabs) {
  Window* w = User().windows.Find(tabs);
  return w != nullptr && w->parent != nullptr ? SheetOf(w->parent->handle) : nullptr;
}

// Tabs along the bottom hang from a line under the page: the chosen tab is white and open to
// the page, the others grey and a little shorter. Along the top they stand on the line.
void PaintTabs(Window& w, SheetState& s, HDC hdc) {
  text::Font font = text::Font::System();
  LayoutTabs(s, font);
  RECT r = w.ClientRect();
  FillBox(hdc, r, kPaper);
  int lineY = s.tabsAtBottom ? 0 : r.bottom - 1;
  FillBox(hdc, RECT{0, lineY, r.right, lineY + 1}, kInk);
  for (int i = 0; i < static_cast<int>(s.pages.size()); ++i) {
    const Page& page = s.pages[static_cast<size_t>(i)];
    if (page.refused) continue;
    bool chosen = i == s.current;
    RECT t = page.tab;
    if (s.tabsAtBottom) {
      t.bottom -= chosen ? 1 : 3;
    } else {
      t.top += chosen ? 1 : 3;
    }
    FillBox(hdc, t, chosen ? kPaper : RGB(216, 216, 216));
    FrameBox(hdc, t, kInk);
    // The chosen tab opens onto the page.
    if (chosen) {
      int y = s.tabsAtBottom ? t.top : t.bottom - 1;
      FillBox(hdc, RECT{t.left + 1, y, t.right - 1, y + 1}, kPaper);
    }
    DrawControlText(hdc, font, page.title, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                    kInk);
  }
}

}  // namespace

LRESULT SheetTabsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = User().windows.Find(hwnd);
  SheetState* s = SheetOfTabs(hwnd);
  if (w == nullptr || s == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      PaintTabs(*w, *s, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      POINT p = PointOf(lParam);
      for (int i = 0; i < static_cast<int>(s->pages.size()); ++i)
        if (!s->pages[static_cast<size_t>(i)].refused && Inside(s->pages[static_cast<size_t>(i)].tab, p)) {
          SelectPage(w->parent->handle, i);
          break;
        }
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT PropertySheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = User().windows.Find(hwnd);
  SheetState* s = SheetOf(hwnd);
  if (w == nullptr || s == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) Close(hwnd, LOWORD(wParam) == IDOK);
      return 0;
    case WM_CLOSE:
      Close(hwnd, false);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE)
        s->savedFocus = FocusWithin(*w);
      else
        RestoreFocus(*w, s->savedFocus);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool TurnSheetPage(HWND sheet, int step) {
  SheetState* s = SheetOf(sheet);
  if (s == nullptr) return false;
  const int count = static_cast<int>(s->pages.size());
  const int from = s->current;
  for (int k = 1; k < count; ++k) {
    int index = ((from + step * k) % count + count) % count;
    SelectPage(sheet, index);
    s = SheetOf(sheet);
    if (s == nullptr || s->current != from) break;
  }
  return true;
}

HWND OpenPropertySheet() {
  auto tops = User().windows.TopLevel();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (dynamic_cast<SheetState*>((*it)->control.get()) != nullptr && !(*it)->destroying)
      return (*it)->handle;
  return nullptr;
}

HWND SheetPage(HWND sheet, int index) {
  SheetState* s = SheetOf(sheet);
  if (s == nullptr || index < 0 || index >= static_cast<int>(s->pages.size())) return nullptr;
  return s->pages[static_cast<size_t>(index)].window;
}

int SheetCurrentPage(HWND sheet) {
  SheetState* s = SheetOf(sheet);
  return s != nullptr ? s->current : -1;
}

std::optional<RECT> SheetTab(HWND sheet, int index) {
  SheetState* s = SheetOf(sheet);
  Window* tabs = s != nullptr ? User().windows.Find(s->tabs) : nullptr;
  if (tabs == nullptr || index < 0 || index >= static_cast<int>(s->pages.size())) return std::nullopt;
  LayoutTabs(*s, text::Font::System());
  const Page& page = s->pages[static_cast<size_t>(index)];
  if (page.refused) return std::nullopt;
  POINT o = tabs->ScreenOrigin();
  return RECT{o.x + page.tab.left, o.y + page.tab.top, o.x + page.tab.right, o.y + page.tab.bottom};
}

}  // namespace ce::user

INT_PTR PropertySheetW(LPCPROPSHEETHEADERW header) {
  using namespace ce::user;
  if (header == nullptr || (header->dwFlags & PSH_PROPSHEETPAGE) == 0 || header->ppsp == nullptr ||
      header->nPages == 0)
    return -1;
  Window* parent = header->hwndParent != nullptr ? User().windows.Find(header->hwndParent) : nullptr;
  if (header->hwndParent != nullptr && parent == nullptr) return -1;
  HWND owner = parent != nullptr ? parent->TopLevel()->handle : nullptr;

  auto state = std::make_unique<SheetState>();
  // The records are read in the platform's own layout, one sizeof apart, whatever dwSize says.
  for (UINT i = 0; i < header->nPages; ++i) {
    Page page;
    page.record = header->ppsp[i];
    if ((page.record.dwFlags & PSP_USETITLE) != 0) {
      page.title = TextOf(page.record.hInstance, page.record.pszTitle);
    } else if (auto t = ReadTemplate(TemplateOf(page.record))) {
      page.title = t->title;
    }
    state->pages.push_back(std::move(page));
  }
  PFNPROPSHEETCALLBACK callback =
      (header->dwFlags & PSH_USECALLBACK) != 0 ? header->pfnCallback : nullptr;
  // The handheld's style, with the tabs along the bottom, for a program that asks for it.
  state->tabsAtBottom = callback != nullptr && callback(nullptr, PSCB_GETVERSION, 0) >= COMCTL32_VERSION;
  SheetState* s = state.get();

  std::wstring caption = TextOf(header->hInstance, header->pszCaption);
  constexpr int kTop = ce::shell::kNavBarHeight;
  HWND sheet = CreateWindowExW(0, kPropertySheetClass, caption.c_str(), WS_POPUP, 0, kTop,
                               ce::kScreenWidth, ce::kScreenHeight - kTop, owner, nullptr,
                               header->hInstance, nullptr);
  if (sheet == nullptr) return -1;
  std::shared_ptr<Window> hold = User().windows.Hold(sheet);
  hold->control = std::move(state);
  hold->doneButton = true;
  RECT client = hold->ClientRect();
  int stripTop = s->tabsAtBottom ? client.bottom - kTabStripHeight : 0;
  s->tabs = CreateWindowExW(0, kSheetTabsClass, L"", WS_CHILD | WS_VISIBLE, 0, stripTop,
                            client.right, kTabStripHeight, sheet, nullptr, header->hInstance,
                            nullptr);
  if (callback != nullptr) callback(sheet, PSCB_INITIALIZED, 0);

  // The start page, or the first that can be made.
  UINT start = header->nStartPage < header->nPages ? header->nStartPage : 0;
  for (UINT k = 0; k < header->nPages && SheetOf(sheet) != nullptr && SheetCurrentPage(sheet) < 0; ++k)
    SelectPage(sheet, static_cast<int>((start + k) % header->nPages));

  INT_PTR result = -1;
  if (SheetOf(sheet) != nullptr && SheetCurrentPage(sheet) >= 0) {
    RunModal(sheet, owner, [sheet] {
      SheetState* now = SheetOf(sheet);
      return now == nullptr || now->done;
    });
    result = s->done ? s->result : 0;
  }
  // The sheet is done with every page, made or not, once the pages are gone.
  std::vector<PROPSHEETPAGEW> records;
  for (Page& page : s->pages) records.push_back(page.record);
  DestroyWindow(sheet);
  for (PROPSHEETPAGEW& record : records)
    if ((record.dwFlags & PSP_USECALLBACK) != 0 && record.pfnCallback != nullptr)
      record.pfnCallback(nullptr, PSPCB_RELEASE, &record);
  return result;
}
