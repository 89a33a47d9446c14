// The message queue, beyond the Windows 3.1 calls: what the layer's modal loops and the
// back ends need, and a way for tests to watch every message a window procedure gets.
#pragma once

#include <functional>

#include "platform/win31.h"

namespace platform {

// Called before every call of a window or dialog procedure, sent or dispatched.
using MessageObserver = std::function<void(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)>;
void SetMessageObserver(MessageObserver observer);

// Called when a loop is about to wait for input: nothing is queued and nothing is left to
// paint, and the back end has shown what was painted (Backend::ShowPaintedNow). What can
// wait until the program is idle goes here (the game's writes of its files). A new one
// replaces the last; an empty one removes it.
using IdleHandler = std::function<void()>;
void SetIdleHandler(IdleHandler handler);

// The next message for a loop: a posted one, then the quit message, then WM_PAINT for a
// visible window with an invalid area, else (after the idle handler) whatever the back
// end's wait for input posts.
// Returns false when no input can ever come again (nothing queued, nothing to paint, and
// the back end gave up waiting or there is none).
bool NextMessage(MSG* msg);

// Posts a message of an input device with the state of the buttons and the Shift and Ctrl
// keys (MK_* flags) at that moment; GetKeyState reports it once the message is taken.
// A mouse move replaces a move to the same window still waiting at the end of the queue.
bool PostInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, unsigned keyState);

// Messages waiting in the queue (the quit message and paints not counted).
size_t QueuedMessageCount();

}  // namespace platform
