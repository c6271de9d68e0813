#include "resource/module.h"

#include <algorithm>

#include "resource/byte_reader.h"
#include "resource/res_file.h"

namespace ce::resource {

namespace {

// A string table is kept in blocks of 16 strings: block n (from 1) holds the ids 16 (n - 1) to
// 16 (n - 1) + 15, each string a count of UTF-16 units and the units, without terminator.
constexpr UINT kStringsPerBlock = 16;

}  // namespace

std::unique_ptr<Module> Module::Load(std::span<const std::byte> res) {
  auto entries = ParseResFile(res);
  if (!entries) return nullptr;
  std::unique_ptr<Module> module(new Module);
  module->bytes_.assign(res.begin(), res.end());
  std::span<const std::byte> bytes = module->bytes_;
  for (ResEntry& entry : *entries) {
    module->resources_.push_back(Resource{std::move(entry.type), std::move(entry.name),
                                          entry.language,
                                          bytes.subspan(entry.dataOffset, entry.dataSize)});
  }
  module->DecodeStrings();
  return module;
}

const DibImage* Module::Bitmap(const Resource& bitmap) const {
  auto [it, added] = bitmaps_.try_emplace(&bitmap);
  if (added) it->second = DecodeBitmap(bitmap.data);
  return it->second ? &*it->second : nullptr;
}

const Resource* Module::Find(const ResourceName& type, const ResourceName& name) const {
  auto it = std::find_if(resources_.begin(), resources_.end(), [&](const Resource& r) {
    return r.type == type && r.name == name;
  });
  return it == resources_.end() ? nullptr : &*it;
}

const std::wstring* Module::String(UINT id) const {
  auto it = strings_.find(id);
  return it == strings_.end() ? nullptr : &it->second;
}

void Module::DecodeStrings() {
  for (const Resource& block : resources_) {
    if (!(block.type == kTypeString) || !block.name.IsId() || block.name.Id() == 0) continue;
    UINT first = (block.name.Id() - 1u) * kStringsPerBlock;
    ByteReader reader(block.data);
    std::map<UINT, std::wstring> strings;
    for (UINT i = 0; i < kStringsPerBlock && reader.Ok(); ++i) {
      uint16_t length = reader.U16();
      std::vector<char16_t> units(length);
      for (char16_t& unit : units) unit = reader.U16();
      // An empty slot is no string at all.
      if (length != 0) strings.emplace(first + i, WideFromUtf16(units));
    }
    if (!reader.Ok()) continue;
    // The first block of an id wins, as Find takes the first resource.
    strings_.merge(strings);
  }
}

}  // namespace ce::resource
