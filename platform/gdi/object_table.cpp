#include "gdi/object_table.h"

namespace ce::gdi {

ObjectTable::ObjectTable() { slots_.reserve(kCapacity); }

ObjectTable::~ObjectTable() = default;

int ObjectTable::Count(ObjectKind kind) const {
  int count = 0;
  for (const Slot& slot : slots_)
    if (slot.handle != nullptr && !slot.record.stock && slot.record.Kind() == kind) ++count;
  return count;
}

int ObjectTable::Count() const {
  int count = 0;
  for (const Slot& slot : slots_)
    if (slot.handle != nullptr && !slot.record.stock) ++count;
  return count;
}

}  // namespace ce::gdi
