// The page around the program (zorvat.js): the screen's size, the notices, the service worker
// that keeps the site for offline play (sw.js), the program's loading, and the hooks on
// globalThis.zorvat that the program and the code of the other tabs use.
//
//   zorvat.canvas        the canvas the page shows the screen on (its data-scale: display
//                        pixels per pixel of the screen)
//   zorvat.fit()         fits the canvas to the window again, once the program has its screen
//   zorvat.attention()   another start of Zorvat came to this tab: bring the page to the front
//   zorvat.onEnded(code) the program has ended (zorvat.ended holds its exit code)
//   zorvat.anotherTab    set when Zorvat already runs in another tab, which was brought forward
//   zorvat.movedAway     set when another tab took the game over and this one ended its own
//   zorvat.onFirstFrame()  the program has shown its first frame
//   zorvat.onSettingsNotKept(error)  the browser refuses to store the settings (the name of its
//                        error): the program keeps them in memory
//   zorvat.unreadableSettings  set by the program to the item of the storage that holds the
//                        settings it has found it cannot start with
// The program adds zorvat.screen (a 240 x 320 canvas of the screen's own pixels),
// zorvat.redraw(), zorvat.wake(), zorvat.close(), zorvat.playHere(), zorvat.frames,
// zorvat.firstFrameAt and zorvat.asyncify.
'use strict';

