#include "resource/icon.h"

#include "resource/byte_reader.h"

namespace ce::resource {

namespace {

constexpr uint16_t kIconDirType = 1;
constexpr size_t kGroupEntrySize = 14;

}  // namespace

const DibImage& Icon::Best(int size) const {
  const DibImage* best = &images_.front();
  auto better = [size](const DibImage& a, const DibImage& b) {
    bool aFits = a.width >= size, bFits = b.width >= size;
    if (aFits != bFits) return aFits;
    return aFits ? a.width < b.width : a.width > b.width;
  };
  for (const DibImage& image : images_) {
    if (better(image, *best)) best = &image;
  }
  return *best;
}

std::optional<Icon> LoadIconGroup(const Module& module, const ResourceName& name) {
  const Resource* group = module.Find(kTypeGroupIcon, name);
  if (group == nullptr) return std::nullopt;
  // The header (reserved, type, count), then per image: width, height, colours, reserved,
  // planes, bit count, byte size and the id of its icon resource.
  ByteReader reader(group->data);
  reader.Skip(2);
  uint16_t type = reader.U16();
  uint16_t count = reader.U16();
  if (!reader.Ok() || type != kIconDirType) return std::nullopt;
  std::vector<DibImage> images;
  for (uint16_t i = 0; i < count; ++i) {
    ByteReader entry(reader.Bytes(kGroupEntrySize));
    if (!reader.Ok()) break;
    entry.Skip(12);
    const Resource* image = module.Find(kTypeIcon, entry.U16());
    if (image == nullptr) continue;
    if (auto decoded = DecodeIconImage(image->data)) images.push_back(std::move(*decoded));
  }
  if (images.empty()) return std::nullopt;
  return Icon(std::move(images));
}

}  // namespace ce::resource
