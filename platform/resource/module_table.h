// The device's modules: every registered .res file under its instance handle, the handles of
// their resources and the icons loaded from them. The device owns one; other subsystems reach
// it as ce::Device::Current().Modules().
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "resource/icon.h"
#include "resource/module.h"

namespace ce::resource {

class ModuleTable {
 public:
  ModuleTable();
  ~ModuleTable();
  ModuleTable(const ModuleTable&) = delete;
  ModuleTable& operator=(const ModuleTable&) = delete;

  // Registers a module from the bytes of a .res file, which are copied; its new instance
  // handle, or null for bytes that are not a well-formed .res file. The device must be current.
  HINSTANCE Register(std::span<const std::byte> res);
  // Registers the program's own module, the one a null instance stands for, from the bytes
  // the build embedded in the program. A second call returns the instance of the first.
  HINSTANCE RegisterProgram(const unsigned char* res, unsigned long size);
  HINSTANCE ProgramInstance() const { return program_; }

  // The module of an instance; null for a handle that names none. `nullIsProgram`: a null
  // instance stands for the program's module, as it does for the functions of the kernel.
  const Module* Find(HINSTANCE instance, bool nullIsProgram = false) const;

  // ---- Resource handles (FindResourceW, LoadResource) ----

  // The handle of a resource of a module; stable for the module's life.
  HRSRC HandleOf(const Resource& resource) const;
  // The resource under a handle, if it belongs to the module; null otherwise.
  const Resource* FindHandle(const Module& module, HRSRC handle) const;
  // The resource whose data starts at `data` (what LoadResource returns); null for any other
  // pointer. The dialog manager takes a template's bounds from here.
  const Resource* ResourceAt(const void* data) const;

  // The bytes of a resource by type and name; none when the module or the resource is missing.
  std::optional<std::span<const std::byte>> Data(HINSTANCE instance, const ResourceName& type,
                                                 const ResourceName& name) const;

  // ---- Icons ----

  // The icon of a group-icon resource, decoded on first use; every later call for the same
  // resource returns the same handle. Null when there is no such icon or none of its images
  // decodes.
  HICON LoadIcon(HINSTANCE instance, const ResourceName& name);
  // The icon under a handle; null for a handle that names none.
  const Icon* FindIcon(HICON icon) const;

 private:
  struct Entry {
    HINSTANCE instance;
    std::unique_ptr<Module> module;
  };

  std::vector<Entry> modules_;
  HINSTANCE program_ = nullptr;
  struct Owned {
    const Module* module;
    const Resource* resource;
  };

  std::unordered_map<const Resource*, HRSRC> handles_;
  std::unordered_map<HRSRC, Owned> resources_;
  std::unordered_map<const std::byte*, const Resource*> byData_;
  std::unordered_map<const Resource*, HICON> iconOfGroup_;
  std::unordered_map<HICON, Icon> icons_;
};

}  // namespace ce::resource
