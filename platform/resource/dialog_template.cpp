#include "resource/dialog_template.h"

#include <iterator>

#include "resource/byte_reader.h"

namespace ce::resource {

namespace {

// A menu, class or text field: 0x0000 for none, 0xFFFF and an ordinal, or a string.
TemplateName ReadName(ByteReader& reader) {
  ByteReader peek = reader;
  uint16_t first = peek.U16();
  if (first == 0xFFFF) {
    reader.Skip(2);
    return TemplateName{reader.U16(), {}};
  }
  return TemplateName{std::nullopt, reader.Utf16String()};
}

std::optional<DialogItem> ReadItem(ByteReader& reader) {
  reader.Align(4);
  DialogItem item;
  item.style = reader.U32();
  item.exStyle = reader.U32();
  item.x = reader.I16();
  item.y = reader.I16();
  item.cx = reader.I16();
  item.cy = reader.I16();
  item.id = reader.U16();
  item.windowClass = ReadName(reader);
  item.text = ReadName(reader);
  ByteReader sizeWord = reader;
  uint16_t size = sizeWord.U16();
  if (size == 0) {
    reader.Skip(2);
  } else if (size >= 2) {
    auto data = reader.Bytes(size);
    item.creationData.assign(data.begin(), data.end());
  } else {
    return std::nullopt;
  }
  if (!reader.Ok()) return std::nullopt;
  return item;
}

}  // namespace

std::wstring DialogItem::ClassName() const {
  if (!windowClass.ordinal) return windowClass.text;
  static constexpr const wchar_t* kAtoms[] = {L"BUTTON",  L"EDIT",      L"STATIC",
                                              L"LISTBOX", L"SCROLLBAR", L"COMBOBOX"};
  unsigned index = *windowClass.ordinal - 0x0080u;
  return index < std::size(kAtoms) ? kAtoms[index] : L"";
}

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> bytes) {
  ByteReader reader(bytes);
  DialogTemplate dialog;
  dialog.style = reader.U32();
  // The extended form starts with version 1 and the signature 0xFFFF.
  if (dialog.style == 0xFFFF0001u) return std::nullopt;
  dialog.exStyle = reader.U32();
  uint16_t count = reader.U16();
  dialog.x = reader.I16();
  dialog.y = reader.I16();
  dialog.cx = reader.I16();
  dialog.cy = reader.I16();
  dialog.menu = ReadName(reader);
  dialog.windowClass = ReadName(reader);
  dialog.title = reader.Utf16String();
  if (dialog.style & kDsSetFont) {
    dialog.pointSize = reader.U16();
    dialog.faceName = reader.Utf16String();
  }
  if (!reader.Ok()) return std::nullopt;
  for (uint16_t i = 0; i < count; ++i) {
    auto item = ReadItem(reader);
    if (!item) return std::nullopt;
    dialog.items.push_back(std::move(*item));
  }
  return dialog;
}

}  // namespace ce::resource
