// The input of an X11 connection thinned as Xlib reads it from the server, before it is queued,
// once the program falls behind: while Xlib's queue holds kBacklog events, a move that follows a
// move of the same window replaces it, and while it holds kMostQueued, a press is dropped with
// its moves and its release. (A quick drag that the program keeps up with keeps every move, and
// passes through every cell.) However fast a client floods the window, Xlib's queue of events
// stays small and each event costs little more than its reading. What the connection's own
// queue (libxcb's, below Xlib) takes in during a round trip is converted only after it.
//
// Xlib's converters of wire events are per display and event type; one object per display.
#pragma once

struct _XDisplay;

namespace ce {

class XInputThinning {
 public:
  static constexpr int kBacklog = 64;
  static constexpr int kMostQueued = 1024;

  explicit XInputThinning(_XDisplay* display);
  ~XInputThinning();
  XInputThinning(const XInputThinning&) = delete;
  XInputThinning& operator=(const XInputThinning&) = delete;
};

}  // namespace ce
