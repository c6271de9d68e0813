// Dialog templates in the platform's binary DLGTEMPLATE form, as the dialog manager reads them:
// the dialog's header (styles, control count, position and size in dialog units), its menu,
// class and title, the font when DS_SETFONT is set, then one DLGITEMTEMPLATE per control, each
// on a 4-byte boundary from the template's start, with its class, text and creation data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ce::resource {

// A field that holds either an ordinal (0xFFFF and a 16-bit value in the template) or a string.
struct TemplateName {
  std::optional<uint16_t> ordinal;
  std::wstring text;  // when there is no ordinal; empty for "none"

  bool operator==(const TemplateName&) const = default;
};

struct DialogItem {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;  // 0xFFFF for the controls made with id -1
  // A predefined class as its atom (0x0080 button to 0x0085 combo box) or a class name.
  TemplateName windowClass;
  // The control's text, or a resource ordinal (the icon of an SS_ICON static, the bitmap of an
  // SS_BITMAP one).
  TemplateName text;
  // The creation data as the control's WM_CREATE receives it, its size word first; empty when
  // there is none.
  std::vector<std::byte> creationData;

  // The class name, with a predefined atom spelled out ("BUTTON", "EDIT", "STATIC", "LISTBOX",
  // "SCROLLBAR", "COMBOBOX"); empty for an unknown atom.
  std::wstring ClassName() const;
};

struct DialogTemplate {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu;         // none: no ordinal, empty text
  TemplateName windowClass;  // none: the dialog class
  std::wstring title;
  // With DS_SETFONT.
  std::optional<uint16_t> pointSize;
  std::wstring faceName;
  std::vector<DialogItem> items;
};

inline constexpr uint32_t kDsSetFont = 0x40;

// The template at the start of `bytes`; trailing bytes are ignored. None for a template cut
// short, one in the extended form (DLGTEMPLATEEX), or a creation-data size too small to hold
// its own size word.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> bytes);

}  // namespace ce::resource
