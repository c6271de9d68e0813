// The maze window and its game clock.
#include "maze/maze_window.h"

#include <mmsystem.h>
#include <stdio.h>

#include "app/app.h"
#include "app/bar.h"
#include "maze/generator.h"
#include "maze/grid.h"
#include "maze/navigation.h"
#include "maze/render.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "title/sprite.h"

using namespace maze;

#define CLOCK_TIMER_ID 1
#define CLOCK_PERIOD_MS 1000
#define STOPWATCH_LIMIT 3559  // 59:19, where the stopwatch stops

RECT mazeClient;
HDC mazeBuffer = NULL;
HBITMAP mazeBufferBitmap = NULL;
RECT mazeSquare = {0, 0, 0, 0};
LONG clockSeconds = 0;
UINT_PTR clockTimer = 0;
static Sprite timeSprite;
// Where the game stands. While its end-of-game message is open, clock ticks change nothing,
// whatever the message box does to activation; once it has ended, stylus input changes nothing
// until the window goes, although activation clears paused again.
#define GAME_ON 0
#define GAME_ENDING 1
#define GAME_OVER 2
static int gamePhase = GAME_ON;

static void OnMazeStylus(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static void EndGame(UINT sound, UINT message);

LRESULT CALLBACK MazeWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return InitMazeWindow(window) ? 0 : -1;

    case WM_DESTROY:
      ReleaseMazeWindow(window);
      return 0;

    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      BitBlt(dc, 0, 0, mazeClient.right, mazeClient.bottom, mazeBuffer, 0, 0, SRCCOPY);
      EndPaint(window, &ps);
      return 0;
    }

    case WM_ERASEBKGND:
      return 1;

    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
      OnMazeStylus(window, message, wParam, lParam);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A stylus message: the tap or drag handler, then the end-of-game test.
static void OnMazeStylus(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EnableWindow(window, FALSE);
  if (paused == 0 && gamePhase == GAME_ON) {
    if (wParam & MK_LBUTTON) {
      int x = LOWORD(lParam);
      int y = HIWORD(lParam);
      if (message == WM_LBUTTONDOWN)
        OnMazeTap(x, y);
      else
        OnMazeDrag(x, y);
    }
    if (grid.cells[player.x * GRID_SIDE + player.y] & CELL_EXIT) EndGame(IDW_WIN, IDS_GAME_WON);
  }
  EnableWindow(window, TRUE);
}

// The end of a game, won or timed out: the bar shows Return alone, the sound plays, the message
// is shown, and the game stands still.
static void EndGame(UINT sound, UINT message) {
  SetBarState(BAR_OVER);
  if (settings.EnableSound == 1) {
    if (!PlaySoundW(MAKEINTRESOURCEW(sound), appInstance, SND_RESOURCE | SND_ASYNC))
      MessageBeep(MB_OK);
  }
  gamePhase = GAME_ENDING;
  ShowMessage(mainWindow, message, 0, MB_ICONINFORMATION);
  gamePhase = GAME_OVER;
  paused = 1;
  StopClock(mazeWindow);
}

int InitMazeWindow(HWND window) {
  SetBarState(BAR_PLAYING);
  GetClientRect(window, &mazeClient);
  CreateBufferPicture(window, mazeClient.right, mazeClient.bottom, &mazeBuffer, &mazeBufferBitmap);

  mazeSquare.left = 6;
  mazeSquare.top = mazeClient.bottom - mazeClient.right + 6;
  mazeSquare.right = mazeClient.right - 6;
  mazeSquare.bottom = mazeClient.bottom - 6;

  InitSprite(&timeSprite);
  timeSprite.window = window;
  timeSprite.dc = mazeBuffer;
  timeSprite.resourceId = IDB_TIME_FRAME;
  if (!LoadSprite(appInstance, &timeSprite)) {
    ShowMessage(mainWindow, IDS_ERR_TIME_SPRITE, MB_ICONHAND, MB_ICONHAND);
    ReleaseMazeWindow(window);
    return 0;
  }
  timeSprite.x = (mazeSquare.right - timeSprite.width) / 2;
  timeSprite.y = 4;

  clockSeconds = settings.TimerMode == 0 ? 0 : (settings.TimerLimit + 1) * 15;
  gamePhase = GAME_ON;

  ResetGrid(settings.Size, settings.Size);
  GenerateMaze();
  RedrawMazeWindow(window);

  if (!StartClock(window)) {
    ShowMessage(NULL, IDS_ERR_MAZE_TIMER, MB_ICONHAND, MB_ICONHAND);
    ReleaseMazeWindow(window);
    PostQuitMessage(0);
    return 0;
  }
  paused = 0;
  return 1;
}

void ReleaseMazeWindow(HWND window) {
  StopClock(window);
  FreeSprite(&timeSprite);
  FreeBufferPicture(&mazeBuffer, &mazeBufferBitmap);
}

int RedrawMazeWindow(HWND window) {
  HCURSOR previous;

  TileBitmap(mazeBuffer, mazeClient.left, mazeClient.top, mazeClient.right, mazeClient.bottom,
             IDB_TILE);
  previous = SetCursor(LoadCursorW(NULL, IDC_WAIT));
  PaintMaze();
  SetCursor(previous);
  DrawTimeDisplay();
  InvalidateRect(window, &mazeClient, FALSE);
  return 1;
}

int StartClock(HWND window) {
  clockTimer = SetTimer(window, CLOCK_TIMER_ID, CLOCK_PERIOD_MS, ClockTimerProc);
  return clockTimer != 0;
}

int StopClock(HWND window) {
  if (clockTimer == 0) return 1;
  return KillTimer(window, clockTimer) ? 1 : 0;
}

void CALLBACK ClockTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time) {
  (void)message;
  (void)id;
  (void)time;
  if (paused == 1 || gamePhase == GAME_ENDING) return;
  if (settings.TimerMode != 0) {
    if (clockSeconds > 0) {
      clockSeconds--;
      DrawTimeDisplay();
    } else {
      EndGame(IDW_TIME_OUT, IDS_GAME_OVER);
      DrawTimeDisplay();
    }
  } else {
    if (clockSeconds < STOPWATCH_LIMIT) {
      clockSeconds++;
      DrawTimeDisplay();
    } else {
      StopClock(window);
      DrawTimeDisplay();
    }
  }
}

// Copies the digits of a two-digit number from the digit bitmap at the given places.
static void DrawTwoDigits(LONG value, int firstX, int secondX) {
  char digits[16];

  sprintf(digits, "%.2d", (int)value);
  TransparentImage(mazeBuffer, timeSprite.x + firstX, timeSprite.y + 4, 9, 16, digitFont, 0,
                   (digits[0] - '0') * 16, 9, 16, COLOR_KEY);
  TransparentImage(mazeBuffer, timeSprite.x + secondX, timeSprite.y + 4, 9, 16, digitFont, 0,
                   (digits[1] - '0') * 16, 9, 16, COLOR_KEY);
}

void DrawTimeDisplay(void) {
  LONG minutes = clockSeconds / 60;
  LONG seconds = clockSeconds - 60 * minutes;

  DrawSprite(timeSprite, COLOR_KEY);
  DrawTwoDigits(minutes, 49, 59);
  DrawTwoDigits(seconds, 72, 82);
}
