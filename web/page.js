// The page around the program (zorvat.js): the screen's size, the notices, and the hooks on
// globalThis.zorvat that the program and the code of the other tabs use.
//
//   zorvat.canvas        the 240 x 320 canvas the program draws into (its data-scale: display
//                        pixels per device pixel)
//   zorvat.attention()   another start of Zorvat came to this tab: bring the page to the front
//   zorvat.onEnded(code) the program has ended (zorvat.ended holds its exit code)
//   zorvat.anotherTab    set when Zorvat already runs in another tab, which was brought forward
// The program adds zorvat.wake(), zorvat.frames, zorvat.firstFrameAt and zorvat.asyncify.
'use strict';

(function() {
  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const noticeButton = document.getElementById('notice-button');
  const toast = document.getElementById('toast');
  const title = document.title;

  const zorvat = {
    canvas: canvas,
    frames: 0,
    anotherTab: false,
    attention: attention,
    onEnded: ended,
  };
  globalThis.zorvat = zorvat;

  // The screen at the largest whole number of the display's pixels per device pixel that fits
  // the window (at least one), centred on a whole display pixel. The canvas keeps its own size in
  // page pixels and is scaled and placed by a transform: lengths of the layout itself are kept in
  // 64ths of a page pixel, which at some densities (3 display pixels a page pixel) cannot hold a
  // whole number of display pixels, so that some rows of the screen would come out a display
  // pixel shorter than the rest.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const across = window.innerWidth * ratio;
    const down = window.innerHeight * ratio;
    const scale = Math.max(1, Math.min(Math.floor(across / canvas.width),
                                       Math.floor(down / canvas.height)));
    const left = Math.max(0, Math.floor((across - canvas.width * scale) / 2));
    const top = Math.max(0, Math.floor((down - canvas.height * scale) / 2));
    canvas.style.width = canvas.width + 'px';
    canvas.style.height = canvas.height + 'px';
    canvas.style.transform =
        'translate(' + left / ratio + 'px, ' + top / ratio + 'px) scale(' + scale / ratio + ')';
    canvas.dataset.scale = scale;
  }
  fit();
  window.addEventListener('resize', fit);
  // A window moved to a display of another pixel density is fitted again.
  (function watchDensity() {
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
        .addEventListener('change', function() { fit(); watchDensity(); }, {once: true});
  })();

  function showNotice(text) {
    noticeText.textContent = text;
    notice.hidden = false;
    noticeButton.focus();
  }
  noticeButton.addEventListener('click', function() { location.reload(); });

  function ended() {
    showNotice(zorvat.anotherTab ? 'Zorvat is already running in another tab.'
                                 : 'Zorvat has ended.');
  }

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
      showNotice('Zorvat has stopped after an error.');
    },
  };
})();
