// The device's sound in the browser, through Web Audio: the mixer's two voices, the program's
// sound and the system beep, each sound replacing what its voice plays.
//
// Browsers let a page make sound only once the user has acted on it: the audio context is made
// on the first pointerdown, touchstart or keydown (and the release of a touch or a click, which
// is what activates a phone's page) and resumed on the next one whenever the browser has
// suspended it. A sound started before then is not lost and not played late from its
// beginning: it runs silently from the moment it was started, and if the user acts while it
// would still be playing, the rest of it is heard from there; a sound over by then is never
// heard. Play answers true for it, as the voice does play it.
#pragma once

#include <memory>

#include "sound/mixer.h"
#include "sound/pcm.h"

namespace ce {

class WebAudio {
 public:
  WebAudio();
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Starts the sound on its voice, stopping what the voice played; no sound stops the voice.
  // False when the browser has no Web Audio, or could not make or use its audio context.
  bool Play(std::shared_ptr<const sound::Pcm> pcm, sound::Voice voice);
};

}  // namespace ce
