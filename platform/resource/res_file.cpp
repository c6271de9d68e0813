#include "resource/res_file.h"

#include "resource/byte_reader.h"

namespace ce::resource {

namespace {

// DataSize, HeaderSize, the two shortest ids, DataVersion, MemoryFlags, LanguageId, Version,
// Characteristics.
constexpr size_t kMinHeaderSize = 32;

// A type or a name inside a header: 0xFFFF and an id, or a null-terminated string.
std::optional<ResourceName> ReadName(ByteReader& reader) {
  ByteReader peek = reader;
  if (peek.U16() == 0xFFFF) {
    reader.Skip(2);
    uint16_t id = reader.U16();
    if (!reader.Ok()) return std::nullopt;
    return ResourceName(id);
  }
  std::wstring name = reader.Utf16String();
  if (!reader.Ok()) return std::nullopt;
  return ResourceName(std::move(name));
}

std::optional<ResEntry> ReadEntry(std::span<const std::byte> bytes, size_t offset, size_t& next) {
  ByteReader reader(bytes, offset);
  uint32_t dataSize = reader.U32();
  uint32_t headerSize = reader.U32();
  if (!reader.Ok() || headerSize < kMinHeaderSize || headerSize > bytes.size() - offset ||
      dataSize > bytes.size() - offset - headerSize) {
    return std::nullopt;
  }
  // The fields of the header are read within the header alone.
  ByteReader header(bytes.subspan(offset, headerSize), 8);
  auto type = ReadName(header);
  auto name = type ? ReadName(header) : std::nullopt;
  if (!name) return std::nullopt;
  header.Align(4);
  ResEntry entry{*type, *name};
  entry.dataVersion = header.U32();
  entry.memoryFlags = header.U16();
  entry.language = header.U16();
  entry.version = header.U32();
  entry.characteristics = header.U32();
  if (!header.Ok()) return std::nullopt;
  entry.dataOffset = offset + headerSize;
  entry.dataSize = dataSize;
  // The next header starts on a 4-byte boundary; padding may be missing after the last entry.
  size_t end = entry.dataOffset + dataSize;
  next = std::min(end + (4 - end % 4) % 4, bytes.size());
  return entry;
}

}  // namespace

std::optional<std::vector<ResEntry>> ParseResFile(std::span<const std::byte> bytes) {
  size_t offset = 0;
  auto first = ReadEntry(bytes, offset, offset);
  if (!first || first->dataSize != 0 || !first->type.IsId() || first->type.Id() != 0 ||
      !first->name.IsId() || first->name.Id() != 0) {
    return std::nullopt;
  }
  std::vector<ResEntry> entries;
  while (offset < bytes.size()) {
    auto entry = ReadEntry(bytes, offset, offset);
    if (!entry) return std::nullopt;
    entries.push_back(std::move(*entry));
  }
  return entries;
}

}  // namespace ce::resource
