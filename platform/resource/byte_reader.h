// Little-endian reading of untrusted bytes. Every read is checked against the end; a read that
// does not fit fails the reader, and from then on every read yields zero, so a parser can read a
// whole record and look at Ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ce::resource {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::byte> bytes, size_t offset = 0)
      : bytes_(bytes), offset_(offset), ok_(offset <= bytes.size()) {}

  bool Ok() const { return ok_; }
  size_t Offset() const { return offset_; }
  size_t Remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // The next `count` bytes; empty once failed.
  std::span<const std::byte> Bytes(size_t count);
  void Skip(size_t count) { Bytes(count); }
  // Moves on to the next offset that is a multiple of `alignment`, counted from the start of
  // the bytes.
  void Align(size_t alignment);
  // A null-terminated string of UTF-16 code units, converted; the terminator is consumed.
  std::wstring Utf16String();
  void Fail() { ok_ = false; }

 private:
  std::span<const std::byte> bytes_;
  size_t offset_;
  bool ok_;
};

// UTF-16 code units as a wide string: pairs of surrogates become one character, a surrogate
// without its partner becomes U+FFFD.
std::wstring WideFromUtf16(std::span<const char16_t> units);

}  // namespace ce::resource
