// One module's resources: the bytes of its .res file, the table of its resources and its
// string table, decoded once when the module is loaded.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "resource/dib.h"
#include "resource/resource_name.h"

namespace ce::resource {

struct Resource {
  ResourceName type;
  ResourceName name;
  uint16_t language = 0;
  std::span<const std::byte> data;  // inside the module's own copy of the file
};

class Module {
 public:
  // A module holding a copy of the bytes of a .res file; null for bytes that are not a
  // well-formed .res file.
  static std::unique_ptr<Module> Load(std::span<const std::byte> res);

  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  std::span<const Resource> Resources() const { return resources_; }
  // The first resource of a type and name, in any language; null when there is none.
  const Resource* Find(const ResourceName& type, const ResourceName& name) const;
  // The string of an id in the string table; null when the table has none. A string-table
  // block that is cut short holds no strings.
  const std::wstring* String(UINT id) const;
  // The pixels of one of the module's bitmap resources, decoded the first time they are asked
  // for (a screen that tiles its background loads the same bitmap again and again); null for a
  // resource that does not decode.
  const DibImage* Bitmap(const Resource& bitmap) const;

 private:
  Module() = default;
  void DecodeStrings();

  std::vector<std::byte> bytes_;
  std::vector<Resource> resources_;
  std::map<UINT, std::wstring> strings_;
  mutable std::map<const Resource*, std::optional<DibImage>> bitmaps_;
};

}  // namespace ce::resource
