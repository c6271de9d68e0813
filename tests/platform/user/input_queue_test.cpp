// The input queue's bound: what a full queue takes and what it lets go; the rounds of the
// message loop; the limit of posted messages.
#include "user/input_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "user_fixture.h"

namespace {

using ce::InputEvent;
using ce::user::InputQueue;
using Kind = InputEvent::Kind;

std::vector<Kind> Kinds(InputQueue& queue) {
  std::vector<Kind> out;
  while (auto e = queue.Take()) out.push_back(e->kind);
  return out;
}

// Fills the queue with keys, after `first`, up to its capacity.
void Fill(InputQueue& queue, const std::vector<InputEvent>& first = {}) {
  for (const InputEvent& e : first) queue.Add(e);
  while (queue.Size() < InputQueue::kCapacity) queue.Add({Kind::Key, 0, 0, VK_TAB});
}

TEST(InputQueueBound, AShortBurstKeepsEveryMoveALongOneOnlyTheLatest) {
  InputQueue queue;
  queue.Add({Kind::StylusDown, 1, 1});
  for (int i = 0; i < 200; ++i) queue.Add({Kind::StylusMove, i, 7});
  queue.Add({Kind::StylusUp, 199, 7});
  // The press and the first moves, up to kEveryMove events, then the latest move and the release.
  EXPECT_EQ(queue.Size(), InputQueue::kEveryMove + 1);
  std::optional<InputEvent> last;
  for (size_t i = 0; i < InputQueue::kEveryMove; ++i) last = queue.Take();
  EXPECT_EQ(last->kind, Kind::StylusMove);
  EXPECT_EQ(last->x, 199);  // the latest position
}

TEST(InputQueueBound, AFullQueueNeverBreaksAStroke) {
  struct Case {
    const char* what;
    std::vector<InputEvent> beforeFull;  // added before the queue fills
    std::vector<InputEvent> added;       // added to the full queue
    std::vector<Kind> tail;              // what the queue holds after the keys that filled it
  };
  const Case cases[] = {
      {"a press, its moves and its release go together",
       {},
       {{Kind::StylusDown}, {Kind::StylusMove}, {Kind::StylusUp}, {Kind::StylusMove}},
       {Kind::StylusMove}},
      {"a stroke begun before ends",
       {{Kind::StylusDown}},
       {{Kind::StylusMove}, {Kind::StylusMove}, {Kind::StylusUp}, {Kind::StylusDown},
        {Kind::StylusUp}},
       {Kind::StylusMove, Kind::StylusUp}},
      {"keys go", {}, {{Kind::Key, 0, 0, VK_RETURN}}, {}},
      {"one wake and one close are enough",
       {},
       {{Kind::Wake}, {Kind::Close}, {Kind::Wake}, {Kind::Close}},
       {Kind::Wake, Kind::Close}},
      {"a focus change that undoes one waiting takes it away",
       {},
       {{Kind::FocusLost}, {Kind::FocusGained}, {Kind::FocusGained}, {Kind::FocusLost},
        {Kind::FocusLost}},
       {Kind::FocusLost}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputQueue queue;
    Fill(queue, c.beforeFull);
    for (const InputEvent& e : c.added) queue.Add(e);
    std::vector<Kind> kinds = Kinds(queue);
    ASSERT_GE(kinds.size(), InputQueue::kCapacity);
    EXPECT_EQ(std::vector<Kind>(kinds.begin() + InputQueue::kCapacity, kinds.end()), c.tail);
    EXPECT_LE(queue.Counts().highWater, InputQueue::kCapacity + 2);
  }
}

using Rounds = UserTest;

// A window that never validates asks for WM_PAINT again and again; input and timers still come.
TEST_F(Rounds, AWindowThatNeverValidatesLetsInputAndTimersThrough) {
  HWND top = MakeTop();
  handler = [top](HWND h, UINT m, WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    return h == top && m == WM_PAINT;
  };
  SetTimer(top, 7, 10, nullptr);
  MSG msg;
  // There is always a paint to do, so that no call waits.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  backend_->Advance(10);
  backend_->Push({Kind::StylusDown, 20, 60});
  bool input = false, timer = false;
  for (int i = 0; i < 1000 && !(input && timer); ++i) {
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    DispatchMessageW(&msg);
    input |= msg.message == WM_LBUTTONDOWN;
    timer |= msg.message == WM_TIMER;
  }
  EXPECT_TRUE(input);
  EXPECT_TRUE(timer);
}

using PostedMessages = UserTest;

TEST_F(PostedMessages, PostingFailsWhenTheQueueIsFullAndWorksAgainOnceItIsTaken) {
  HWND top = MakeTop();
  Pump();
  int posted = 0;
  while (PostMessageW(top, WM_USER, 0, 0) && posted <= 20000) ++posted;
  EXPECT_EQ(posted, 10000);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_TRUE(PostMessageW(top, WM_USER, 1, 0));
  EXPECT_FALSE(PostMessageW(top, WM_USER, 2, 0));
}

}  // namespace
