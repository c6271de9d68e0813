// The type or the name of a resource: an integer id or a string. Strings compare without
// regard to ASCII case, as the platform's resource names do.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace ce::resource {

class ResourceName {
 public:
  // Implicit, so that an id can be passed wherever a name is taken.
  ResourceName(uint16_t id) : id_(id) {}
  explicit ResourceName(std::wstring name) : isId_(false), name_(std::move(name)) {}

  // A name as the platform's functions take it: an integer id made with MAKEINTRESOURCEW, a
  // string "#123" standing for id 123, or any other string. None for a null pointer, id 0 and
  // the empty string.
  static std::optional<ResourceName> FromPointer(LPCWSTR pointer);

  bool IsId() const { return isId_; }
  uint16_t Id() const { return id_; }
  const std::wstring& Name() const { return name_; }

  friend bool operator==(const ResourceName& a, const ResourceName& b);

 private:
  bool isId_ = true;
  uint16_t id_ = 0;
  std::wstring name_;
};

// The standard resource types.
inline const ResourceName kTypeBitmap{2};
inline const ResourceName kTypeIcon{3};
inline const ResourceName kTypeDialog{5};
inline const ResourceName kTypeString{6};
inline const ResourceName kTypeGroupIcon{14};
// Sounds are a type of the program's own, named by a string.
inline const ResourceName kTypeWave{std::wstring(L"WAVE")};

}  // namespace ce::resource
