// The table of live GDI objects by handle, with what a device context needs to know of each:
// whether it is a stock object and how many contexts have it selected.
#pragma once

#include <windows.h>

#include <optional>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "gdi/device_context.h"
#include "gdi/objects.h"

namespace ce::gdi {

// One alternative per ObjectKind, in the same order.
using Object = std::variant<Bitmap, Pen, Brush, Font, DeviceContext>;

struct ObjectRecord {
  Object object;
  bool stock = false;
  int selections = 0;  // the device contexts that have it selected

  ObjectKind Kind() const { return static_cast<ObjectKind>(object.index()); }
  template <class T>
  T* As() {
    return std::get_if<T>(&object);
  }
};

class ObjectTable {
 public:
  // Adds an object under a fresh device handle and returns the handle.
  HGDIOBJ Add(Object object, bool stock = false);
  // Null for a handle that names no live object.
  ObjectRecord* Find(HANDLE handle);
  const ObjectRecord* Find(HANDLE handle) const;
  // The object of that type under the handle; null for no object or one of another kind.
  template <class T>
  T* Find(HANDLE handle) {
    ObjectRecord* record = Find(handle);
    return record != nullptr ? record->As<T>() : nullptr;
  }
  void Remove(HANDLE handle);

  // Live objects that are not stock objects: of one kind, and in all.
  int Count(ObjectKind kind) const;
  int Count() const;

 private:
  // Records never move while they live, so references to them stay valid.
  std::unordered_map<HANDLE, ObjectRecord> records_;
};

static_assert(std::is_same_v<std::variant_alternative_t<int(ObjectKind::Bitmap), Object>, Bitmap>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ObjectKind::Pen), Object>, Pen>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ObjectKind::Brush), Object>, Brush>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ObjectKind::Font), Object>, Font>);
static_assert(
    std::is_same_v<std::variant_alternative_t<int(ObjectKind::Dc), Object>, DeviceContext>);
static_assert(std::variant_size_v<Object> == kObjectKinds);

}  // namespace ce::gdi
