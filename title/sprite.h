// Bitmap sprites and the bitmap helpers every screen draws with.
#pragma once

#include <windows.h>

#define COLOR_KEY 0x00FF00FF  // magenta: the background of every sprite bitmap

typedef struct tagSprite {
  HBITMAP bitmap;   // the loaded bitmap; none while not loaded
  HWND window;      // invalidated after each draw; none means no invalidation
  HDC dc;           // the off-screen picture the sprite is drawn into
  WORD resourceId;  // the bitmap resource
  LONG frame;       // the frame drawn, counted from 1
  LONG frameCount;  // frames stacked from top to bottom in the bitmap
  LONG x;
  LONG y;
  LONG width;   // of the bitmap
  LONG height;  // of the whole bitmap, all frames together
  LONG visible;  // 1: drawn
} Sprite;

void InitSprite(Sprite* sprite);
int LoadSprite(HINSTANCE instance, Sprite* sprite);
void DrawSprite(Sprite sprite, COLORREF key);
void FreeSprite(Sprite* sprite);

// Covers the rectangle with copies of a bitmap resource, from its top-left corner; 0 when the
// bitmap cannot be loaded.
int TileBitmap(HDC dc, LONG left, LONG top, LONG right, LONG bottom, WORD resourceId);
void CopyBitmap(HDC dc, int x, int y, HBITMAP bitmap, int sx, int sy, int width, int height,
                DWORD rop);

// A window's off-screen picture: a memory context compatible with the window's own, holding a
// bitmap of the given size compatible with it too.
void CreateBufferPicture(HWND window, LONG width, LONG height, HDC* buffer, HBITMAP* bitmap);
// Deletes the context, then the bitmap, which no context holds any more; each handle is set to
// null once deleted and a null one is skipped, so that a second call releases nothing twice.
void FreeBufferPicture(HDC* buffer, HBITMAP* bitmap);
