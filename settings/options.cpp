#include "settings/options.h"

#include <string.h>

#include "app/app.h"
#include "resources/resource.h"
#include "settings/about.h"
#include "settings/settings.h"

#define SHEET_PAGES 3
#define SHEET_FLAGS (PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MAXIMIZE)
#define PAGE_FLAGS (PSP_USETITLE | PSP_USECALLBACK)
#define SIZE_RANGE 0x0019000A  // 10 in the low word, 25 in the high word

static HWND generalHeader = NULL;
static HWND mazeSizeHeader = NULL;
static HWND timerHeader = NULL;
static HWND soundCheck = NULL;
static HWND sizeSlider = NULL;
static HWND sizePreview = NULL;
static HWND stopwatchRadio = NULL;
static HWND countDownRadio = NULL;
static HWND limitCombo = NULL;
static HWND descriptionText = NULL;
static LONG workingSize = 10;

void ShowOptionsSheet(HWND parent) {
  PROPSHEETHEADERW header;
  PROPSHEETPAGEW pages[SHEET_PAGES];
  static const WORD templates[SHEET_PAGES] = {IDD_GENERAL, IDD_MAZE_SIZE, IDD_TIMER};
  static const LPCWSTR titles[SHEET_PAGES] = {L"General", L"Maze Size", L"Timer"};
  static const DLGPROC procs[SHEET_PAGES] = {GeneralPageProc, MazeSizePageProc, TimerPageProc};
  int i;

  for (i = 0; i < SHEET_PAGES; i++) {
    memset(&pages[i], 0, sizeof(pages[i]));
    pages[i].dwSize = sizeof(PROPSHEETPAGEW);  // 40 on the handheld
    pages[i].dwFlags = PAGE_FLAGS;
    pages[i].hInstance = appInstance;
    pages[i].pszTemplate = MAKEINTRESOURCEW(templates[i]);
    pages[i].hIcon = NULL;
    pages[i].pszTitle = titles[i];
    pages[i].pfnDlgProc = procs[i];
    pages[i].lParam = 0;
    pages[i].pfnCallback = OptionsPageCallback;
  }

  memset(&header, 0, sizeof(header));
  header.dwSize = sizeof(PROPSHEETHEADERW);  // 40 on the handheld
  header.dwFlags = SHEET_FLAGS;
  header.hwndParent = parent;
  header.hInstance = appInstance;
  header.hIcon = NULL;
  header.pszCaption = appTitle;
  header.nPages = SHEET_PAGES;
  header.nStartPage = 0;
  header.ppsp = pages;
  header.pfnCallback = OptionsSheetCallback;
  PropertySheetW(&header);
}

int CALLBACK OptionsSheetCallback(HWND sheet, UINT message, LPARAM lParam) {
  (void)sheet;
  (void)lParam;
  if (message == PSCB_GETVERSION) return COMCTL32_VERSION;
  return 0;
}

UINT CALLBACK OptionsPageCallback(HWND window, UINT message, PROPSHEETPAGEW* page) {
  (void)window;
  (void)page;
  if (message == PSPCB_CREATE) return 1;
  return 0;
}

// The header strip of a page: looked up, kept and stretched over the top of the page.
static HWND InitPageHeader(HWND page) {
  HWND header = GetDlgItem(page, IDC_HEADER);
  MoveWindow(header, 0, 0, clientWidth, HEADER_HEIGHT, FALSE);
  return header;
}

// Whether a WM_NOTIFY tells the page to store its values.
static int IsApply(LPARAM lParam) { return ((const NMHDR*)lParam)->code == (UINT)PSN_APPLY; }

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  switch (message) {
    case WM_INITDIALOG:
      generalHeader = InitPageHeader(page);
      soundCheck = GetDlgItem(page, IDC_ENABLE_SOUND);
      if (settings.EnableSound == 1) SendMessageW(soundCheck, BM_SETCHECK, BST_CHECKED, 0);
      break;
    case WM_PAINT:
      PaintPageHeader(generalHeader, IDS_OPTIONS_TITLE);
      break;
    case WM_NOTIFY:
      if (IsApply(lParam)) settings.EnableSound = (LONG)SendMessageW(soundCheck, BM_GETCHECK, 0, 0);
      break;
  }
  return 0;
}

