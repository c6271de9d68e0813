// libFuzzer: the resource loader. The first byte chooses what the rest is: a whole .res file,
// which becomes a module of a running device whose every resource is then loaded through the
// platform's functions, or one resource's data alone: a DLGTEMPLATE, a bitmap (DIB) or a WAVE
// file. Nothing may crash, hang or leak, whatever the bytes.
#include <windows.h>
#include <mmsystem.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "gdi/inspect.h"
#include "resource/dialog_template.h"
#include "resource/dib.h"
#include "resource/module_table.h"
#include "resource/res_file.h"
#include "sound/pcm.h"

namespace {

using ce::resource::ResourceName;

LPCWSTR Pointer(const ResourceName& name) {
  return name.IsId() ? MAKEINTRESOURCEW(name.Id()) : name.Name().c_str();
}

// Loads every resource of a module the way the program would.
void LoadEverything(HINSTANCE instance, const ce::resource::Module& module) {
  for (const ce::resource::Resource& r : module.Resources()) {
    if (r.type == ce::resource::kTypeBitmap) {
      if (HBITMAP b = LoadBitmapW(instance, Pointer(r.name))) {
        BITMAP info;
        GetObjectW(b, sizeof info, &info);
        DeleteObject(b);
      }
    } else if (r.type == ce::resource::kTypeString && r.name.IsId()) {
      wchar_t text[256];
      for (UINT i = 0; i < 16; ++i)
        LoadStringW(instance, (static_cast<UINT>(r.name.Id()) - 1) * 16 + i, text, 256);
    } else if (r.type == ce::resource::kTypeDialog) {
      HRSRC found = FindResourceW(instance, Pointer(r.name), MAKEINTRESOURCEW(5));
      HGLOBAL data = LoadResource(instance, found);
      DWORD size = SizeofResource(instance, found);
      if (data != nullptr)
        ce::resource::ParseDialogTemplate(std::span(static_cast<const std::byte*>(data), size));
    } else if (r.type == ce::resource::kTypeGroupIcon) {
      LoadIconW(instance, Pointer(r.name));
    } else if (r.type == ce::resource::kTypeWave) {
      PlaySoundW(Pointer(r.name), instance, SND_RESOURCE | SND_ASYNC);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      if (!ce::resource::ParseResFile(bytes)) return 0;
      ce::Device device(std::make_unique<ce::HeadlessBackend>());
      HINSTANCE instance = device.Modules().Register(bytes);
      if (instance == nullptr) return 0;
      const int before = ce::gdi::LiveObjectCount();
      LoadEverything(instance, *device.Modules().Find(instance));
      if (ce::gdi::LiveObjectCount() != before) std::abort();  // a bitmap outlived its delete
      break;
    }
    case 1:
      ce::resource::ParseDialogTemplate(bytes);
      break;
    case 2:
      ce::resource::DecodeBitmap(bytes);
      ce::resource::DecodeIconImage(bytes);
      break;
    case 3:
      ce::sound::ReadWave(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
      break;
  }
  return 0;
}
