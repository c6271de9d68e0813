// The handheld's colour-keyed copy, on the platform's TransparentBlt.
#include "handheld.h"

BOOL TransparentImage(HDC dest, LONG x, LONG y, LONG width, LONG height, HANDLE src, LONG srcX,
                      LONG srcY, LONG srcWidth, LONG srcHeight, COLORREF transparent) {
  if (GetObjectType(src) != OBJ_BITMAP)
    return TransparentBlt(dest, x, y, width, height, (HDC)src, srcX, srcY, srcWidth, srcHeight,
                          transparent);
  HDC source = CreateCompatibleDC(dest);
  if (source == nullptr) return FALSE;
  HGDIOBJ previous = SelectObject(source, (HBITMAP)src);
  BOOL drawn = TransparentBlt(dest, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight,
                              transparent);
  SelectObject(source, previous);
  DeleteDC(source);
  return drawn;
}
