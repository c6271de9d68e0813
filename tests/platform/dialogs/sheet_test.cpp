// The property sheet, with pages like the game's Options: tabs along the bottom, pages made
// when first shown, PSN_APPLY to the pages made when the sheet closes with OK and to none when
// it is cancelled.
#include "dialog_fixture.h"

#include <algorithm>

#include "gdi/inspect.h"
#include "user/controls/combobox.h"
#include "user/dialogs/property_sheet.h"

namespace dialog_test {
namespace {

// ---- Pages as the game writes them ----

struct Values {
  DWORD sound = 1, size = 15, mode = 0, limit = 2;
};
Values values;
DWORD workingSize = 0;
HWND headers[3], soundBox, slider, preview, stopwatch, countDown, limits, description;
std::vector<std::pair<int, UINT>> callbacks;  // page callbacks: page index, message
std::vector<std::pair<int, UINT>> notified;   // page index, notification code

void MoveHeader(HWND page, int index) {
  headers[index] = GetDlgItem(page, 1000);
  MoveWindow(headers[index], 0, 0, 240, 24, FALSE);
}

bool Applying(int index, LPARAM lParam) {
  UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
  notified.push_back({index, code});
  return code == PSN_APPLY;
}

INT_PTR CALLBACK GeneralProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      MoveHeader(page, 0);
      soundBox = GetDlgItem(page, 1001);
      if (values.sound == 1) SendMessageW(soundBox, BM_SETCHECK, BST_CHECKED, 0);
      break;
    case WM_PAINT:
      PaintHeader(headers[0], L"Options");
      break;
    case WM_NOTIFY:
      if (Applying(0, lParam))
        values.sound = static_cast<DWORD>(SendMessageW(soundBox, BM_GETCHECK, 0, 0));
      break;
  }
  return 0;
}

void PaintPreview() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(preview, &ps);
  RECT r;
  GetClientRect(preview, &r);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &r, white);
  DeleteObject(white);
  HPEN frame = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, frame);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, old);
  DeleteObject(frame);
  HPEN line = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  old = SelectObject(dc, line);
  float step = static_cast<float>(r.right) / static_cast<float>(workingSize);
  for (DWORD i = 0; i < workingSize; ++i) {
    auto at = static_cast<LONG>(static_cast<float>(i) * step);
    POINT v[2] = {{at, 0}, {at, r.bottom}};
    POINT h[2] = {{0, at}, {r.right, at}};
    Polyline(dc, v, 2);
    Polyline(dc, h, 2);
  }
  SelectObject(dc, old);
  DeleteObject(line);
  EndPaint(preview, &ps);
}

INT_PTR CALLBACK MazeSizeProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      MoveHeader(page, 1);
      workingSize = values.size;
      slider = GetDlgItem(page, 1002);
      preview = GetDlgItem(page, 1004);
      SendMessageW(slider, TBM_SETRANGE, 1, MAKELONG(10, 25));
      SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
      SendMessageW(slider, TBM_SETPOS, 1, static_cast<LPARAM>(workingSize));
      break;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == slider) {
        workingSize = static_cast<DWORD>(SendMessageW(slider, TBM_GETPOS, 0, 0));
        InvalidateRect(preview, nullptr, TRUE);
        PaintPreview();
      }
      break;
    case WM_PAINT:
      PaintHeader(headers[1], L"Options");
      PaintPreview();
      break;
    case WM_NOTIFY:
      if (Applying(1, lParam)) values.size = workingSize;
      break;
  }
  return 0;
}

void ShowMode(bool down) {
  SetWindowTextW(description, down ? L"Timer counts down from the number of seconds you "
                                     L"specify.\n\nCan you complete the maze before the time "
                                     L"runs out? If not it's Game Over!"
                                   : L"Timer counts up from zero seconds.\n\nUse this mode to "
                                     L"time how long it takes you to complete a maze!");
  EnableWindow(limits, down ? TRUE : FALSE);
}

