// The table of live GDI objects by handle, with what a device context needs to know of each:
// whether it is a stock object and how many contexts have it selected.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "device/device.h"
#include "gdi/device_context.h"
#include "gdi/objects.h"

namespace ce::gdi {

// One alternative per ObjectKind, in the same order.
using Object = std::variant<Bitmap, Pen, Brush, Font, DeviceContext>;

struct ObjectRecord {
  Object object;
  bool stock = false;
  int selections = 0;  // the device contexts that have it selected

  // Counts a context selecting (+1) or deselecting (-1) the object. Stock objects are counted
  // too, without a test for them, though nothing reads their count: they are never deleted.
  void CountSelection(int change) { selections += change; }

  ObjectKind Kind() const { return static_cast<ObjectKind>(object.index()); }
  template <class T>
  T* As() {
    return std::get_if<T>(&object);
  }
};

// Objects live in slots that are used again once their object is deleted, so that making and
// deleting an object allocates nothing. A handle names its slot: bits 2 to 17 hold the slot's
// index and the bits above a fresh device handle, so that no two objects, alive or deleted,
// share a handle, and no GDI handle equals a handle of another kind.
class ObjectTable {
 public:
  // The most objects alive at once.
  static constexpr size_t kCapacity = size_t{1} << 16;

  ObjectTable();
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  // Adds an object (of one of the kinds of Object) under a fresh handle and returns the
  // handle; null when the table is full.
  template <class T>
  HGDIOBJ Add(T object, bool stock = false) {
    Slot* slot = Take();
    if (slot == nullptr) return nullptr;
    // A slot used again mostly holds an object of the same kind: assigned, not remade.
    if (T* same = slot->record.template As<T>())
      *same = std::move(object);
    else
      slot->record.object.template emplace<T>(std::move(object));
    slot->record.stock = stock;
    // No count to reset: an object is deleted only when no context has it selected.
    return slot->handle;
  }
  // Null for a handle that names no live object. Any handle lands on a made slot, and a free
  // slot's handle names another slot, so one comparison refuses a deleted handle, a made-up
  // one and null alike.
  ObjectRecord* Find(HANDLE handle) {
    Slot& slot = slots_[IndexOf(handle)];
    return slot.handle == handle ? &slot.record : nullptr;
  }
  const ObjectRecord* Find(HANDLE handle) const {
    return const_cast<ObjectTable*>(this)->Find(handle);
  }
  // The object of that type under the handle; null for no object or one of another kind.
  template <class T>
  T* Find(HANDLE handle) {
    ObjectRecord* record = Find(handle);
    return record != nullptr ? record->As<T>() : nullptr;
  }
  void Remove(HANDLE handle) {
    const size_t index = IndexOf(handle);
    Slot& slot = slots_[index];
    if (slot.handle != handle) return;
    slot.handle = FreeHandle(index);
    // A bitmap lets go of its pixels at once; the other kinds own nothing.
    if (slot.record.Kind() == ObjectKind::Bitmap) [[unlikely]]
      ReleasePixels(slot.record);
    free_[freeCount_++] = static_cast<uint32_t>(index);
  }

  // Live objects that are not stock objects: of one kind, and in all.
  int Count(ObjectKind kind) const;
  int Count() const;

 private:
  struct Slot {
    HANDLE handle;  // FreeHandle(its index) while the slot is free
    ObjectRecord record;
  };

  // The slot a handle lands on: its index bits, those beyond the made slots masked off.
  size_t IndexOf(HANDLE handle) const {
    return (reinterpret_cast<uintptr_t>(handle) >> 2) & mask_;
  }
  // What a free slot holds for a handle: a value that lands on another slot (there are always
  // many), so that no lookup matches it, and which is not null either, as null lands on slot 0.
  static HANDLE FreeHandle(size_t index) {
    return reinterpret_cast<HANDLE>(~(uintptr_t{index} << 2));
  }
  bool IsFree(size_t index) const { return slots_[index].handle == FreeHandle(index); }

  // A free slot under a fresh handle; null when every slot is taken.
  Slot* Take() {
    if (freeCount_ == 0) [[unlikely]]
      return TakeNew();
    return Name(free_[--freeCount_]);
  }
  // A slot never used before, under a fresh handle; null when every slot is taken.
  Slot* TakeNew();
  // Makes free slots up to `count` (a power of two, at most kCapacity).
  void MakeSlots(size_t count);
  // Gives a slot a fresh handle.
  Slot* Name(size_t index) {
    Slot& slot = slots_[index];
    // Shifting a device handle (a multiple of 4) past the index keeps bits 2 to 17 for it.
    slot.handle = reinterpret_cast<HANDLE>((Device::Current().NewHandle() << 16) | (index << 2));
    return &slot;
  }
  static void ReleasePixels(ObjectRecord& bitmap);

  // Room for every slot is reserved at the start, so records never move while they live; slots
  // are made (as free slots) a power of two at a time.
  std::vector<Slot> slots_;
  size_t mask_ = 0;  // slots_.size() - 1
  size_t used_ = 0;  // the slots ever taken: the first used_ of slots_
  // The free slots, the last freed last; room for all of them is made at the start.
  std::unique_ptr<uint32_t[]> free_;
  size_t freeCount_ = 0;
};

static_assert(std::is_same_v<std::variant_alternative_t<int(ObjectKind::Bitmap), Object>, Bitmap>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ObjectKind::Pen), Object>, Pen>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ObjectKind::Brush), Object>, Brush>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ObjectKind::Font), Object>, Font>);
static_assert(
    std::is_same_v<std::variant_alternative_t<int(ObjectKind::Dc), Object>, DeviceContext>);
static_assert(std::variant_size_v<Object> == kObjectKinds);
// Removing an object frees a bitmap's pixels and leaves the other kinds where they lie.
static_assert(std::is_trivially_destructible_v<Pen> && std::is_trivially_destructible_v<Brush> &&
              std::is_trivially_destructible_v<Font> &&
              std::is_trivially_destructible_v<DeviceContext>);

}  // namespace ce::gdi
