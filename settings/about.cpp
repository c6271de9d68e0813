#include "settings/about.h"

#include <aygshell.h>
#include <string.h>
#include <wchar.h>

#include "app/app.h"
#include "resources/resource.h"

#define HEADER_TITLE_COLOR 0x00800000  // dark blue
#define HEADER_MARGIN 8

static HWND aboutHeader = NULL;

BOOL FillSolidRect(HDC dc, RECT rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);

  FillRect(dc, &rect, brush);
  return DeleteObject(brush);
}

void PaintPageHeader(HWND header, UINT textId) {
  WCHAR title[256];
  PAINTSTRUCT ps;
  RECT client;
  RECT textRect;
  LOGFONTW logFont;
  HFONT font;
  HGDIOBJ previousFont;
  HPEN pen;
  HGDIOBJ previousPen;
  POINT rule[2];
  HDC dc;

  if (LoadStringW(appInstance, textId, title, 255) == 0) title[0] = L'\0';
  dc = BeginPaint(header, &ps);
  GetClientRect(header, &client);
  FillSolidRect(dc, client, 0x00FFFFFF);

  memset(&logFont, 0, sizeof(logFont));
  logFont.lfHeight = 13;
  logFont.lfWidth = 0;
  logFont.lfWeight = FW_BOLD;
  logFont.lfPitchAndFamily = FF_MODERN | VARIABLE_PITCH;
  wcscpy(logFont.lfFaceName, L"Tahoma");
  font = CreateFontIndirectW(&logFont);
  previousFont = SelectObject(dc, font);

  textRect.left = HEADER_MARGIN;
  textRect.top = 0;
  textRect.right = client.right - HEADER_MARGIN;
  textRect.bottom = client.bottom;
  SetTextColor(dc, HEADER_TITLE_COLOR);
  DrawTextW(dc, title, -1, &textRect, DT_SINGLELINE | DT_VCENTER);
  SelectObject(dc, previousFont);
  DeleteObject(font);

  pen = CreatePen(PS_SOLID, 1, 0x00000000);
  previousPen = SelectObject(dc, pen);
  rule[0].x = 0;
  rule[0].y = client.bottom - 1;
  rule[1].x = client.right;
  rule[1].y = client.bottom - 1;
  Polyline(dc, rule, 2);
  SelectObject(dc, previousPen);
  DeleteObject(pen);

  EndPaint(header, &ps);
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SHINITDLGINFO info;

  (void)lParam;
  switch (message) {
    case WM_INITDIALOG:
      info.dwMask = SHIDIM_FLAGS;
      info.hDlg = dialog;
      info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
      SHInitDialog(&info);
      SetWindowTextW(dialog, appName);
      aboutHeader = GetDlgItem(dialog, IDC_HEADER);
      MoveWindow(aboutHeader, 0, 0, clientWidth, HEADER_HEIGHT, FALSE);
      return TRUE;

    case WM_PAINT:
      PaintPageHeader(aboutHeader, IDS_ABOUT_TITLE);
      return FALSE;

    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