INT_PTR CALLBACK MazeSizePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  switch (message) {
    case WM_INITDIALOG:
      mazeSizeHeader = InitPageHeader(page);
      workingSize = settings.Size;
      sizeSlider = GetDlgItem(page, IDC_SIZE_SLIDER);
      sizePreview = GetDlgItem(page, IDC_SIZE_PREVIEW);
      SendMessageW(sizeSlider, TBM_SETRANGE, 1, SIZE_RANGE);
      SendMessageW(sizeSlider, TBM_SETTICFREQ, 1, 0);
      SendMessageW(sizeSlider, TBM_SETPOS, 1, workingSize);
      break;
    case WM_HSCROLL:
      if ((HWND)lParam == sizeSlider) {
        workingSize = (LONG)SendMessageW(sizeSlider, TBM_GETPOS, 0, 0);
        InvalidateRect(sizePreview, NULL, TRUE);
        PaintSizePreview(sizePreview);
      }
      break;
    case WM_PAINT:
      PaintPageHeader(mazeSizeHeader, IDS_OPTIONS_TITLE);
      PaintSizePreview(sizePreview);
      break;
    case WM_NOTIFY:
      if (IsApply(lParam)) settings.Size = workingSize;
      break;
  }
  return 0;
}

void PaintSizePreview(HWND preview) {
  PAINTSTRUCT ps;
  RECT client;
  HDC dc;
  HPEN pen;
  HGDIOBJ previousPen;
  POINT line[2];
  float step;
  UINT i;

  dc = BeginPaint(preview, &ps);
  GetClientRect(preview, &client);
  FillSolidRect(dc, client, 0x00FFFFFF);

  pen = CreatePen(PS_SOLID, 3, 0x00000000);
  previousPen = SelectObject(dc, pen);
  Rectangle(dc, client.left, client.top, client.right, client.bottom);
  SelectObject(dc, previousPen);
  DeleteObject(pen);

  pen = CreatePen(PS_SOLID, 1, 0x00000000);
  previousPen = SelectObject(dc, pen);
  step = (float)client.right / (float)(UINT)workingSize;
  for (i = 0; i < (UINT)workingSize; i++) {
    line[0].x = (LONG)(UINT)((float)i * step);
    line[0].y = 0;
    line[1].x = line[0].x;
    line[1].y = client.bottom;
    Polyline(dc, line, 2);
  }
  for (i = 0; i < (UINT)workingSize; i++) {
    line[0].x = 0;
    line[0].y = (LONG)(UINT)((float)i * step);
    line[1].x = client.right;
    line[1].y = line[0].y;
    Polyline(dc, line, 2);
  }
  SelectObject(dc, previousPen);
  DeleteObject(pen);
  EndPaint(preview, &ps);
}

// Shows a timer mode's description.
static void ShowDescription(UINT descriptionId) {
  WCHAR text[256];

  if (LoadStringW(appInstance, descriptionId, text, 255) == 0) text[0] = L'\0';
  SetWindowTextW(descriptionText, text);
}

INT_PTR CALLBACK TimerPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  WCHAR item[256];
  int seconds;

  switch (message) {
    case WM_INITDIALOG:
      timerHeader = InitPageHeader(page);
      stopwatchRadio = GetDlgItem(page, IDC_STOPWATCH);
      countDownRadio = GetDlgItem(page, IDC_COUNT_DOWN);
      limitCombo = GetDlgItem(page, IDC_TIME_LIMIT);
      descriptionText = GetDlgItem(page, IDC_DESCRIPTION);
      if (settings.TimerMode == 0) {
        ShowDescription(IDS_STOPWATCH_TEXT);
        SendMessageW(stopwatchRadio, BM_SETCHECK, BST_CHECKED, 0);
        EnableWindow(limitCombo, FALSE);
      } else {
        ShowDescription(IDS_COUNT_DOWN_TEXT);
        SendMessageW(countDownRadio, BM_SETCHECK, BST_CHECKED, 0);
        EnableWindow(limitCombo, TRUE);
      }
      SendMessageW(limitCombo, CB_RESETCONTENT, 0, 0);
      for (seconds = 15; seconds < 105; seconds += 15) {
        wsprintfW(item, L"%d Seconds", seconds);
        SendMessageW(limitCombo, CB_ADDSTRING, 0, (LPARAM)item);
      }
      SendMessageW(limitCombo, CB_SETCURSEL, (WPARAM)settings.TimerLimit, 0);
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && LOWORD(wParam) == IDC_STOPWATCH) {
        ShowDescription(IDS_STOPWATCH_TEXT);
        EnableWindow(limitCombo, FALSE);
      } else if (HIWORD(wParam) == 0 && LOWORD(wParam) == IDC_COUNT_DOWN) {
        ShowDescription(IDS_COUNT_DOWN_TEXT);
        EnableWindow(limitCombo, TRUE);
      }
      break;
    case WM_PAINT:
      PaintPageHeader(timerHeader, IDS_OPTIONS_TITLE);
      break;
    case WM_NOTIFY:
      if (IsApply(lParam)) {
        if (SendMessageW(stopwatchRadio, BM_GETCHECK, 0, 0) == BST_CHECKED) {
          settings.TimerMode = 0;
        } else {
          settings.TimerMode = 1;
          settings.TimerLimit = (LONG)SendMessageW(limitCombo, CB_GETCURSEL, 0, 0);
        }
      }
      break;
  }
  return 0;
}