(function() {
  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const noticeCommand = document.getElementById('notice-command');
  const noticeButton = document.getElementById('notice-button');
  const noticeDownload = document.getElementById('notice-download');
  const note = document.getElementById('note');
  const noteText = document.getElementById('note-text');
  const toast = document.getElementById('toast');
  const title = document.title;

  const zorvat = {
    canvas: canvas,
    frames: 0,
    anotherTab: false,
    movedAway: false,
    attention: attention,
    onEnded: ended,
    onFirstFrame: null,
    onSettingsNotKept: settingsNotKept,
  };
  globalThis.zorvat = zorvat;

  // The screen as large as the window lets it be. A whole number of display pixels for each of
  // the screen's pixels keeps every pixel a sharp square of one size, and is taken when it fills
  // nine tenths of the window's height or width, whichever bounds it, or when display pixels are
  // as coarse as a page pixel (a desktop's), where a part of one would show. Otherwise, on a
  // display of fine pixels (a phone's), the screen fills its side by a fraction, in eighths of
  // a display pixel, so that whole display pixels repeat every eight pixels of the screen.
  //
  // The canvas holds the screen at the next whole number of its pixels above that fraction, each
  // pixel a square (web_backend.js draws it so), and the browser shrinks it by less than a pixel
  // in each, blending a display pixel at the edges: a wall one pixel wide comes out as wide
  // everywhere, where drawing the screen straight at the fraction would make some walls one
  // display pixel narrower than the others.
  //
  // The canvas keeps its own size in page pixels and is scaled and placed by a transform:
  // lengths of the layout itself are kept in 64ths of a page pixel, which at some densities (3
  // display pixels a page pixel) cannot hold a whole number of display pixels, so that some rows
  // of the screen would come out a display pixel shorter than the rest. The screen stays clear of
  // a phone's notch and rounded corners (the safe area) and starts on a whole display pixel.
  const safeArea = document.getElementById('safe-area');

  function scaleFor(across, down, ratio, screen) {
    const room = Math.min(across / screen.width, down / screen.height);
    const whole = Math.max(1, Math.floor(room));
    if (whole >= room * 0.9 || ratio < 2) return whole;
    return Math.floor(room * 8) / 8;
  }

  function fit() {
    const screen = zorvat.screen;
    if (!screen) return;
    const ratio = window.devicePixelRatio || 1;
    const edges = getComputedStyle(safeArea);
    const [left, right, top, bottom] = ['Left', 'Right', 'Top', 'Bottom'].map(function(side) {
      return (parseFloat(edges['padding' + side]) || 0) * ratio;
    });
    const across = window.innerWidth * ratio - left - right;
    const down = window.innerHeight * ratio - top - bottom;
    const scale = scaleFor(across, down, ratio, screen);
    const multiple = Math.ceil(scale);
    const x = left + Math.max(0, Math.floor((across - screen.width * scale) / 2));
    const y = top + Math.max(0, Math.floor((down - screen.height * scale) / 2));
    if (canvas.width !== screen.width * multiple || canvas.height !== screen.height * multiple) {
      canvas.width = screen.width * multiple;
      canvas.height = screen.height * multiple;
      if (zorvat.redraw) zorvat.redraw();
    }
    canvas.style.width = canvas.width + 'px';
    canvas.style.height = canvas.height + 'px';
    canvas.style.transform = 'translate(' + x / ratio + 'px, ' + y / ratio + 'px) scale(' +
                             scale / (multiple * ratio) + ')';
    canvas.classList.toggle('whole', scale === multiple);
    canvas.dataset.scale = scale;
    placeNote(x / ratio, y / ratio, screen.width * scale / ratio, screen.height * scale / ratio);
  }

  // The note about the page (settingsNotKept) lies in the room the screen leaves below it, or
  // else beside it, or where there is neither, over the screen's foot until it is closed.
  function placeNote(left, top, width, height) {
    const below = window.innerHeight - top - height;
    const beside = window.innerWidth - left - width;
    const room = below >= 64 ? [0, top + height, window.innerWidth, below]
               : beside >= 160 ? [left + width, 0, beside, window.innerHeight]
               : [0, window.innerHeight - 96, window.innerWidth, 96];
    ['left', 'top', 'width', 'height'].forEach(function(side, i) {
      note.style[side] = room[i] + 'px';
    });
  }
  zorvat.fit = fit;
  window.addEventListener('resize', fit);
  // A window moved to a display of another pixel density is fitted again.
  (function watchDensity() {
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
        .addEventListener('change', function() { fit(); watchDensity(); }, {once: true});
  })();

  // A notice over the screen: its words, a command to copy if it has one, a text to download if
  // it has one (its label, the file's name and the text), and a button if it has one (its label
  // and what it does).
  let noticeAction = null;
  function showNotice(text, options) {
    const {command = null, download = null, button = null} = options || {};
    noticeText.textContent = text;
    noticeCommand.textContent = command || '';
    noticeCommand.hidden = command === null;
    if (noticeDownload.href) URL.revokeObjectURL(noticeDownload.href);
    noticeDownload.hidden = download === null;
    noticeDownload.removeAttribute('href');
    if (download) {
      noticeDownload.textContent = download.label;
      noticeDownload.download = download.name;
      noticeDownload.href = URL.createObjectURL(new Blob([download.text], {type: 'text/plain'}));
    }
    noticeButton.hidden = button === null;
    noticeButton.disabled = false;
    noticeAction = button && button.action;
    if (button) noticeButton.textContent = button.label;
    notice.hidden = false;
    if (button) noticeButton.focus();
  }
  noticeButton.addEventListener('click', function() {
    if (noticeAction) noticeAction();
  });
  const startAgain = {label: 'Start again', action: function() { location.reload(); }};

  // Another tab runs the game: this one may take it over. The other tab ends its game as closing
  // does, its settings saved, and this one starts again once it has.
  const playHere = {label: 'Play in this tab', action: function() {
    noticeButton.disabled = true;
    noticeText.textContent = 'Waiting for the other tab to end its game\u2026';
    zorvat.playHere().then(function() { location.reload(); }, function() {
      showNotice('The other tab did not end its game. Close it, or try again.', {button: playHere});
    });
  }};

  // Settings that the program cannot start with (message 500), which it would find again at
  // every start: the page offers them for download, and to put them aside, kept under another
  // name beside the new ones (as the device keeps a damaged hive, with ".bad" added, and a number
  // when that is taken), and start again with the installed settings.
  function offerToPutAside(key) {
    let text = null;
    try {
      text = localStorage.getItem(key);
    } catch (error) {
      console.warn('Zorvat cannot read its settings:', error);
    }
    if (text === null) {
      showNotice('Zorvat has ended.', {button: startAgain});
      return;
    }
    const download = {label: 'Download them', name: 'zorvat-settings.reg', text: text};
    showNotice('Zorvat cannot start with the settings this browser has stored for it. They can be ' +
               'put aside, kept under another name, and Zorvat started again with its first ' +
               'settings.', {
      download: download,
      button: {label: 'Put them aside and start again', action: function() {
        try {
          let aside = key + '.bad';
          for (let n = 2; localStorage.getItem(aside) !== null; ++n) aside = key + '.bad-' + n;
          localStorage.setItem(aside, text);
        } catch (error) {
          console.warn('Zorvat cannot keep its old settings:', error);
          showNotice('There is no room in this browser\'s storage to keep them under another ' +
                     'name. Download them to keep them, and start again without them.', {
            download: download,
            button: {label: 'Start again without them', action: function() { startAfresh(key); }},
          });
          return;
        }
        startAfresh(key);
      }},
    });
  }

  function startAfresh(key) {
    try {
      localStorage.removeItem(key);
    } catch (error) {
      console.warn('Zorvat cannot remove its old settings:', error);
    }
    location.reload();
  }

  function ended() {
    if (zorvat.error !== undefined) return;
    if (zorvat.unreadableSettings !== undefined) {
      offerToPutAside(zorvat.unreadableSettings);
    } else if ((zorvat.anotherTab || zorvat.movedAway) && zorvat.playHere) {
      showNotice(zorvat.movedAway ? 'Zorvat is now playing in another tab.'
                                  : 'Zorvat is already running in another tab.',
                 {button: playHere});
    } else {
      showNotice('Zorvat has ended.', {button: startAgain});
    }
  }

  // The browser will not keep the settings (the program keeps them in memory): the page says
  // so, once, beside the game, until the note is closed.
  function settingsNotKept(error) {
    if (settingsNotKept.said) return;
    settingsNotKept.said = true;
    noteText.textContent = error === 'QuotaExceededError'
        ? 'This browser\'s storage for the site is full, so Zorvat\'s settings will not be kept ' +
          'once the page closes. The game plays as usual.'
        : 'This browser does not let the site store anything, so Zorvat\'s settings will not be ' +
          'kept once the page closes. The game plays as usual.';
    note.hidden = false;
  }
  document.getElementById('note-button').addEventListener('click', function() {
    note.hidden = true;
  });

  let toastTimer = null;
  function showToast(text) {
    toast.textContent = text;
    toast.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function() { toast.hidden = true; }, 4000);
  }

  // The tab's title flashes until the page is looked at, and then a little longer, with a notice
  // on the page; the window is asked to come forward too, which browsers may refuse.
  let flashTimer = null;
  function attention() {
    try {
      window.focus();
    } catch (error) {
      // Focus is the browser's to give.
    }
    if (flashTimer !== null) return;
    let flashes = 0;
    let seenAt = null;
    flashTimer = setInterval(function() {
      flashes++;
      document.title = flashes % 2 ? 'Zorvat is running here' : title;
      if (seenAt === null && document.visibilityState === 'visible') {
        seenAt = flashes;
        showToast('Zorvat is already running here.');
      }
      if (seenAt !== null && flashes - seenAt >= 6 && flashes % 2 === 0) {
        clearInterval(flashTimer);
        flashTimer = null;
        document.title = title;
      }
    }, 600);
  }

  // emscripten's module: what the program writes goes to the console; a program that stops on
  // an error says so on the page.
  globalThis.Module = {
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onAbort: function(what) {
      zorvat.error = String(what);
      showNotice('Zorvat has stopped after an error.', {button: startAgain});
    },
  };

  function loadProgram() {
    // The module is fetched while the script that compiles it loads.
    const preload = document.createElement('link');
    preload.rel = 'preload';
    preload.href = 'zorvat.wasm';
    preload.as = 'fetch';
    preload.type = 'application/wasm';
    preload.crossOrigin = 'anonymous';
    document.head.appendChild(preload);
    const script = document.createElement('script');
    script.src = 'zorvat.js';
    script.onerror = function() {
      showNotice('Zorvat could not load its program from the server.', {button: startAgain});
    };
    document.body.appendChild(script);
  }

  // Opened as a file, the browser lets the page load no program: it says how to serve the
  // folder it is in, on this computer alone.
  function mustBeServed() {
    const path = decodeURIComponent(location.pathname);
    const folder = path.slice(0, path.lastIndexOf('/') + 1) || '/';
    const quoted = /^[\w@%+=:,./-]+$/.test(folder) ? folder
                                                   : "'" + folder.replace(/'/g, "'\\''") + "'";
    showNotice('Zorvat has to be served by a web server: opened as a file, the page cannot load ' +
               'its program. This command serves it at http://127.0.0.1:8000/ on this computer:', {
      command: 'python3 -m http.server 8000 --bind 127.0.0.1 -d ' + quoted,
    });
  }

  // The service worker keeps the site's files (sw.js). Before the program loads, the page looks
  // for a new version on the server: when there is one, it waits for the new worker to fetch it
  // (for a while: the old version plays meanwhile if it takes longer, the new one the next
  // time), asks it to take over, and loads again. A page that has loaded this way starts what it
  // has, so that a worker that cannot take over reloads no page twice.
  const RELOADED = 'zorvat/new-version';

  function within(promise, ms) {
    return Promise.race([promise, new Promise(function(done) { setTimeout(done, ms, null); })]);
  }

  function installed(worker) {
    if (worker.state !== 'installing') return Promise.resolve(worker.state === 'installed');
    return new Promise(function(done) {
      worker.addEventListener('statechange', function() {
        if (worker.state !== 'installing') done(worker.state === 'installed');
      });
    });
  }

  function askToTakeOver(worker) {
    return new Promise(function(done) {
      const channel = new MessageChannel();
      channel.port1.onmessage = function(event) { done(event.data === true); };
      worker.postMessage('take-over', [channel.port2]);
    });
  }

  async function tookNewVersion() {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active) return false;
    // Offline, the check fails at once; on a network that does not answer it is given up.
    await within(registration.update().catch(function() {}), 2000);
    const worker = registration.installing || registration.waiting;
    if (!worker) return false;
    if (worker.state === 'installing') showToast('Zorvat is updating\u2026');
    if (!await within(installed(worker), 10000)) return false;
    return await within(askToTakeOver(worker), 2000) === true;
  }

  // Once the program shows its first frame, so that on a first visit the worker's fetching of
  // the site again takes nothing from the program's start.
  function registerWorker() {
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.warn('Zorvat will not play offline:', error);
    });
  }

  async function start() {
    if (location.protocol === 'file:') {
      mustBeServed();
      return;
    }
    if (!('serviceWorker' in navigator)) {
      loadProgram();
      return;
    }
    zorvat.onFirstFrame = registerWorker;
    // Without the tab's storage the page takes no new version, which it could not tell from one
    // it has just taken.
    let reloaded = true;
    try {
      reloaded = sessionStorage.getItem(RELOADED) !== null;
      sessionStorage.removeItem(RELOADED);
    } catch (error) {
      console.warn('Zorvat takes no new version without the tab\'s storage:', error);
    }
    // A page that the network served, not a worker (a first visit), is the server's version.
    if (navigator.serviceWorker.controller === null || reloaded) {
      loadProgram();
      return;
    }
    let took = false;
    try {
      took = await tookNewVersion();
    } catch (error) {
      console.warn('Zorvat: no new version taken:', error);
    }
    if (took) {
      sessionStorage.setItem(RELOADED, '1');
      location.reload();
      return;
    }
    loadProgram();
  }
  start();
})();
