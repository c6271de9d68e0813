// The platform's resource functions over the device's modules.
#include <windows.h>

#include <algorithm>

#include "device/device.h"
#include "device/faults.h"
#include "gdi/gdi_state.h"
#include "resource/dib.h"
#include "resource/module_table.h"

namespace {

using ce::resource::ModuleTable;
using ce::resource::ResourceName;

ModuleTable& Modules() { return ce::Device::Current().Modules(); }

}  // namespace

HRSRC FindResourceW(HINSTANCE module, LPCWSTR name, LPCWSTR type) {
  ModuleTable& modules = Modules();
  const ce::resource::Module* found = modules.Find(module, true);
  auto resourceName = ResourceName::FromPointer(name);
  auto resourceType = ResourceName::FromPointer(type);
  if (found == nullptr || !resourceName || !resourceType) return nullptr;
  const ce::resource::Resource* resource = found->Find(*resourceType, *resourceName);
  return resource != nullptr ? modules.HandleOf(*resource) : nullptr;
}

// The loaded resource is its data itself, which stays in place while the module lives.
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource) {
  ModuleTable& modules = Modules();
  const ce::resource::Module* found = modules.Find(module, true);
  const ce::resource::Resource* loaded =
      found != nullptr ? modules.FindHandle(*found, resource) : nullptr;
  if (loaded == nullptr) return nullptr;
  return const_cast<std::byte*>(loaded->data.data());
}

LPVOID LockResource(HGLOBAL data) { return Modules().ResourceAt(data) != nullptr ? data : nullptr; }

DWORD SizeofResource(HINSTANCE module, HRSRC resource) {
  ModuleTable& modules = Modules();
  const ce::resource::Module* found = modules.Find(module, true);
  const ce::resource::Resource* loaded =
      found != nullptr ? modules.FindHandle(*found, resource) : nullptr;
  return loaded != nullptr ? static_cast<DWORD>(loaded->data.size()) : 0;
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int max) {
  const ce::resource::Module* module = Modules().Find(instance, true);
  const std::wstring* text = module != nullptr ? module->String(id) : nullptr;
  if (buffer == nullptr || max < 0) return 0;
  if (max == 0) {
    // A limit of 0 asks for a read-only pointer to the string itself, which is not terminated.
    *reinterpret_cast<const WCHAR**>(buffer) = text != nullptr ? text->data() : nullptr;
    return text != nullptr ? static_cast<int>(text->size()) : 0;
  }
  size_t count = text != nullptr ? std::min(text->size(), static_cast<size_t>(max) - 1) : 0;
  if (text != nullptr) std::copy_n(text->begin(), count, buffer);
  buffer[count] = L'\0';
  return static_cast<int>(count);
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  ce::Device& device = ce::Device::Current();
  const ce::resource::Module* module = device.Modules().Find(instance);
  auto resourceName = ResourceName::FromPointer(name);
  if (module == nullptr || !resourceName) return nullptr;
  if (ce::InjectedFault(ce::FaultSite::LoadBitmap, name)) return nullptr;
  const ce::resource::Resource* resource = module->Find(ce::resource::kTypeBitmap, *resourceName);
  if (resource == nullptr) return nullptr;
  const ce::resource::DibImage* image = module->Bitmap(*resource);
  if (image == nullptr) return nullptr;
  return device.Gdi().CreateBitmapFromPixels(image->width, image->height, image->pixels.data());
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  auto resourceName = ResourceName::FromPointer(name);
  return resourceName ? Modules().LoadIcon(instance, *resourceName) : nullptr;
}
