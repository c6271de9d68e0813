// The handheld's screen on a desktop: top-level windows, dialogs and sheets that fill it.
#include <aygshell.h>
#include <string.h>

#include "handheld.h"

namespace {

// Keeps the name of the first group-icon resource of a module: the program's icon.
BOOL CALLBACK TakeFirstIcon(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<LPCWSTR*>(found) = name;
  return FALSE;
}

// Gives a window the program's icon, at the sizes the desktop asks for.
void ShowProgramIcon(HWND window, HINSTANCE instance) {
  LPCWSTR name = nullptr;
  EnumResourceNamesW(instance, RT_GROUP_ICON, TakeFirstIcon, reinterpret_cast<LONG_PTR>(&name));
  if (name == nullptr) return;
  const struct {
    WPARAM which;
    int width, height;
  } icons[] = {{ICON_SMALL, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)},
               {ICON_BIG, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}};
  for (const auto& icon : icons) {
    HANDLE image = LoadImageW(instance, name, IMAGE_ICON, icon.width, icon.height, LR_SHARED);
    if (image != nullptr) SendMessageW(window, WM_SETICON, icon.which, (LPARAM)image);
  }
}

// Places a dialog or sheet so that its client area covers the screen: the client area of its
// owner, or the middle of the desktop's work area for one without an owner.
void CoverScreen(HWND window) {
  POINT origin = {0, 0};
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner != nullptr) {
    ClientToScreen(owner, &origin);
  } else {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    origin.x = (work.left + work.right - HANDHELD_SCREEN_WIDTH) / 2;
    origin.y = (work.top + work.bottom - HANDHELD_SCREEN_HEIGHT) / 2;
  }
  RECT frame = {origin.x, origin.y, origin.x + HANDHELD_SCREEN_WIDTH,
                origin.y + HANDHELD_SCREEN_HEIGHT};
  AdjustWindowRectEx(&frame, (DWORD)GetWindowLongW(window, GWL_STYLE), FALSE,
                     (DWORD)GetWindowLongW(window, GWL_EXSTYLE));
  SetWindowPos(window, nullptr, frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

constexpr wchar_t kPreviousProcProperty[] = L"HandheldPreviousProc";

// Puts a procedure of ours in front of a window's own, which it passes messages on to with
// CallPrevious; the window's own is back in place when the window goes.
void Subclass(HWND window, WNDPROC procedure) {
  SetPropW(window, kPreviousProcProperty, (HANDLE)GetWindowLongPtrW(window, GWLP_WNDPROC));
  SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)procedure);
}

LRESULT CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC previous = (WNDPROC)GetPropW(window, kPreviousProcProperty);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)previous);
    RemovePropW(window, kPreviousProcProperty);
  }
  return CallWindowProcW(previous, window, message, wParam, lParam);
}

// The screen window when the session ends (a logoff or a shutdown): the desktop ends the program
// once its windows have answered, destroying none of them, where the handheld's program ends by
// the destruction of its window. The window is destroyed first, as closing it does, so that the
// program's own ending runs (its settings saved) before the answer.
LRESULT CALLBACK ScreenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENDSESSION && wParam) {
    DestroyWindow(window);
    return 0;
  }
  return CallPrevious(window, message, wParam, lParam);
}

}  // namespace

HWND HandheldCreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                             int x, int y, int width, int height, HWND parent, HMENU menu,
                             HINSTANCE instance, LPVOID param) {
  bool screen = parent == nullptr && (style & (WS_CHILD | WS_POPUP)) == 0 && width == CW_USEDEFAULT;
  if (screen) {
    style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, HANDHELD_SCREEN_WIDTH, HANDHELD_SCREEN_HEIGHT};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
  }
  HWND window = CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent,
                                menu, instance, param);
  if (window != nullptr && screen) {
    ShowProgramIcon(window, instance);
    Subclass(window, ScreenWindowProc);
    // The window can be found now: the next start may take its turn.
    HandheldStartDone();
  }
  return window;
}

BOOL SHFullScreen(HWND hwnd, DWORD state) {
  (void)state;
  return IsWindow(hwnd);
}

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonMargin = 8;

// A dialog with the handheld's "ok": Escape and the close box, which ask for IDCANCEL, give the
// dialog IDOK, as the one way the handheld offers to close it.
LRESULT CALLBACK DoneDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
    wParam = MAKEWPARAM(IDOK, HIWORD(wParam));
  return CallPrevious(dialog, message, wParam, lParam);
}

void AddDoneButton(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  HWND button = CreateWindowExW(
      0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
      client.right - kButtonWidth - kButtonMargin, client.bottom - kButtonHeight - kButtonMargin,
      kButtonWidth, kButtonHeight, dialog, (HMENU)(UINT_PTR)IDOK,
      (HINSTANCE)GetWindowLongPtrW(dialog, GWLP_HINSTANCE), nullptr);
  SendMessageW(button, WM_SETFONT, (WPARAM)SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
  SendMessageW(dialog, DM_SETDEFID, IDOK, 0);
  Subclass(dialog, DoneDialogProc);
}

}  // namespace

