#include "title/title_window.h"

#include "app/app.h"
#include "app/bar.h"
#include "resources/resource.h"
#include "title/sprite.h"

#define TITLE_TIMER_ID 1
#define TITLE_BLINK_MS 1500

static RECT titleClient;
static HDC titleBuffer = NULL;
static HBITMAP titleBufferBitmap = NULL;
static Sprite logoSprite;
static Sprite copyrightSprite;
static Sprite tapToStartSprite;
static UINT_PTR titleTimer = 0;

LRESULT CALLBACK TitleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return InitTitleWindow(window) ? 0 : -1;

    case WM_DESTROY:
      ReleaseTitleWindow(window);
      return 0;

    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      BitBlt(dc, 0, 0, titleClient.right, titleClient.bottom, titleBuffer, 0, 0, SRCCOPY);
      EndPaint(window, &ps);
      return 0;
    }

    case WM_ERASEBKGND:
      return 1;

    case WM_LBUTTONUP:
      // Starting a game destroys this window; nothing of it is used afterwards.
      if (!DoCommand(CMD_START)) {
        ShowMessage(NULL, IDS_ERR_COMMAND, MB_ICONHAND, MESSAGE_ERROR);
        PostQuitMessage(0);
      }
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Loads one sprite of the title picture and draws it at its place; 0 when it cannot be loaded.
static int LoadTitleSprite(HWND window, Sprite* sprite, WORD resourceId) {
  InitSprite(sprite);
  sprite->window = window;
  sprite->dc = titleBuffer;
  sprite->resourceId = resourceId;
  return LoadSprite(appInstance, sprite);
}

// The whole picture: background, then the three sprites.
static void DrawTitlePicture(void) {
  TileBitmap(titleBuffer, titleClient.left, titleClient.top, titleClient.right, titleClient.bottom,
             IDB_TILE);
  DrawSprite(logoSprite, COLOR_KEY);
  DrawSprite(copyrightSprite, COLOR_KEY);
  DrawSprite(tapToStartSprite, COLOR_KEY);
}

int InitTitleWindow(HWND window) {
  SetBarState(BAR_TITLE);
  GetClientRect(window, &titleClient);
  CreateBufferPicture(window, titleClient.right, titleClient.bottom, &titleBuffer, &titleBufferBitmap);

  TileBitmap(titleBuffer, titleClient.left, titleClient.top, titleClient.right, titleClient.bottom,
             IDB_TILE);

  if (!LoadTitleSprite(window, &logoSprite, IDB_LOGO)) {
    ShowMessage(NULL, IDS_ERR_LOGO_SPRITE, MB_ICONHAND, MESSAGE_ERROR);
    ReleaseTitleWindow(window);
    if (mainWindow != NULL) DestroyWindow(mainWindow);
    return 0;
  }
  logoSprite.x = (titleClient.right - logoSprite.width) / 2;
  logoSprite.y = 8;
  DrawSprite(logoSprite, COLOR_KEY);

  if (!LoadTitleSprite(window, &copyrightSprite, IDB_COPYRIGHT)) {
    ShowMessage(NULL, IDS_ERR_COPYRIGHT_SPRITE, MB_ICONHAND, MESSAGE_ERROR);
    ReleaseTitleWindow(window);
    return 0;
  }
  copyrightSprite.x = (titleClient.right - copyrightSprite.width) / 2;
  copyrightSprite.y = titleClient.bottom - copyrightSprite.height - 16;
  DrawSprite(copyrightSprite, COLOR_KEY);

  if (!LoadTitleSprite(window, &tapToStartSprite, IDB_TAP_TO_START)) {
    ShowMessage(NULL, IDS_ERR_TAP_TO_START_SPRITE, MB_ICONHAND, MESSAGE_ERROR);
    ReleaseTitleWindow(window);
    return 0;
  }
  tapToStartSprite.x = (titleClient.right - tapToStartSprite.width) / 2;
  tapToStartSprite.y = titleClient.bottom / 2;
  DrawSprite(tapToStartSprite, COLOR_KEY);

  if (!StartTitleTimer(window)) {
    ShowMessage(NULL, IDS_ERR_TITLE_TIMER, MB_ICONHAND, MESSAGE_ERROR);
    ReleaseTitleWindow(window);
    PostQuitMessage(0);
    return 0;
  }
  paused = 0;
  return 1;
}

void ReleaseTitleWindow(HWND window) {
  StopTitleTimer(window);
  FreeSprite(&logoSprite);
  FreeSprite(&copyrightSprite);
  FreeSprite(&tapToStartSprite);
  FreeBufferPicture(&titleBuffer, &titleBufferBitmap);
}

int StartTitleTimer(HWND window) {
  titleTimer = SetTimer(window, TITLE_TIMER_ID, TITLE_BLINK_MS, TitleTimerProc);
  return titleTimer != 0;
}

int StopTitleTimer(HWND window) {
  if (titleTimer == 0) return 1;
  return KillTimer(window, titleTimer) ? 1 : 0;
}

void CALLBACK TitleTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time) {
  (void)window;
  (void)message;
  (void)id;
  (void)time;
  if (paused != 0) return;
  tapToStartSprite.visible = tapToStartSprite.visible == 1 ? 0 : 1;
  DrawTitlePicture();
}
