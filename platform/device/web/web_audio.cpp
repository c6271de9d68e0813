#include "device/web/web_audio.h"

#include <emscripten.h>

namespace {

// The page's side lives in Module.webAudio: the audio context once there is one, and for each
// voice the sound it plays (its samples, its rate, when it was started, the source playing it
// once one does). `started` counts the sources started, for the page's tests.
EM_JS(void, JsAudioOpen, (), {
  const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  const audio = {
    Context: typeof Context === "function" ? Context : null,
    context: null,
    failed: false,
    voices: [null, null],
    started: 0,
    removers: []
  };

  audio.stop = index => {
    const voice = audio.voices[index];
    audio.voices[index] = null;
    if (!voice || !voice.source) return;
    voice.source.onended = null;
    try {
      voice.source.stop();
    } catch (e) {
    }
    voice.source.disconnect();
  };

  // Plays the voice's sound from `offset` seconds in; throws when the context cannot.
  audio.start = (index, offset) => {
    const voice = audio.voices[index];
    const buffer = audio.context.createBuffer(1, voice.samples.length, voice.rate);
    if (offset >= buffer.duration) {
      audio.voices[index] = null;
      return;
    }
    buffer.getChannelData(0).set(voice.samples);
    const source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.context.destination);
    source.onended = () => {
      if (audio.voices[index] === voice) audio.voices[index] = null;
    };
    source.start(0, offset);
    voice.source = source;
    audio.started++;
  };

  // Once the context plays, the sounds started while it could not are heard from where they
  // have got to.
  audio.catchUp = () => {
    if (!audio.context || audio.context.state !== "running") return;
    const now = performance.now();
    for (let i = 0; i < audio.voices.length; i++) {
      const voice = audio.voices[i];
      if (!voice || voice.source) continue;
      try {
        audio.start(i, Math.max(0, now - voice.startedAt) / 1000);
      } catch (e) {
        audio.voices[i] = null;
      }
    }
  };

  // The user acted on the page: the context is made, or resumed when the browser suspended it.
  audio.wake = () => {
    if (!audio.Context || audio.failed) return;
    try {
      if (!audio.context) {
        audio.context = new audio.Context();
        audio.context.onstatechange = audio.catchUp;
      }
      if (audio.context.state === "running") {
        audio.catchUp();
      } else {
        audio.context.resume().then(audio.catchUp, () => {});
      }
    } catch (e) {
      audio.failed = true;
    }
  };

  // A touch activates a page when it is released, a mouse button when it is pressed.
  for (const type of ["pointerdown", "pointerup", "touchstart", "touchend", "keydown", "click"]) {
    const options = {capture: true, passive: true};
    globalThis.addEventListener(type, audio.wake, options);
    audio.removers.push(() => globalThis.removeEventListener(type, audio.wake, options));
  }
  Module["webAudio"] = audio;
});

EM_JS(void, JsAudioClose, (), {
  const audio = Module["webAudio"];
  for (const remove of audio.removers) remove();
  for (let i = 0; i < audio.voices.length; i++) audio.stop(i);
  if (audio.context) audio.context.close().catch(() => {});
  delete Module["webAudio"];
});

// 0 when the browser cannot play it: it has no Web Audio, or its context refused the sound.
EM_JS(int, JsAudioPlay, (int index, const int16_t* samples, int count, int rate), {
  const audio = Module["webAudio"];
  if (!audio.Context || audio.failed) return 0;
  audio.stop(index);
  if (count === 0) return 1;
  const data = new Float32Array(count);
  const first = samples >> 1;
  for (let i = 0; i < count; i++) data[i] = HEAP16[first + i] / 32768;
  const voice = {samples: data, rate: rate, startedAt: performance.now(), source: null};
  audio.voices[index] = voice;
  // A page the user has already acted on (before the program listened) may play at once.
  if (!audio.context && navigator.userActivation && navigator.userActivation.hasBeenActive) {
    audio.wake();
    if (audio.voices[index] !== voice) return 0;
  }
  if (voice.source || !audio.context || audio.context.state !== "running") return 1;
  try {
    audio.start(index, 0);
    return 1;
  } catch (e) {
    audio.voices[index] = null;
    return 0;
  }
});

}  // namespace

namespace ce {

WebAudio::WebAudio() { JsAudioOpen(); }

WebAudio::~WebAudio() { JsAudioClose(); }

bool WebAudio::Play(std::shared_ptr<const sound::Pcm> pcm, sound::Voice voice) {
  const int index = static_cast<int>(voice);
  if (!pcm) return JsAudioPlay(index, nullptr, 0, 0) != 0;
  return JsAudioPlay(index, pcm->samples.data(), static_cast<int>(pcm->samples.size()),
                     pcm->rate) != 0;
}

}  // namespace ce
