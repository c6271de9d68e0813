#include "resource/byte_reader.h"

#include <vector>

namespace ce::resource {

uint8_t ByteReader::U8() {
  auto b = Bytes(1);
  return b.empty() ? 0 : std::to_integer<uint8_t>(b[0]);
}

uint16_t ByteReader::U16() {
  auto b = Bytes(2);
  if (b.empty()) return 0;
  return static_cast<uint16_t>(std::to_integer<unsigned>(b[0]) | std::to_integer<unsigned>(b[1])
                                                                     << 8);
}

uint32_t ByteReader::U32() {
  auto b = Bytes(4);
  if (b.empty()) return 0;
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | std::to_integer<uint32_t>(b[i]);
  return value;
}

std::span<const std::byte> ByteReader::Bytes(size_t count) {
  if (!ok_ || count > bytes_.size() - offset_) {
    ok_ = false;
    return {};
  }
  auto result = bytes_.subspan(offset_, count);
  offset_ += count;
  return result;
}

void ByteReader::Align(size_t alignment) {
  size_t extra = offset_ % alignment;
  if (extra != 0) Skip(alignment - extra);
}

std::wstring ByteReader::Utf16String() {
  std::vector<char16_t> units;
  while (ok_) {
    uint16_t unit = U16();
    if (!ok_ || unit == 0) break;
    units.push_back(unit);
  }
  return WideFromUtf16(units);
}

std::wstring WideFromUtf16(std::span<const char16_t> units) {
  static_assert(sizeof(wchar_t) == 4, "WCHAR holds a whole code point");
  std::wstring out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t unit = units[i];
    bool high = unit >= 0xD800 && unit <= 0xDBFF;
    bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (high || low) {
      out += L'\xFFFD';
    } else {
      out += static_cast<wchar_t>(unit);
    }
  }
  return out;
}

}  // namespace ce::resource