INT_PTR CALLBACK TimerProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      MoveHeader(page, 2);
      stopwatch = GetDlgItem(page, 1006);
      countDown = GetDlgItem(page, 1007);
      limits = GetDlgItem(page, 1009);
      description = GetDlgItem(page, 1011);
      ShowMode(values.mode == 1);
      SendMessageW(values.mode == 1 ? countDown : stopwatch, BM_SETCHECK, BST_CHECKED, 0);
      SendMessageW(limits, CB_RESETCONTENT, 0, 0);
      wchar_t text[256];
      for (int v = 15; v < 105; v += 15) {
        wsprintfW(text, L"%d Seconds", v);
        SendMessageW(limits, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      }
      SendMessageW(limits, CB_SETCURSEL, values.limit, 0);
      break;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && (LOWORD(wParam) == 1006 || LOWORD(wParam) == 1007))
        ShowMode(LOWORD(wParam) == 1007);
      break;
    case WM_PAINT:
      PaintHeader(headers[2], L"Options");
      break;
    case WM_NOTIFY:
      if (Applying(2, lParam)) {
        if (SendMessageW(stopwatch, BM_GETCHECK, 0, 0) == BST_CHECKED) {
          values.mode = 0;
        } else {
          values.mode = 1;
          values.limit = static_cast<DWORD>(SendMessageW(limits, CB_GETCURSEL, 0, 0));
        }
      }
      break;
  }
  return 0;
}

int CALLBACK SheetCallback(HWND, UINT message, LPARAM) {
  return message == PSCB_GETVERSION ? COMCTL32_VERSION : 0;
}

UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEW* page) {
  callbacks.push_back({static_cast<int>(page->lParam), message});
  return message == PSPCB_CREATE ? 1 : 0;
}

INT_PTR ShowOptions(HINSTANCE instance, HWND parent, UINT start = 0) {
  static const DLGPROC procs[] = {GeneralProc, MazeSizeProc, TimerProc};
  static const wchar_t* titles[] = {L"General", L"Maze Size", L"Timer"};
  PROPSHEETPAGEW pages[3] = {};
  for (int i = 0; i < 3; ++i) {
    pages[i].dwSize = 40;  // the record's size on the handheld
    pages[i].dwFlags = PSP_USETITLE | PSP_USECALLBACK;
    pages[i].hInstance = instance;
    pages[i].pszTemplate = MAKEINTRESOURCEW(113 + i);
    pages[i].pszTitle = titles[i];
    pages[i].pfnDlgProc = procs[i];
    pages[i].lParam = i;
    pages[i].pfnCallback = PageCallback;
  }
  PROPSHEETHEADERW header{};
  header.dwSize = 40;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MAXIMIZE;
  header.hwndParent = parent;
  header.hInstance = instance;
  header.pszCaption = L"Zorvat";
  header.nPages = 3;
  header.nStartPage = start;
  header.ppsp = pages;
  header.pfnCallback = SheetCallback;
  return PropertySheetW(&header);
}

class OptionsSheet : public DialogTest {
 protected:
  OptionsSheet() {
    values = Values{};
    callbacks.clear();
    notified.clear();
  }
  void Open(UINT start = 0) {
    Run([this, start](HWND main) { return static_cast<int>(ShowOptions(Instance(), main, start)); });
    sheet = ce::user::OpenPropertySheet();
    ASSERT_NE(sheet, nullptr);
  }
  void TapTab(int index) { Tap(CentreOf(*ce::user::SheetTab(sheet, index))); }

  HWND sheet = nullptr;
};

TEST_F(OptionsSheet, Screens) {
  values.mode = 1;
  Open();
  Shot("sheet_general");
  Tap(CentreOf(soundBox));
  Shot("sheet_general_tapped");
  TapTab(1);
  Shot("sheet_maze_size");
  TapTab(2);
  Shot("sheet_timer");
  Tap(CentreOf(limits));
  Shot("sheet_timer_list");
  Tap(CentreOf(*ce::user::ComboListItem(limits, 4)));
  Shot("sheet_timer_chosen");
  Tap(CentreOf(stopwatch));
  Shot("sheet_timer_stopwatch");
  Key(VK_TAB);
  Shot("sheet_timer_tab");
  TapOk();
  EXPECT_TRUE(Program().Finished());
}

}  // namespace
}  // namespace dialog_test
