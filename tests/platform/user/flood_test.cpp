// A flood of input, faster than the program can take it: the queue stays bounded, the stylus
// consistent, the latest position is acted upon and the timers keep their time.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "device/device.h"
#include "user/messaging.h"

namespace {

using Kind = ce::InputEvent::Kind;

constexpr uint64_t kRate = 82000;  // events a second
constexpr uint64_t kFloodSeconds = 60;
constexpr uint64_t kEvents = kRate * kFloodSeconds;
constexpr uint64_t kFloodEnd = kFloodSeconds * 1000;  // ms
constexpr UINT kTick = 100;                            // the program's clock, in ms
constexpr uint64_t kMessageCost = 20;                  // µs of work for each stylus message
constexpr uint64_t kPaintCost = 1000;                  // µs for a paint

// A host that sends `kRate` events a second for `kFloodSeconds`, strokes of `strokeLength`
// events (a press, moves, a release) across the window, on a clock of its own in microseconds,
// which the program's work moves on too.
class FloodHost final : public ce::Backend {
 public:
  explicit FloodHost(uint64_t strokeLength) : strokeLength_(strokeLength) {}

  uint64_t Milliseconds() override { return micros_ / 1000; }
  std::optional<ce::InputEvent> WaitEvent(std::optional<uint64_t> deadline) override {
    const uint64_t next = sent_ * 1'000'000 / kRate;  // when the next event comes
    if (sent_ < kEvents && (next <= micros_ || !deadline || next <= *deadline * 1000)) {
      micros_ = std::max(micros_, next);
      return At(sent_++);
    }
    if (!deadline) {
      ADD_FAILURE() << "the program waits with no timer";
      return ce::InputEvent{Kind::Close};
    }
    micros_ = std::max(micros_, *deadline * 1000);
    return std::nullopt;
  }
  void Present(const ce::gdi::Surface&, const ce::Rect&) override {}
  void Raise() override {}
  bool Play(std::shared_ptr<const ce::sound::Pcm>, ce::sound::Voice,
            const std::string&) override {
    return false;
  }
  void Wake() override {}

  // The event of an index, and the stylus's position in it (client coordinates of a window at
  // the top of the screen's client area, 26 rows down).
  ce::InputEvent At(uint64_t i) const {
    uint64_t step = i % strokeLength_;
    Kind kind = step == 0 ? Kind::StylusDown
                : step == strokeLength_ - 1 ? Kind::StylusUp
                                            : Kind::StylusMove;
    return ce::InputEvent{kind, 10 + static_cast<int>(i % 211),
                          40 + static_cast<int>((i / 211) % 250)};
  }
  void Work(uint64_t micros) { micros_ += micros; }
  uint64_t Micros() const { return micros_; }

 private:
  uint64_t strokeLength_;
  uint64_t sent_ = 0;
  uint64_t micros_ = 0;
};

struct Delivered {
  UINT message;
  LPARAM lParam;
};

struct FloodRecord {
  FloodHost* host = nullptr;
  std::vector<Delivered> stylus;
  std::vector<uint64_t> ticks;  // the host's ms at each WM_TIMER
  size_t mostPosted = 0;
};
FloodRecord* run = nullptr;

LRESULT CALLBACK FloodProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      run->stylus.push_back({message, lParam});
      run->host->Work(kMessageCost);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      run->host->Work(kPaintCost);
      break;
    case WM_TIMER:
      run->ticks.push_back(run->host->Milliseconds());
      run->mostPosted = std::max(run->mostPosted, ce::Device::Current().User().queue.Posted());
      if (run->host->Milliseconds() >= kFloodEnd + 2000) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LPARAM Packed(const ce::InputEvent& e) { return MAKELONG(e.x, e.y - 26); }

struct Flood {
  const char* name;
  uint64_t strokeLength;  // 2: taps alone, which cannot be coalesced
};

class InputFlood : public ::testing::TestWithParam<Flood> {};

TEST_P(InputFlood, KeepsTheQueueBoundedTheStylusWholeAndTheClockOnTime) {
  auto owned = std::make_unique<FloodHost>(GetParam().strokeLength);
  FloodRecord r;
  r.host = owned.get();
  run = &r;
  ce::Device device(std::move(owned));
  WNDCLASSW wc{};
  wc.lpfnWndProc = FloodProc;
  wc.lpszClassName = L"FLOODED";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, L"FLOODED", L"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  SetTimer(window, 1, kTick, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  run = nullptr;

  const ce::user::InputQueue::Record& counts = device.User().input.Counts();
  std::printf("[ flood    ] %s: %llu events, %zu stylus messages delivered, %llu coalesced, "
              "%llu dropped, at most %zu waiting\n",
              GetParam().name, static_cast<unsigned long long>(counts.added), r.stylus.size(),
              static_cast<unsigned long long>(counts.coalesced),
              static_cast<unsigned long long>(counts.dropped), counts.highWater);

  // Memory: the queue never held more than its capacity and the one stroke it finishes.
  EXPECT_EQ(counts.added, kEvents);
  EXPECT_LE(counts.highWater, ce::user::InputQueue::kCapacity + 2);
  EXPECT_EQ(r.mostPosted, 0u);

  // Every press delivered has its release, and nothing comes between a release and a press.
  bool down = false;
  size_t presses = 0;
  for (const Delivered& d : r.stylus) {
    if (d.message == WM_LBUTTONDOWN) {
      EXPECT_FALSE(down) << "a press without the release before it";
      down = true;
      ++presses;
    } else {
      ASSERT_TRUE(down) << "a move or release without its press";
      if (d.message == WM_LBUTTONUP) down = false;
    }
  }
  EXPECT_FALSE(down);
  EXPECT_GT(presses, 0u);

  // The last position of a drag is the last one acted upon. (Of taps that come faster than the
  // program takes them, the queue keeps the earlier ones and lets the latest go.)
  ASSERT_FALSE(r.stylus.empty());
  EXPECT_EQ(r.stylus.back().message, static_cast<UINT>(WM_LBUTTONUP));
  if (GetParam().strokeLength > 2) {
    EXPECT_EQ(r.stylus.back().lParam, Packed(r.host->At(kEvents - 1)));
    EXPECT_EQ(r.stylus[r.stylus.size() - 2].lParam, Packed(r.host->At(kEvents - 2)));
  }

  // The clock ticks throughout, each tick close to its time, during the flood and after it.
  ASSERT_GE(r.ticks.size(), 2u);
  uint64_t latest = 0;
  for (size_t i = 1; i < r.ticks.size(); ++i)
    latest = std::max(latest, r.ticks[i] - r.ticks[i - 1] - kTick);
  std::printf("[ flood    ] %s: %zu ticks of %u ms, the latest %llu ms late\n", GetParam().name,
              r.ticks.size(), kTick, static_cast<unsigned long long>(latest));
  EXPECT_LE(latest, 50u);
  EXPECT_GE(r.ticks.back(), kFloodEnd + 2000);
  EXPECT_LE(r.ticks.back(), kFloodEnd + 2000 + kTick);
}

INSTANTIATE_TEST_SUITE_P(Floods, InputFlood,
                         ::testing::Values(Flood{"drags", 100}, Flood{"taps", 2}),
                         [](const ::testing::TestParamInfo<Flood>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
