#include "registry/registry.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "device/device.h"

namespace ce::registry {

namespace {

// The platform's result for a handle whose key has been deleted since it was opened.
constexpr LONG kKeyDeleted = 1018;

// The key that a sub-key path (names separated by backslashes) names below `base`.
std::optional<KeyPath> Join(const KeyPath& base, std::wstring_view subKey) {
  KeyPath path = base;
  if (subKey.empty()) return path;
  for (size_t pos = 0;;) {
    const size_t slash = subKey.find(L'\\', pos);
    const std::wstring_view name = subKey.substr(pos, slash - pos);
    if (!ValidKeyName(name)) return std::nullopt;
    path.emplace_back(name);
    if (slash == std::wstring_view::npos) return path;
    pos = slash + 1;
  }
}

void Merge(const std::vector<HiveDocument::Section>& sections, HiveDocument& doc) {
  for (const HiveDocument::Section& section : sections) {
    doc.CreateKey(section.key);
    for (const auto& [name, value] : section.values) doc.SetValue(section.key, name, value);
  }
}

}  // namespace

void Reinstall(const HiveDocument& script, HiveDocument& doc) {
  const std::vector<HiveDocument::Section> sections = script.Sections();
  for (const HiveDocument::Section& section : sections) doc.DeleteKey(section.key);
  Merge(sections, doc);
}

LONG Registry::Open(HKEY parent, std::wstring_view subKey, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const KeyPath* base = Find(parent);
  if (base == nullptr) return ERROR_INVALID_HANDLE;
  std::optional<KeyPath> path = Join(*base, subKey);
  if (!path) return ERROR_INVALID_PARAMETER;
  const HiveDocument doc = Hive().Load();
  if (!doc.KeyExists(*base)) return kKeyDeleted;
  if (!doc.KeyExists(*path)) return ERROR_FILE_NOT_FOUND;
  *result = Add(std::move(*path));
  return ERROR_SUCCESS;
}

LONG Registry::Create(HKEY parent, std::wstring_view subKey, HKEY* result, DWORD* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const KeyPath* base = Find(parent);
  if (base == nullptr) return ERROR_INVALID_HANDLE;
  std::optional<KeyPath> path = Join(*base, subKey);
  if (!path) return ERROR_INVALID_PARAMETER;
  bool existed = false;
  const LONG status = Change([&](HiveDocument& doc) -> LONG {
    if (!doc.KeyExists(*base)) return kKeyDeleted;
    existed = doc.KeyExists(*path);
    doc.CreateKey(*path);
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return status;
  *result = Add(std::move(*path));
  if (disposition != nullptr) {
    *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  }
  return ERROR_SUCCESS;
}

LONG Registry::Query(HKEY key, std::wstring_view name, DWORD* type, BYTE* data,
                     DWORD* size) const {
  const KeyPath* path = Find(key);
  if (path == nullptr) return ERROR_INVALID_HANDLE;
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  const HiveDocument doc = Hive().Load();
  if (!doc.KeyExists(*path)) return kKeyDeleted;
  const Value* value = doc.FindValue(*path, name);
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;

  const auto needed = static_cast<DWORD>(value->data.size());
  if (type != nullptr) *type = value->type;
  if (data != nullptr) {
    if (*size < needed) {
      *size = needed;
      return ERROR_MORE_DATA;
    }
    if (needed > 0) std::memcpy(data, value->data.data(), needed);
  }
  if (size != nullptr) *size = needed;
  return ERROR_SUCCESS;
}

LONG Registry::Set(HKEY key, std::wstring_view name, DWORD type, const BYTE* data, DWORD size) {
  const KeyPath* path = Find(key);
  if (path == nullptr) return ERROR_INVALID_HANDLE;
  if (!ValidValueName(name) || (data == nullptr && size > 0)) return ERROR_INVALID_PARAMETER;
  const Value value{type, data == nullptr ? std::vector<uint8_t>()
                                          : std::vector<uint8_t>(data, data + size)};
  return Change([&](HiveDocument& doc) -> LONG {
    if (!doc.KeyExists(*path)) return kKeyDeleted;
    doc.SetValue(*path, name, value);
    return ERROR_SUCCESS;
  });
}

LONG Registry::Close(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  return open_.erase(reinterpret_cast<uintptr_t>(key)) == 1 ? ERROR_SUCCESS
                                                             : ERROR_INVALID_HANDLE;
}

LONG Registry::ApplyRegText(std::string_view text) {
  const HiveDocument script = HiveDocument::Parse(text);
  if (!script.HasHeader()) return ERROR_INVALID_PARAMETER;
  return Change([&](HiveDocument& doc) -> LONG {
    Merge(script.Sections(), doc);
    return ERROR_SUCCESS;
  });
}

LONG Registry::DeleteKey(std::wstring_view subKey) {
  const std::optional<KeyPath> path = Join(root_, subKey);
  if (!path || path->empty()) return ERROR_INVALID_PARAMETER;
  return Change([&](HiveDocument& doc) -> LONG {
    return doc.DeleteKey(*path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG Registry::Install(std::string_view text) {
  const HiveDocument script = HiveDocument::Parse(text);
  if (!script.HasHeader()) return ERROR_INVALID_PARAMETER;
  return Change([&](HiveDocument& doc) -> LONG {
    std::vector<HiveDocument::Section> missing = script.Sections();
    std::erase_if(missing, [&](const HiveDocument::Section& s) { return doc.KeyExists(s.key); });
    Merge(missing, doc);
    return ERROR_SUCCESS;
  });
}

LONG Registry::Reinstall(std::string_view text) {
  const HiveDocument script = HiveDocument::Parse(text);
  if (!script.HasHeader()) return ERROR_INVALID_PARAMETER;
  return Change(
      [&](HiveDocument& doc) -> LONG {
        registry::Reinstall(script, doc);
        return ERROR_SUCCESS;
      },
      true);
}

LONG Registry::Change(const std::function<LONG(HiveDocument&)>& edit, bool putAside) {
  HiveFile hive = Hive();
  if (putAside) hive.PutAsideWhatCannotBeRead();
  // Once a change has waited its time for the lock in vain, those that follow do not wait
  // again until they find it free: a program that saves its values one by one waits once.
  const LONG status =
      hive.Update(edit, lockStuck_ ? std::chrono::seconds(0) : kLockPatience);
  lockStuck_ = hive.LockTimedOut();
  lastFailure_ = hive.Failure();
  anyFailed_ = anyFailed_ || !lastFailure_.empty();
  return status;
}

const KeyPath* Registry::Find(HKEY key) const {
  if (key == HKEY_LOCAL_MACHINE) return &root_;
  const auto found = open_.find(reinterpret_cast<uintptr_t>(key));
  return found == open_.end() ? nullptr : &found->second;
}

HKEY Registry::Add(KeyPath path) {
  const uintptr_t handle = Device::Current().NewHandle();
  open_.emplace(handle, std::move(path));
  return reinterpret_cast<HKEY>(handle);
}

}  // namespace ce::registry
