#include "gdi/object_table.h"

namespace ce::gdi {

namespace {

// The records made at the start, enough for the stock objects and a few contexts.
constexpr size_t kFirstRecords = 64;

}  // namespace

ObjectTable::ObjectTable() {
  records_.reserve(kCapacity);
  MakeRecords(kFirstRecords);
}

ObjectTable::~ObjectTable() = default;

ObjectRecord* ObjectTable::TakeNew() {
  if (used_ < kCapacity) {
    if (used_ == records_.size()) MakeRecords(2 * records_.size());
    return &Name(used_++);
  }
  for (FreeRecords& free : free_)
    if (!free.Empty()) return &Name(free.Pop());
  return nullptr;
}

void ObjectTable::MakeRecords(size_t count) {
  for (size_t i = records_.size(); i < count; ++i) records_.emplace_back().handle = FreeHandle(i);
  offsetMask_ = (count - 1) * sizeof(ObjectRecord);
}

void ObjectTable::ReleasePixels(ObjectRecord& bitmap) { bitmap.Get<Bitmap>().surface = Surface(); }

int ObjectTable::Count(ObjectKind kind) const {
  int count = 0;
  for (size_t i = 0; i < used_; ++i)
    if (!IsFree(i) && !records_[i].stock && records_[i].Kind() == kind) ++count;
  return count;
}

int ObjectTable::Count() const {
  int count = 0;
  for (size_t i = 0; i < used_; ++i)
    if (!IsFree(i) && !records_[i].stock) ++count;
  return count;
}

}  // namespace ce::gdi
