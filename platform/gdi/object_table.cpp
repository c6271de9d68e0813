#include "gdi/object_table.h"

namespace ce::gdi {

ObjectTable::ObjectTable() : free_(new uint32_t[kCapacity]) { slots_.reserve(kCapacity); }

ObjectTable::~ObjectTable() = default;

ObjectTable::Slot* ObjectTable::TakeNew() {
  if (used_ == kCapacity) return nullptr;
  slots_.push_back(Slot{FreeHandle(used_), ObjectRecord{}});
  return Name(used_++);
}

void ObjectTable::ReleasePixels(ObjectRecord& bitmap) { bitmap.As<Bitmap>()->surface = Surface(); }

int ObjectTable::Count(ObjectKind kind) const {
  int count = 0;
  for (size_t i = 0; i < used_; ++i)
    if (!IsFree(i) && !slots_[i].record.stock && slots_[i].record.Kind() == kind) ++count;
  return count;
}

int ObjectTable::Count() const {
  int count = 0;
  for (size_t i = 0; i < used_; ++i)
    if (!IsFree(i) && !slots_[i].record.stock) ++count;
  return count;
}

}  // namespace ce::gdi
