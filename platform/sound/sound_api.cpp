// PlaySoundW and MessageBeep.
#include <mmsystem.h>

#include <string>

#include "device/device.h"
#include "device/faults.h"
#include "resource/module_table.h"
#include "sound/mixer.h"
#include "sound/pcm.h"
#include "sound/system_sounds.h"

namespace {

std::string Describe(const ce::resource::ResourceName& name) {
  if (name.IsId()) return "WAVE " + std::to_string(name.Id());
  return "WAVE " + std::string(name.Name().begin(), name.Name().end());
}

}  // namespace

BOOL PlaySoundW(LPCWSTR sound, HINSTANCE module, DWORD flags) {
  ce::Device& device = ce::Device::Current();
  if (sound == nullptr) {
    // No sound: the one playing stops.
    device.GetBackend().Play(nullptr, ce::sound::Voice::Sound, "stop");
    return TRUE;
  }
  // Only wave resources of a module play, and only without waiting: the program plays nothing
  // from files or memory and never waits for a sound.
  if ((flags & SND_RESOURCE) != SND_RESOURCE || (flags & SND_ASYNC) == 0) return FALSE;
  auto name = ce::resource::ResourceName::FromPointer(sound);
  if (!name) return FALSE;
  auto bytes = device.Modules().Data(module, ce::resource::kTypeWave, *name);
  if (!bytes) return FALSE;
  auto pcm = ce::sound::ReadWave(
      std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!pcm) return FALSE;
  if (ce::InjectedFault(ce::FaultSite::Audio, nullptr)) return FALSE;
  return device.GetBackend().Play(std::make_shared<const ce::sound::Pcm>(std::move(*pcm)),
                                  ce::sound::Voice::Sound, Describe(*name))
             ? TRUE
             : FALSE;
}

BOOL MessageBeep(UINT type) {
  if (ce::InjectedFault(ce::FaultSite::Audio, nullptr)) return FALSE;
  return ce::Device::Current().GetBackend().Play(ce::sound::SystemSound(type),
                                                 ce::sound::Voice::Beep,
                                                 "beep " + std::to_string(type))
             ? TRUE
             : FALSE;
}
