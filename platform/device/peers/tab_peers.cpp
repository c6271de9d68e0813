// The other running devices in the browser: the other tabs of the same page (the same origin).
//
// The first tab takes the lock "zorvat/running" and holds it for its life (the browser lets it
// go with the tab); it alone answers the other tabs' questions, which come over the broadcast
// channel "zorvat/peers". A tab that holds no lock answers nothing: it waits in line for the
// lock and answers once the tab before it has gone. Tabs that open at once take turns through
// "zorvat/start", held from Listen until the tab has its top-level window, as on the desktop.
//
// Another tab may take the game over (the page's zorvat.playHere, offered where the game runs in
// another tab): it asks over the channel, and the tab that holds the running lock ends its
// program as closing the page does, which saves the settings and, with the device, lets the lock
// go. The asking tab waits for the lock, and then loads again to start.
//
// A question arrives in the page's script while the program waits for its next event: it is
// queued, and the page's wake hook makes the program call Serve(), which answers it on the
// program's own path. Find and Raise send their question and await the answer, for two seconds
// at most; the program's stack is put aside meanwhile (ASYNCIFY).
#include "device/peers/peers.h"

#include <emscripten.h>

#include <string>
#include <unordered_map>

#include "device/device.h"
#include "device/peers/questions.h"

namespace {

constexpr int kTimeoutMs = 2000;
// How long a start waits for the one before it; a tab stuck while starting holds up no other
// for longer.
constexpr int kStartLockWaitMs = 10000;
// How long a tab that takes the game over waits for the tab that runs it to end it.
constexpr int kTakeOverWaitMs = 10000;

// The tabs' state lives in the page's script, as Module.tabPeers: the tab's id, the channel,
// whether it holds the running lock, the functions that release the locks, the questions
// waiting to be answered and the answers being awaited. `text` carries one text at a time
// into the program's memory (see TakeText).

// 1 once the tab takes part; 0 when the browser has no Web Locks or broadcast channels.
EM_ASYNC_JS(int, JsListen, (int startWaitMs, int takeOverWaitMs), {
  if (typeof navigator === "undefined" || !navigator.locks || typeof BroadcastChannel !== "function") {
    return 0;
  }
  const peers = {
    id: 1 + Math.floor(Math.random() * 0xFFFFFFFFFFFF),
    holds: false,
    releaseStart: null,
    releaseRunning: null,
    stop: new AbortController(),
    stopped: false,
    questions: [],
    current: null,
    replies: new Map(),
    serial: 0,
    from: 0,
    text: null
  };
  // Resolves, once the lock is taken, to the function that lets it go; to null when it is not.
  const take = (name, options) => new Promise(resolve => {
    navigator.locks.request(name, options, lock => {
      if (lock) return new Promise(release => resolve(release));
      resolve(null);
    }).catch(() => resolve(null));
  });

  const giveUp = new AbortController();
  const timer = setTimeout(() => giveUp.abort(), startWaitMs);
  peers.releaseStart = await take("zorvat/start", {signal: giveUp.signal});
  clearTimeout(timer);

  peers.releaseRunning = await take("zorvat/running", {ifAvailable: true});
  peers.holds = peers.releaseRunning !== null;
  if (!peers.holds) {
    take("zorvat/running", {signal: peers.stop.signal}).then(release => {
      if (!release) return;
      if (peers.stopped) {
        release();
        return;
      }
      peers.releaseRunning = release;
      peers.holds = true;
    });
  }

  peers.channel = new BroadcastChannel("zorvat/peers");
  peers.channel.onmessage = event => {
    const m = event.data;
    if (!m || typeof m !== "object" || peers.stopped) return;
    if (m.kind === "question" && (m.to === peers.id || (m.to === 0 && peers.holds))) {
      peers.questions.push(m);
      if (globalThis.zorvat && globalThis.zorvat.wake) globalThis.zorvat.wake();
    } else if (m.kind === "take-over" && peers.holds && globalThis.zorvat) {
      globalThis.zorvat.movedAway = true;
      if (globalThis.zorvat.close) globalThis.zorvat.close();
    } else if (m.kind === "answer" && m.to === peers.id) {
      const reply = peers.replies.get(m.serial);
      if (reply) reply(m);
    }
  };
  Module["tabPeers"] = peers;

  // Resolves once the tab that runs the game has ended it; fails after a while without.
  if (globalThis.zorvat) globalThis.zorvat.playHere = () => new Promise((resolve, reject) => {
    const channel = new BroadcastChannel("zorvat/peers");
    const giveUp = new AbortController();
    const timer = setTimeout(() => giveUp.abort(), takeOverWaitMs);
    const done = () => {
      clearTimeout(timer);
      channel.close();
    };
    channel.postMessage({kind: "take-over"});
    navigator.locks.request("zorvat/running", {signal: giveUp.signal}, () => {})
      .then(() => { done(); resolve(); }, error => { done(); reject(error); });
  });
  return 1;
});

EM_JS(int, JsHoldsRunningLock, (), { return Module["tabPeers"].holds ? 1 : 0; });

EM_JS(void, JsReleaseStartLock, (), {
  const peers = Module["tabPeers"];
  if (peers.releaseStart) peers.releaseStart();
  peers.releaseStart = null;
});

EM_JS(void, JsStop, (), {
  const peers = Module["tabPeers"];
  peers.stopped = true;
  peers.stop.abort();
  if (peers.releaseStart) peers.releaseStart();
  if (peers.releaseRunning) peers.releaseRunning();
  peers.channel.close();
  delete Module["tabPeers"];
});

// Sends the question to one tab (0: to the tab that holds the running lock) and awaits the
// answer; its length in bytes, its text left for TakeText, or -1 when none came in time.
EM_ASYNC_JS(int, JsAsk, (double to, const char* question, int timeoutMs), {
  const peers = Module["tabPeers"];
  const serial = ++peers.serial;
  const text = UTF8ToString(question);
  const answer = await new Promise(resolve => {
    const timer = setTimeout(() => resolve(null), timeoutMs);
    peers.replies.set(serial, m => {
      clearTimeout(timer);
      resolve(m);
    });
    peers.channel.postMessage({kind: "question", to: to, from: peers.id, serial: serial, text: text});
  });
  peers.replies.delete(serial);
  if (!answer) return -1;
  peers.from = answer.from;
  peers.text = new TextEncoder().encode(String(answer.text));
  return peers.text.length;
});

// The tab that gave the last answer.
EM_JS(double, JsAnswerer, (), { return Module["tabPeers"].from; });

// The next question waiting: its length in bytes, its text left for TakeText; -1 when none.
EM_JS(int, JsNextQuestion, (), {
  const peers = Module["tabPeers"];
  if (peers.questions.length === 0) return -1;
  peers.current = peers.questions.shift();
  peers.text = new TextEncoder().encode(String(peers.current.text));
  return peers.text.length;
});

EM_JS(void, JsReply, (const char* answer), {
  const peers = Module["tabPeers"];
  const q = peers.current;
  peers.current = null;
  peers.channel.postMessage({kind: "answer", to: q.from, from: peers.id, serial: q.serial,
                             text: UTF8ToString(answer)});
});

EM_JS(void, JsTakeText, (char* out), {
  const peers = Module["tabPeers"];
  HEAPU8.set(peers.text, out);
  peers.text = null;
});

// When the program ends, the page says that it runs in another tab.
EM_JS(void, JsNoteAnotherTab, (), {
  if (globalThis.zorvat) globalThis.zorvat.anotherTab = true;
});

std::string TakeText(int length) {
  std::string text(static_cast<size_t>(length), '\0');
  JsTakeText(text.data());
  return text;
}

}  // namespace

