#include "gdi/object_table.h"

namespace ce::gdi {

namespace {

// The slots made at the start, enough for the stock objects and a few contexts.
constexpr size_t kFirstSlots = 64;

}  // namespace

ObjectTable::ObjectTable() : free_(new uint32_t[kCapacity]) {
  slots_.reserve(kCapacity);
  MakeSlots(kFirstSlots);
}

ObjectTable::~ObjectTable() = default;

ObjectTable::Slot* ObjectTable::TakeNew() {
  if (used_ == kCapacity) return nullptr;
  if (used_ == slots_.size()) MakeSlots(2 * slots_.size());
  return Name(used_++);
}

void ObjectTable::MakeSlots(size_t count) {
  for (size_t i = slots_.size(); i < count; ++i)
    slots_.push_back(Slot{FreeHandle(i), ObjectRecord{}});
  mask_ = count - 1;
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
