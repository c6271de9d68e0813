// Sending, retrieving and dispatching messages; activation.
#pragma once

#include <windows.h>

#include "user/message_queue.h"
#include "user/user_state.h"

namespace ce::user {

UserState& User();

// Calls the window's procedure; the window's storage lives at least until the call returns.
LRESULT Send(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

// Erases the background of what is to be painted of a window now, as a window coming into view
// does: WM_ERASEBKGND with a context on the update region, which its paint then leaves alone
// when the procedure did erase it.
void EraseNow(Window& window);

// Makes a top-level window the active one (null for none): the window losing activation gets
// WM_ACTIVATE with WA_INACTIVE first, then the new one gets `how` (WA_ACTIVE, WA_CLICKACTIVE),
// whose default handling gives it the keyboard focus; a focus left outside the window now
// active is taken away.
void Activate(Window* window, WORD how);
// Chooses the window to activate when `leaving` hides or goes: its owner when that takes input,
// else the topmost shown top-level window that does.
void ActivateAfter(const Window& leaving);

// The next message for the filter, in the platform's order: posted messages, the quit message,
// input, paint, timers. Input is read from the backend in rounds: all it holds at once, then,
// when that is taken, paint and the timers due, so that a flood of input starves neither. With
// `wait`, shows what changed on screen after every round and waits for input or the next timer
// when nothing is there; without, answers false at once.
bool Retrieve(MSG& msg, const MessageFilter& filter, bool wait);
LRESULT Dispatch(const MSG& msg);

// Retrieves and dispatches until nothing is left to do now, then shows what changed on screen.
// A quit message met on the way is put back and ends the pumping.
void PumpUntilIdle();
// Closes the program as its window's close button does, without waiting for input: the main
// window gets WM_CLOSE, and what follows runs until the program quits or has nothing left to do.
void CloseNow();
// Shows the changed part of the screen through the backend.
void Present();

// Destroys a window as DestroyWindow does: owned windows first, WM_DESTROY to the window and
// then to its children, timers killed, activation passed on.
bool DestroyWindowTree(HWND hwnd);

}  // namespace ce::user
