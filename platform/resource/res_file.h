// The .res file format of the resource compiler: a sequence of entries, each a header (data
// size, header size, type, name, version and flags) followed by its data, every header and
// every data block starting on a 4-byte boundary. The file opens with an empty entry that
// marks the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "resource/resource_name.h"

namespace ce::resource {

struct ResEntry {
  ResourceName type;
  ResourceName name;
  uint32_t dataVersion = 0;
  uint16_t memoryFlags = 0;
  uint16_t language = 0;
  uint32_t version = 0;
  uint32_t characteristics = 0;
  size_t dataOffset = 0;  // from the start of the file
  size_t dataSize = 0;
};

// The entries of a .res file in file order, the opening empty entry left out. None for bytes
// that are not a whole, well-formed .res file: no opening entry, a header or data block that
// runs past the end, a header too small for its fields, a type or name that is not
// terminated inside its header.
std::optional<std::vector<ResEntry>> ParseResFile(std::span<const std::byte> bytes);

}  // namespace ce::resource
