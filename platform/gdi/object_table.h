// The table of live GDI objects by handle, with what a device context needs to know of each:
// whether it is a stock object and how many contexts have it selected.
#pragma once

#include <windows.h>

#include <array>
#include <bit>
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

// The kind of an object type.
template <class T>
constexpr ObjectKind KindOf() {
  if constexpr (std::is_same_v<T, Bitmap>) return ObjectKind::Bitmap;
  if constexpr (std::is_same_v<T, Pen>) return ObjectKind::Pen;
  if constexpr (std::is_same_v<T, Brush>) return ObjectKind::Brush;
  if constexpr (std::is_same_v<T, Font>) return ObjectKind::Font;
  if constexpr (std::is_same_v<T, DeviceContext>) return ObjectKind::Dc;
}

// An object under its handle. The size is a power of two, so that the table finds a record with
// a shift.
struct alignas(128) ObjectRecord {
  // While the record is free, a value that names another record (see ObjectTable).
  HANDLE handle = nullptr;
  Object object;
  bool stock = false;
  int selections = 0;  // the device contexts that have it selected

  ObjectKind Kind() const { return static_cast<ObjectKind>(object.index()); }
  template <class T>
  T* As() {
    return std::get_if<T>(&object);
  }
  // The object of a record known to hold a T (the pen selected into a context, say).
  template <class T>
  T& Get() {
    if (Kind() != KindOf<T>()) __builtin_unreachable();
    return *std::get_if<T>(&object);
  }
};
static_assert(sizeof(ObjectRecord) == alignof(ObjectRecord));

// The most GDI objects alive at once.
inline constexpr size_t kMaxObjects = size_t{1} << 16;

// The indices of free records, the last freed on top. Room for every record is made at the start
// (and touched only as it is used).
class FreeRecords {
 public:
  FreeRecords() : indices_(new uint32_t[kMaxObjects]) {}

  bool Empty() const { return count_ == 0; }
  void Push(size_t index) { indices_[count_++] = static_cast<uint32_t>(index); }
  size_t Pop() { return indices_[--count_]; }

 private:
  std::unique_ptr<uint32_t[]> indices_;
  size_t count_ = 0;
};

// Objects live in records that are used again once their object is deleted, so that making and
// deleting an object allocates nothing. A handle names its record: bits 2 to 17 hold the
// record's index and the bits above a fresh device handle, so that no two objects, alive or
// deleted, share a handle, and no GDI handle equals a handle of another kind.
class ObjectTable {
 public:
  static constexpr size_t kCapacity = kMaxObjects;

  ObjectTable();
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  // Adds an object (of one of the kinds of Object) under a fresh handle and returns the
  // handle; null when the table is full.
  template <class T>
  HGDIOBJ Add(T object) {
    FreeRecords& free = free_[static_cast<size_t>(KindOf<T>())];
    if (free.Empty()) [[unlikely]]
      return AddNew(std::move(object));
    // A free record of the object's kind is assigned, not remade. It was never a stock object's,
    // and no context has it selected.
    ObjectRecord& record = Name(free.Pop());
    record.Get<T>() = std::move(object);
    return record.handle;
  }
  // A stock object: never deleted.
  template <class T>
  HGDIOBJ AddStock(T object) {
    HGDIOBJ handle = Add(std::move(object));
    if (handle != nullptr) Find(handle)->stock = true;
    return handle;
  }
  // Null for a handle that names no live object. Any handle lands on a made record, and a free
  // record's handle names another record, so one comparison refuses a deleted handle, a
  // made-up one and null alike.
  ObjectRecord* Find(HANDLE handle) {
    ObjectRecord& record = At(handle);
    return record.handle == handle ? &record : nullptr;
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
  // Deletes the object of a record of this table.
  void Remove(ObjectRecord& record) {
    const size_t index = static_cast<size_t>(&record - records_.data());
    record.handle = FreeHandle(index);
    free_[static_cast<size_t>(record.Kind())].Push(index);
    // A bitmap lets go of its pixels at once; the other kinds own nothing.
    if (record.Kind() == ObjectKind::Bitmap) [[unlikely]]
      ReleasePixels(record);
  }

  // Live objects that are not stock objects: of one kind, and in all.
  int Count(ObjectKind kind) const;
  int Count() const;

 private:
  // The record a handle lands on: its index bits, those beyond the made records masked off.
  ObjectRecord& At(HANDLE handle) {
    constexpr int kShift = std::countr_zero(sizeof(ObjectRecord)) - 2;
    const uintptr_t offset = (reinterpret_cast<uintptr_t>(handle) << kShift) & offsetMask_;
    return *reinterpret_cast<ObjectRecord*>(reinterpret_cast<char*>(records_.data()) + offset);
  }
  // What a free record holds for a handle: a value that lands on another record (there are
  // always many), so that no lookup matches it, and which is not null either, as null lands on
  // record 0.
  static HANDLE FreeHandle(size_t index) {
    return reinterpret_cast<HANDLE>(~(uintptr_t{index} << 2));
  }
  bool IsFree(size_t index) const { return records_[index].handle == FreeHandle(index); }

  // Add for a table without a free record of the object's kind: a record never used before,
  // or else a free one of another kind.
  template <class T>
  [[gnu::noinline]] HGDIOBJ AddNew(T object) {
    ObjectRecord* record = TakeNew();
    if (record == nullptr) return nullptr;
    record->object.template emplace<T>(std::move(object));
    return record->handle;
  }
  // A record never used before, or a free one of any kind, under a fresh handle; null when
  // every record is taken.
  ObjectRecord* TakeNew();
  // Makes free records up to `count` (a power of two, at most kCapacity).
  void MakeRecords(size_t count);
  // Gives a record a fresh handle.
  ObjectRecord& Name(size_t index) {
    ObjectRecord& record = records_[index];
    // Shifting a device handle (a multiple of 4) past the index keeps bits 2 to 17 for it.
    record.handle =
        reinterpret_cast<HANDLE>((Device::Current().NewHandle() << 16) | (index << 2));
    return record;
  }
  static void ReleasePixels(ObjectRecord& bitmap);

  // Room for every record is reserved at the start, so records never move while they live;
  // they are made (as free records) a power of two at a time.
  std::vector<ObjectRecord> records_;
  uintptr_t offsetMask_ = 0;  // the byte offsets of the made records: (size - 1) * record size
  size_t used_ = 0;           // the records ever taken: the first used_ of records_
  // The free records of each kind (the kind they held last), so that a record is mostly used
  // again for an object of the same kind.
  std::array<FreeRecords, kObjectKinds> free_;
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