namespace ce {

struct Peers::Impl {
  struct RemoteWindow {
    double tab;
    std::string id;
  };

  ~Impl() {
    if (listening) JsStop();
  }

  bool listening = false;
  std::unordered_map<HWND, RemoteWindow> remote;
};

// A question arrives in the page's script while the program's stack is put aside, so the
// script calls the page's wake hook itself instead of `wake`.
Peers::Peers(std::function<void()> /*wake*/, int /*interrupt*/) : impl_(std::make_unique<Impl>()) {}

Peers::~Peers() = default;

bool Peers::Listen() {
  impl_->listening = JsListen(kStartLockWaitMs, kTakeOverWaitMs) != 0;
  return impl_->listening;
}

void Peers::WindowCreated() {
  if (impl_->listening) JsReleaseStartLock();
}

void Peers::Serve() {
  if (!impl_->listening) return;
  for (int length; (length = JsNextQuestion()) >= 0;) {
    const std::string question = TakeText(length);
    JsReply(peers::Answer(question).c_str());
  }
}

HWND Peers::Find(LPCWSTR className, LPCWSTR title) {
  // The tab that holds the running lock came first: there is no one before it to ask.
  if (!impl_->listening || JsHoldsRunningLock() != 0) return nullptr;
  auto question = peers::FindQuestion(className, title);
  if (!question) return nullptr;
  const int length = JsAsk(0, question->c_str(), kTimeoutMs);
  if (length < 0) return nullptr;
  const double tab = JsAnswerer();
  auto id = peers::FoundWindow(TakeText(length));
  if (!id) return nullptr;
  auto hwnd = reinterpret_cast<HWND>(Device::Current().NewHandle());
  impl_->remote[hwnd] = Impl::RemoteWindow{tab, *id};
  return hwnd;
}

bool Peers::IsRemote(HWND hwnd) const { return impl_->remote.contains(hwnd); }

bool Peers::Raise(HWND hwnd) {
  auto it = impl_->remote.find(hwnd);
  if (it == impl_->remote.end()) return false;
  JsNoteAnotherTab();
  const int length = JsAsk(it->second.tab, peers::RaiseQuestion(it->second.id).c_str(), kTimeoutMs);
  return length >= 0 && peers::Raised(TakeText(length));
}

}  // namespace ce
