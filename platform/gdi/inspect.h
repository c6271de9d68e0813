// What a test may read of the running device's GDI: object counts, selections and pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "gdi/objects.h"
#include "gdi/surface.h"

namespace ce::gdi {

// Live objects that are not stock objects, of one kind (device contexts included) and in all.
int LiveObjectCount(ObjectKind kind);
int LiveObjectCount();

// The kind of the live object under a handle; none for a handle that names no GDI object.
std::optional<ObjectKind> ObjectKindOf(HANDLE handle);
bool IsStockObject(HGDIOBJ object);

// The bitmap, pen or brush selected into a context; null for a bad context and for a surface
// context's bitmap.
HGDIOBJ SelectedObject(HDC dc, ObjectKind kind);

// A pixel (0x00RRGGBB) of a bitmap, or of what a context draws into, in the context's own
// coordinates (for a memory context: its bitmap). None outside the pixels or for a handle that
// is neither a bitmap nor a context.
std::optional<uint32_t> PixelAt(HANDLE bitmapOrDc, int x, int y);

// A copy of all the pixels of a bitmap, or of the whole surface a context draws into.
std::optional<Surface> CopyPixels(HANDLE bitmapOrDc);

}  // namespace ce::gdi
