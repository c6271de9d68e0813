#include "resource/module_table.h"

#include "device/device.h"

namespace ce::resource {

namespace {

template <class Handle>
Handle NewHandle() {
  return reinterpret_cast<Handle>(Device::Current().NewHandle());
}

}  // namespace

ModuleTable::ModuleTable() = default;
ModuleTable::~ModuleTable() = default;

HINSTANCE ModuleTable::Register(std::span<const std::byte> res) {
  std::unique_ptr<Module> module = Module::Load(res);
  if (!module) return nullptr;
  for (const Resource& resource : module->Resources()) {
    auto handle = NewHandle<HRSRC>();
    handles_.emplace(&resource, handle);
    resources_.emplace(handle, Owned{module.get(), &resource});
    byData_.emplace(resource.data.data(), &resource);
  }
  auto instance = NewHandle<HINSTANCE>();
  modules_.push_back(Entry{instance, std::move(module)});
  return instance;
}

HINSTANCE ModuleTable::RegisterProgram(const unsigned char* res, unsigned long size) {
  if (program_ == nullptr && res != nullptr) {
    program_ = Register(std::as_bytes(std::span(res, size)));
  }
  return program_;
}

const Module* ModuleTable::Find(HINSTANCE instance, bool nullIsProgram) const {
  if (instance == nullptr && nullIsProgram) instance = program_;
  if (instance == nullptr) return nullptr;
  for (const Entry& entry : modules_) {
    if (entry.instance == instance) return entry.module.get();
  }
  return nullptr;
}

HRSRC ModuleTable::HandleOf(const Resource& resource) const {
  auto it = handles_.find(&resource);
  return it == handles_.end() ? nullptr : it->second;
}

const Resource* ModuleTable::FindHandle(const Module& module, HRSRC handle) const {
  auto it = resources_.find(handle);
  return it != resources_.end() && it->second.module == &module ? it->second.resource : nullptr;
}

const Resource* ModuleTable::ResourceAt(const void* data) const {
  auto it = byData_.find(static_cast<const std::byte*>(data));
  return it == byData_.end() ? nullptr : it->second;
}

std::optional<std::span<const std::byte>> ModuleTable::Data(HINSTANCE instance,
                                                            const ResourceName& type,
                                                            const ResourceName& name) const {
  const Module* module = Find(instance, true);
  const Resource* resource = module != nullptr ? module->Find(type, name) : nullptr;
  if (resource == nullptr) return std::nullopt;
  return resource->data;
}

HICON ModuleTable::LoadIcon(HINSTANCE instance, const ResourceName& name) {
  const Module* module = Find(instance);
  const Resource* group = module != nullptr ? module->Find(kTypeGroupIcon, name) : nullptr;
  if (group == nullptr) return nullptr;
  if (auto it = iconOfGroup_.find(group); it != iconOfGroup_.end()) return it->second;
  auto icon = LoadIconGroup(*module, name);
  if (!icon) return nullptr;
  auto handle = NewHandle<HICON>();
  icons_.emplace(handle, std::move(*icon));
  iconOfGroup_.emplace(group, handle);
  return handle;
}

const Icon* ModuleTable::FindIcon(HICON icon) const {
  auto it = icons_.find(icon);
  return it == icons_.end() ? nullptr : &it->second;
}

}  // namespace ce::resource