BOOL SHInitDialog(PSHINITDLGINFO info) {
  if (info == nullptr || !IsWindow(info->hDlg)) return FALSE;
  ShowProgramIcon(info->hDlg, (HINSTANCE)GetWindowLongPtrW(info->hDlg, GWLP_HINSTANCE));
  if ((info->dwMask & SHIDIM_FLAGS) == 0) return TRUE;
  if (info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN) CoverScreen(info->hDlg);
  if (info->dwFlags & SHIDIF_DONEBUTTON) AddDoneButton(info->hDlg);
  return TRUE;
}

namespace {

PFNPROPSHEETCALLBACK programSheetCallback = nullptr;
bool sheetCoversScreen = false;

HINSTANCE sheetInstance = nullptr;

constexpr int kSheetMargin = 4;
constexpr wchar_t kFittedPageProperty[] = L"HandheldFittedPage";

// Where the sheet's pages go: inside its tab control, in the sheet's client coordinates.
RECT PageArea(HWND sheet) {
  HWND tabs = PropSheet_GetTabControl(sheet);
  RECT area;
  GetWindowRect(tabs, &area);
  TabCtrl_AdjustRect(tabs, FALSE, &area);
  MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&area), 2);
  return area;
}

// The desktop's sheet is laid out for its own minimum size, wider than the handheld's screen: it
// is made the size of the screen, the tabs filling it above a row of its buttons at the bottom
// right, and each page the size of the tabs' inside.
void FitSheetToScreen(HWND sheet) {
  CoverScreen(sheet);
  RECT client;
  GetClientRect(sheet, &client);
  int buttonsTop = client.bottom - kSheetMargin - kButtonHeight;
  int right = client.right - kSheetMargin;
  static const int buttons[] = {IDCANCEL, IDOK};  // from the right
  for (int id : buttons) {
    HWND button = GetDlgItem(sheet, id);
    if (button == nullptr) continue;
    SetWindowPos(button, nullptr, right - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    right -= kButtonWidth + kSheetMargin;
  }
  SetWindowPos(PropSheet_GetTabControl(sheet), nullptr, kSheetMargin, kSheetMargin,
               client.right - 2 * kSheetMargin, buttonsTop - 2 * kSheetMargin, SWP_NOZORDER |
               SWP_NOACTIVATE);
}

// Gives the page shown the tabs' inside, once for each page shown.
void FitPage(HWND sheet) {
  HWND page = PropSheet_GetCurrentPageHwnd(sheet);
  if (page == nullptr || page == (HWND)GetPropW(sheet, kFittedPageProperty)) return;
  SetPropW(sheet, kFittedPageProperty, page);
  RECT area = PageArea(sheet);
  SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The sheet shows its pages as it is asked to (a tab clicked, a key, a message): after each
// message it has handled, the page shown is given its place.
LRESULT CALLBACK ScreenSheetProc(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) RemovePropW(sheet, kFittedPageProperty);
  LRESULT result = CallPrevious(sheet, message, wParam, lParam);
  if (message != WM_NCDESTROY && IsWindow(sheet)) FitPage(sheet);
  return result;
}

int CALLBACK SheetCallback(HWND sheet, UINT message, LPARAM lParam) {
  if (message != PSCB_INITIALIZED) return 0;
  ShowProgramIcon(sheet, sheetInstance);
  if (sheetCoversScreen) {
    FitSheetToScreen(sheet);
    Subclass(sheet, ScreenSheetProc);
  }
  return programSheetCallback != nullptr ? programSheetCallback(sheet, message, lParam) : 0;
}

}  // namespace

INT_PTR HandheldPropertySheetW(LPCPROPSHEETHEADERW header) {
  if (header == nullptr) return -1;
  // The program's record as long as it says it is, the rest of the platform's zero.
  PROPSHEETHEADERW desktop;
  memset(&desktop, 0, sizeof(desktop));
  memcpy(&desktop, header, header->dwSize < sizeof(desktop) ? header->dwSize : sizeof(desktop));
  desktop.dwSize = sizeof(desktop);
  programSheetCallback = (header->dwFlags & PSH_USECALLBACK) ? header->pfnCallback : nullptr;
  sheetCoversScreen = (header->dwFlags & PSH_MAXIMIZE) != 0;
  sheetInstance = header->hInstance;
  if (programSheetCallback != nullptr) programSheetCallback(nullptr, PSCB_GETVERSION, 0);
  desktop.dwFlags = (header->dwFlags & ~(DWORD)PSH_MAXIMIZE) | PSH_USECALLBACK | PSH_NOAPPLYNOW |
                    PSH_NOCONTEXTHELP;
  desktop.pfnCallback = SheetCallback;

  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  INT_PTR result = PropertySheetW(&desktop);
  programSheetCallback = nullptr;
  return result;
}
