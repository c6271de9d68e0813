#include "gdi/object_table.h"

#include <algorithm>

#include "device/device.h"

namespace ce::gdi {

HGDIOBJ ObjectTable::Add(Object object, bool stock) {
  auto handle = reinterpret_cast<HGDIOBJ>(Device::Current().NewHandle());
  records_.emplace(handle, ObjectRecord{std::move(object), stock, 0});
  return handle;
}

ObjectRecord* ObjectTable::Find(HANDLE handle) {
  auto it = records_.find(handle);
  return it == records_.end() ? nullptr : &it->second;
}

const ObjectRecord* ObjectTable::Find(HANDLE handle) const {
  auto it = records_.find(handle);
  return it == records_.end() ? nullptr : &it->second;
}

void ObjectTable::Remove(HANDLE handle) { records_.erase(handle); }

int ObjectTable::Count(ObjectKind kind) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [kind](const auto& r) {
    return !r.second.stock && r.second.Kind() == kind;
  }));
}

int ObjectTable::Count() const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [](const auto& r) { return !r.second.stock; }));
}

}  // namespace ce::gdi
