// Icons: a group-icon resource lists the images of one icon (sizes and depths), each image an
// icon resource of its own.
#pragma once

#include <optional>
#include <vector>

#include "resource/dib.h"
#include "resource/module.h"

namespace ce::resource {

// The decoded images of one icon; pixels are 0xAARRGGBB with straight alpha (see
// DecodeIconImage).
class Icon {
 public:
  explicit Icon(std::vector<DibImage> images) : images_(std::move(images)) {}

  const std::vector<DibImage>& Images() const { return images_; }
  // The image to draw at `size` pixels: that size, else the smallest larger one, else the
  // largest.
  const DibImage& Best(int size) const;

 private:
  std::vector<DibImage> images_;  // never empty
};

// The icon of a group-icon resource of the module, from those of its images that decode (an
// image the group lists but the module lacks, or in a format other than a DIB, is left out).
// None when there is no such group or none of its images decodes.
std::optional<Icon> LoadIconGroup(const Module& module, const ResourceName& name);

}  // namespace ce::resource
