// The browser backend: the screen in the page's canvas, pointer events (mouse, pen, touch) as
// the stylus, the page's visibility and focus as activation, Web Audio for sound, the clock of
// the page.
//
// The program's thread is the page's own: while the program waits for input, its WebAssembly
// stack is set aside (Asyncify) and the browser runs until an event, a wake or the deadline.
// The page side lives in web_backend.js, linked as a JavaScript library; the page itself
// (web/) makes globalThis.zorvat and its canvas before the program starts.
#pragma once

#include <memory>

#include "device/backend.h"

namespace ce {

std::unique_ptr<Backend> CreateWebBackend();

}  // namespace ce
