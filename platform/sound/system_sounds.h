// The device's own short system sounds, which MessageBeep plays.
#pragma once

#include <memory>

#include "sound/pcm.h"

namespace ce::sound {

// The sound for a MessageBeep type: MB_OK (0) and 0xFFFFFFFF a soft chime, MB_ICONHAND a
// low double tone, MB_ICONQUESTION, MB_ICONEXCLAMATION and MB_ICONASTERISK tones of their own.
std::shared_ptr<const Pcm> SystemSound(unsigned type);

}  // namespace ce::sound
