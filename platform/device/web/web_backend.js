// The page side of the web backend (web_backend.cpp), linked into zorvat.js as a JavaScript
// library: the canvas, the page's events as the device's input, the program's waits, and the
// hooks on globalThis.zorvat that the page (web/page.js) and the other tabs' code use.
//
// Events wait in a queue until the program takes them. While the program waits for one, its
// WebAssembly stack is set aside (Asyncify.handleSleep) and the browser runs; the next event,
// a wake or the deadline brings the program back, there and then.

mergeInto(LibraryManager.library, {
  $WebDevice: {
    // InputEvent::Kind, in the order of device/backend.h.
    STYLUS_DOWN: 0, STYLUS_MOVE: 1, STYLUS_UP: 2, FOCUS_GAINED: 3, FOCUS_LOST: 4, CLOSE: 5,
    WAKE: 6, KEY: 7,
    // The keys of the device's dialogs and controls, as virtual-key codes, and the modifiers
    // held with them (InputEvent::kShift, kControl).
    KEYS: {Enter: 0x0D, Escape: 0x1B, Tab: 0x09, ' ': 0x20, PageUp: 0x21, PageDown: 0x22,
           End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27,
           ArrowDown: 0x28},
    SHIFT: 1, CONTROL: 2,

    width: 0,
    height: 0,
    events: [],
    resume: null,     // ends the program's wait, while it waits
    removers: [],     // take the listeners off again
    pointer: null,    // the pointer that is down, if one is
    last: null,       // the screen pixel the stylus was last reported at
    focused: true,    // as the device last heard
    screen: null,     // a canvas of the screen's own pixels, and its context
    context: null,
    image: null,      // the screen as the canvas takes it, and its pixels as 32-bit words
    words: null,

    // How much of the room for a set-aside stack the deepest wait so far has taken, for the page
    // and its tests: zorvat.asyncify = {peak, size} in bytes.
    measure: function() {
      var data = Asyncify.currData;
      if (!data) return;
      // The data's first word is how far the stack has been written; it follows a header of
      // three words (Asyncify.allocateData).
      var used = HEAP32[data >> 2] - (data + 12);
      if (used > zorvat.asyncify.peak) zorvat.asyncify.peak = used;
    },

    push: function(event) {
      WebDevice.events.push(event);
      var resume = WebDevice.resume;
      if (resume) {
        WebDevice.resume = null;
        resume();
      }
    },

    listen: function(target, type, handler, options) {
      target.addEventListener(type, handler, options);
      WebDevice.removers.push(function() { target.removeEventListener(type, handler, options); });
    },

    // Copies a rectangle of the screen to the canvas the page shows, which holds it at a whole
    // number of its pixels for each of the screen's (the page sets its size, page.js), each
    // pixel a square.
    show: function(left, top, width, height) {
      var view = zorvat.canvas.getContext('2d', {alpha: false});
      var multiple = zorvat.canvas.width / WebDevice.width;
      view.imageSmoothingEnabled = false;
      view.drawImage(WebDevice.screen, left, top, width, height,
                     left * multiple, top * multiple, width * multiple, height * multiple);
    },

    // A page position to screen pixels, whatever size the canvas is shown at; outside the
    // canvas the pixels run on past its edges.
    stylus: function(kind, e) {
      var r = zorvat.canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) * WebDevice.width / r.width);
      var y = Math.floor((e.clientY - r.top) * WebDevice.height / r.height);
      var last = WebDevice.last;
      if (kind === WebDevice.STYLUS_MOVE && last && last.x === x && last.y === y) return;
      WebDevice.last = {x: x, y: y};
      WebDevice.push({kind: kind, x: x, y: y, key: 0});
    },

    // One pointer at a time is the stylus: the first to press, until it lifts.
    onPointerDown: function(e) {
      if (WebDevice.pointer !== null || e.button !== 0) return;
      e.preventDefault();
      WebDevice.pointer = e.pointerId;
      try {
        zorvat.canvas.setPointerCapture(e.pointerId);
      } catch (error) {
        // A pointer the browser does not know (a synthetic event) goes uncaptured.
      }
      WebDevice.stylus(WebDevice.STYLUS_DOWN, e);
    },
    onPointerMove: function(e) {
      if (e.pointerId !== WebDevice.pointer) return;
      // Every position the browser saw since the last event, so that a quick drag passes
      // through each cell as it does on the handheld's screen.
      var samples = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      if (samples.length === 0) samples = [e];
      for (var i = 0; i < samples.length; i++) WebDevice.stylus(WebDevice.STYLUS_MOVE, samples[i]);
    },
    // pointerup, pointercancel, and a capture lost without either.
    onPointerUp: function(e) {
      if (e.pointerId !== WebDevice.pointer) return;
      WebDevice.pointer = null;
      WebDevice.stylus(WebDevice.STYLUS_UP, e);
      WebDevice.last = null;
    },

    // The browser keeps Ctrl with most of these keys for itself; Ctrl+Tab, where it comes, turns
    // a sheet's page as on the desktop.
    onKeyDown: function(e) {
      var key = WebDevice.KEYS[e.key];
      if (key === undefined || e.altKey || e.metaKey || (e.ctrlKey && key !== 0x09)) return;
      e.preventDefault();
      var modifiers = (e.shiftKey ? WebDevice.SHIFT : 0) | (e.ctrlKey ? WebDevice.CONTROL : 0);
      WebDevice.push({kind: WebDevice.KEY, x: 0, y: 0, key: key, modifiers: modifiers});
    },

    // The device has the focus while the page is shown and its window has the focus.
    onFocusChange: function() {
      var focused = document.visibilityState === 'visible' && document.hasFocus();
      if (focused === WebDevice.focused) return;
      WebDevice.focused = focused;
      WebDevice.push({kind: focused ? WebDevice.FOCUS_GAINED : WebDevice.FOCUS_LOST,
                      x: 0, y: 0, key: 0});
    },

    // Leaving or reloading the page closes the program, which saves its settings as it ends;
    // nothing the program does on its way out waits for the browser.
    onPageHide: function() {
      WebDevice.push({kind: WebDevice.CLOSE, x: 0, y: 0, key: 0});
    },
  },

  zorvat_web_start__deps: ['$WebDevice'],
  zorvat_web_start: function(width, height) {
    var d = WebDevice;
    var canvas = zorvat.canvas;
    d.width = width;
    d.height = height;
    d.screen = document.createElement('canvas');
    d.screen.width = width;
    d.screen.height = height;
    d.context = d.screen.getContext('2d', {alpha: false});
    d.image = d.context.createImageData(width, height);
    d.words = new Uint32Array(d.image.data.buffer);
    // The page sizes the canvas for the screen, and shows it again whole when it does; the
    // screen stays shown once the program has ended.
    zorvat.screen = d.screen;
    zorvat.redraw = function() { d.show(0, 0, width, height); };
    if (zorvat.fit) zorvat.fit();
    zorvat.frames = 0;
    zorvat.asyncify = {peak: 0, size: Asyncify.StackSize};

    // A press starts on the screen; its moves and its release are heard wherever they happen,
    // captured by the canvas or not.
    d.listen(canvas, 'pointerdown', d.onPointerDown);
    d.listen(window, 'pointermove', d.onPointerMove);
    d.listen(window, 'pointerup', d.onPointerUp);
    d.listen(window, 'pointercancel', d.onPointerUp);
    d.listen(canvas, 'lostpointercapture', d.onPointerUp);
    // A long press is the stylus held down, not the browser's menu.
    d.listen(canvas, 'contextmenu', function(e) { e.preventDefault(); });
    d.listen(window, 'keydown', d.onKeyDown);
    d.listen(window, 'focus', d.onFocusChange);
    d.listen(window, 'blur', d.onFocusChange);
    d.listen(document, 'visibilitychange', d.onFocusChange);
    d.listen(window, 'pagehide', d.onPageHide);

    zorvat.wake = function() { d.push({kind: d.WAKE, x: 0, y: 0, key: 0}); };
    // Ends the program as leaving the page does.
    zorvat.close = d.onPageHide;
  },

  zorvat_web_stop__deps: ['$WebDevice'],
  zorvat_web_stop: function() {
    WebDevice.removers.forEach(function(remove) { remove(); });
    WebDevice.removers = [];
    WebDevice.events = [];
    zorvat.wake = function() {};
    zorvat.close = function() {};
  },

  zorvat_web_take_event__deps: ['$WebDevice'],
  zorvat_web_take_event: function(out) {
    var e = WebDevice.events.shift();
    if (e === undefined) return 0;
    HEAP32[out >> 2] = e.kind;
    HEAP32[(out >> 2) + 1] = e.x;
    HEAP32[(out >> 2) + 2] = e.y;
    HEAP32[(out >> 2) + 3] = e.key;
    HEAP32[(out >> 2) + 4] = e.modifiers || 0;
    return 1;
  },

  zorvat_web_wait__deps: ['$WebDevice'],
  zorvat_web_wait: function(timeout) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      WebDevice.resume = function() {
        if (timer !== null) clearTimeout(timer);
        WebDevice.resume = null;
        WebDevice.measure();
        wakeUp();
      };
      // setTimeout takes at most 2^31 - 1 milliseconds; a later deadline is looked at again then.
      if (timeout >= 0) timer = setTimeout(WebDevice.resume, Math.min(Math.ceil(timeout), 0x7FFFFFFF));
    });
  },

  zorvat_web_wake__deps: ['$WebDevice'],
  zorvat_web_wake: function() {
    zorvat.wake();
  },

  // The surface's pixels are 0x00RRGGBB words; the canvas takes bytes R, G, B, A.
  zorvat_web_present__deps: ['$WebDevice'],
  zorvat_web_present: function(pixels, stride, left, top, right, bottom) {
    var d = WebDevice;
    var words = d.words;
    for (var y = top; y < bottom; y++) {
      var from = (pixels >> 2) + y * stride + left;
      var to = y * d.width + left;
      for (var x = left; x < right; x++) {
        var p = HEAPU32[from++];
        words[to++] = 0xFF000000 | (p & 0xFF) << 16 | (p & 0xFF00) | (p >>> 16 & 0xFF);
      }
    }
    d.context.putImageData(d.image, 0, 0, left, top, right - left, bottom - top);
    d.show(left, top, right - left, bottom - top);
    zorvat.frames++;
    if (zorvat.firstFrameAt === undefined) {
      zorvat.firstFrameAt = performance.now();
      if (zorvat.onFirstFrame) zorvat.onFirstFrame();
    }
  },

  zorvat_web_raise: function() {
    if (zorvat.attention) zorvat.attention();
  },

  // Milliseconds since the epoch as the local clock reads them.
  zorvat_web_local_time: function() {
    var now = Date.now();
    return now - new Date(now).getTimezoneOffset() * 60000;
  },

  // The program has shown that the settings stored in the item `hive` cannot be read: once it
  // has ended, the page offers to put them aside (zorvat.unreadableSettings).
  zorvat_web_settings_unreadable: function(hive) {
    zorvat.unreadableSettings = UTF8ToString(hive);
  },

  // WinMain has returned: the page shows that the program ended.
  zorvat_web_ended: function(code) {
    zorvat.ended = code;
    if (zorvat.onEnded) zorvat.onEnded(code);
  },
});
