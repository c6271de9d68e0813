// A device context: the surface it draws into, through an origin and a clip rectangle, and the
// objects selected into it.
#pragma once

#include <windows.h>

#include <array>

#include "gdi/canvas.h"
#include "gdi/objects.h"
#include "gdi/surface.h"

namespace ce::gdi {

struct ObjectRecord;

// What text is drawn with, besides the selected font.
struct TextState {
  COLORREF color = RGB(0, 0, 0);
  COLORREF background = RGB(255, 255, 255);
  int backgroundMode = OPAQUE;  // OPAQUE fills each line's cell with the background first
};

class DeviceContext {
 public:
  enum class Kind {
    Memory,   // draws into the bitmap selected into it
    Surface,  // draws into a surface owned elsewhere (a window's pixels)
  };

  // A memory context drawing into `bitmap`, the surface of the bitmap selected first.
  static DeviceContext Memory(Surface& bitmap);
  // A context drawing into `target` with its (0, 0) at `origin`, clipped to `clip` (in surface
  // coordinates).
  static DeviceContext OnSurface(Surface& target, POINT origin, RECT clip);

  Kind GetKind() const { return kind_; }
  bool IsMemory() const { return kind_ == Kind::Memory; }

  // The object of a selectable kind selected into the context, and its record; null when none
  // (a surface context has no bitmap). A selected object cannot be deleted, so its record
  // lives while it is selected.
  HGDIOBJ Selected(ObjectKind kind) const;
  ObjectRecord* SelectedRecord(ObjectKind kind) const { return selected_[Slot(kind)]; }
  void SetSelected(ObjectKind kind, ObjectRecord* record) { selected_[Slot(kind)] = record; }

  // A memory context draws into the surface of the bitmap selected into it.
  void Retarget(Surface& bitmap);

  // Made once, not at every figure: the surface keeps its size while a context draws into it.
  const Canvas& Target() const { return canvas_; }

  TextState& Text() { return text_; }

 private:
  DeviceContext(Kind kind, Surface& target, POINT origin, RECT clip);

  static size_t Slot(ObjectKind kind) { return static_cast<size_t>(kind); }

  // In an order that leaves no padding between them, so that a context fits its record.
  Kind kind_;
  TextState text_;
  Canvas canvas_;
  std::array<ObjectRecord*, kSelectableKinds> selected_{};
};

}  // namespace ce::gdi
