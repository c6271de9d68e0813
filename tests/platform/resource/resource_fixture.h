// A running headless device with the program's own resources registered, and a builder of
// small .res files for the cases the program's resources do not hold.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "resource/module_table.h"
#include "resource/program_module.h"
#include "resource/resource_name.h"

namespace resource_test {

using Bytes = std::vector<std::byte>;

// Little-endian values appended to a byte vector.
class ByteWriter {
 public:
  ByteWriter& U8(unsigned v) {
    bytes.push_back(static_cast<std::byte>(v & 0xFF));
    return *this;
  }
  ByteWriter& U16(unsigned v) { return U8(v).U8(v >> 8); }
  ByteWriter& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  // UTF-16 units of a string (BMP characters only) and a terminator.
  ByteWriter& Utf16(const std::u16string& text) {
    for (char16_t unit : text) U16(unit);
    return U16(0);
  }
  ByteWriter& Append(std::span<const std::byte> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  ByteWriter& Align(size_t alignment) {
    while (bytes.size() % alignment != 0) U8(0);
    return *this;
  }

  Bytes bytes;
};

// A .res file, entry by entry, laid out as the resource compiler lays it out.
class ResBuilder {
 public:
  ResBuilder() { Add(ce::resource::ResourceName(0), ce::resource::ResourceName(0), {}); }

  ResBuilder& Add(const ce::resource::ResourceName& type, const ce::resource::ResourceName& name,
                  const Bytes& data) {
    ByteWriter header;
    WriteName(header, type);
    WriteName(header, name);
    header.Align(4);
    header.U32(0).U16(0x1030).U16(0x0409).U32(0).U32(0);
    out_.U32(static_cast<uint32_t>(data.size()));
    out_.U32(static_cast<uint32_t>(header.bytes.size() + 8));
    out_.Append(header.bytes).Append(data).Align(4);
    return *this;
  }
  const Bytes& Res() const { return out_.bytes; }

 private:
  static void WriteName(ByteWriter& w, const ce::resource::ResourceName& name) {
    if (name.IsId()) {
      w.U16(0xFFFF).U16(name.Id());
    } else {
      for (wchar_t c : name.Name()) w.U16(static_cast<unsigned>(c));
      w.U16(0);
    }
  }

  ByteWriter out_;
};

class ResourceTest : public ::testing::Test {
 protected:
  ce::Device device{std::make_unique<ce::HeadlessBackend>()};
  HINSTANCE instance = ce::resource::RegisterProgramModule();

  static ce::resource::ModuleTable& Modules() { return ce::Device::Current().Modules(); }
  // A module of the device made from a built .res file.
  static HINSTANCE Register(const ResBuilder& res) { return Modules().Register(res.Res()); }
  // The bytes of one of the program's resources.
  std::span<const std::byte> DataOf(const ce::resource::ResourceName& type, uint16_t id) {
    auto data = Modules().Data(instance, type, id);
    EXPECT_TRUE(data.has_value());
    return data.value_or(std::span<const std::byte>{});
  }
};

}  // namespace resource_test
