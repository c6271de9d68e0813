#include "title/sprite.h"

#include "app/app.h"

void InitSprite(Sprite* sprite) {
  sprite->bitmap = NULL;
  sprite->window = NULL;
  sprite->dc = NULL;
  sprite->frame = 1;
  sprite->frameCount = 1;
  sprite->x = 0;
  sprite->y = 0;
  sprite->width = 0;
  sprite->height = 0;
  sprite->visible = 1;
}

int LoadSprite(HINSTANCE instance, Sprite* sprite) {
  BITMAP info;

  sprite->bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(sprite->resourceId));
  if (sprite->bitmap == NULL) return 0;
  GetObjectW(sprite->bitmap, sizeof(info), &info);
  sprite->width = info.bmWidth;
  sprite->height = info.bmHeight;
  return 1;
}

void DrawSprite(Sprite sprite, COLORREF key) {
  LONG frameHeight;
  RECT area;

  if (sprite.bitmap == NULL) return;
  frameHeight = sprite.height / sprite.frameCount;
  if (sprite.visible == 1)
    TransparentImage(sprite.dc, sprite.x, sprite.y, sprite.width, frameHeight, sprite.bitmap, 0,
                     (sprite.frame - 1) * frameHeight, sprite.width, frameHeight, key);
  if (sprite.window != NULL) {
    area.left = sprite.x;
    area.top = sprite.y;
    area.right = sprite.x + sprite.width;
    area.bottom = sprite.y + sprite.height;
    InvalidateRect(sprite.window, &area, FALSE);
  }
}

void FreeSprite(Sprite* sprite) {
  if (sprite->bitmap == NULL) return;
  if (!DeleteObject(sprite->bitmap)) return;
  sprite->bitmap = NULL;
  sprite->window = NULL;
  sprite->dc = NULL;
  sprite->frame = 0;
  sprite->frameCount = 0;
  sprite->x = 0;
  sprite->y = 0;
  sprite->width = 0;
  sprite->height = 0;
  sprite->visible = 0;
}

int TileBitmap(HDC dc, LONG left, LONG top, LONG right, LONG bottom, WORD resourceId) {
  HBITMAP bitmap;
  BITMAP info;
  HDC tile;
  LONG columns, rows, c, r;

  bitmap = LoadBitmapW(appInstance, MAKEINTRESOURCEW(resourceId));
  if (bitmap == NULL) return 0;
  GetObjectW(bitmap, sizeof(info), &info);
  tile = CreateCompatibleDC(dc);
  SelectObject(tile, bitmap);
  columns = (right - left) / info.bmWidth + 1;
  rows = (bottom - top) / info.bmHeight + 1;
  for (r = 0; r < rows; r++) {
    for (c = 0; c < columns; c++)
      BitBlt(dc, left + c * info.bmWidth, top + r * info.bmHeight, info.bmWidth, info.bmHeight,
             tile, 0, 0, SRCCOPY);
  }
  DeleteDC(tile);
  DeleteObject(bitmap);
  return 1;
}

void CopyBitmap(HDC dc, int x, int y, HBITMAP bitmap, int sx, int sy, int width, int height,
                DWORD rop) {
  HDC source = CreateCompatibleDC(dc);

  SelectObject(source, bitmap);
  BitBlt(dc, x, y, width, height, source, sx, sy, rop);
  DeleteDC(source);
}

void CreateBufferPicture(HWND window, LONG width, LONG height, HDC* buffer, HBITMAP* bitmap) {
  HDC windowDC = GetDC(window);

  *buffer = CreateCompatibleDC(windowDC);
  *bitmap = CreateCompatibleBitmap(windowDC, width, height);
  SelectObject(*buffer, *bitmap);
  ReleaseDC(window, windowDC);
}

void FreeBufferPicture(HDC* buffer, HBITMAP* bitmap) {
  if (*buffer != NULL) {
    DeleteDC(*buffer);
    *buffer = NULL;
  }
  if (*bitmap != NULL) {
    DeleteObject(*bitmap);
    *bitmap = NULL;
  }
}
