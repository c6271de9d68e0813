#include "resource/resource_name.h"

#include <algorithm>

namespace ce::resource {

namespace {

wchar_t FoldCase(wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; }

}  // namespace

std::optional<ResourceName> ResourceName::FromPointer(LPCWSTR pointer) {
  if (pointer == nullptr) return std::nullopt;
  if (IS_INTRESOURCE(pointer)) return ResourceName(static_cast<uint16_t>(LOWORD(pointer)));
  std::wstring name(pointer);
  if (name.empty()) return std::nullopt;
  if (name.size() > 1 && name[0] == L'#') {
    unsigned value = 0;
    bool digits = name.size() <= 6;
    for (size_t i = 1; digits && i < name.size(); ++i) {
      digits = name[i] >= L'0' && name[i] <= L'9';
      value = value * 10 + static_cast<unsigned>(name[i] - L'0');
    }
    if (digits) {
      if (value == 0 || value > 0xFFFF) return std::nullopt;
      return ResourceName(static_cast<uint16_t>(value));
    }
  }
  return ResourceName(std::move(name));
}

bool operator==(const ResourceName& a, const ResourceName& b) {
  if (a.IsId() || b.IsId()) return a.IsId() && b.IsId() && a.id_ == b.id_;
  return std::equal(a.name_.begin(), a.name_.end(), b.name_.begin(), b.name_.end(),
                    [](wchar_t x, wchar_t y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace ce::resource
