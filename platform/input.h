// Input from a back end, turned into the messages the program reads. A back end calls
// these from its WaitForInput (or its event loop) and never calls a window procedure
// itself.
#pragma once

#include <string>

#include "platform/win31.h"

namespace platform {

// A mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, ...) at
// (x, y) in client pixels of hwnd, with the MK_* state of the buttons, Shift and Ctrl.
// While a window holds the capture the message goes to it, wherever the point lies;
// otherwise it is dropped when the point is outside the client area or the window is
// disabled (a modal dialog is open). A double click reaches a window whose class lacks
// CS_DBLCLKS as a second press. Returns whether it was posted.
bool PostMouseInput(HWND hwnd, UINT msg, WPARAM keys, int x, int y);

// The same for a pointer that is inside the window on the screen, where the window is
// larger than its drawing (a back end that shows the drawing scaled, with margins): the
// message arrives wherever (x, y) falls, beyond 0..width-1 x 0..height-1 too, and the
// program's own area tests decide what it means. Still dropped for a disabled or hidden
// window.
bool PostWindowMouseInput(HWND hwnd, UINT msg, WPARAM keys, int x, int y);

// The wheel turned over the window by `delta` (WHEEL_DELTA a notch; positive away from the
// player) with the pointer at (x, y), client pixels as for PostWindowMouseInput: posts
// WM_MOUSEWHEEL with the delta as wParam (16 bits) and the MK_* keys as its key state.
// Dropped for a disabled or hidden window, and for a delta of 0.
bool PostWheelInput(HWND hwnd, int delta, WPARAM keys, int x, int y);

// A key press (WM_KEYDOWN) for the active window: the innermost open dialog, else the
// main window. modifiers: MK_SHIFT and MK_CONTROL.
bool PostKeyInput(UINT vk, WPARAM modifiers = 0);

// A menu choice: WM_COMMAND id to the window, unless the window is disabled or the item
// is greyed in the window's menu.
bool PostMenuCommand(HWND hwnd, UINT id);

// A press of a dialog's push button: WM_COMMAND id to the dialog, if the button is there,
// visible and enabled.
bool PressDialogButton(HWND hdlg, int id);

// The player typed into a dialog's edit box: its text changes and the dialog gets
// WM_COMMAND id with EN_CHANGE in the high word of lParam.
void SetControlTextFromUser(HWND hctl, const std::string& text);

// The window manager's close button: WM_CLOSE to the window.
bool PostCloseRequest(HWND hwnd);

// The mouse capture was taken away (focus lost, another window activated). A drag in
// progress ends as a left release at the last position the window was told of.
void CaptureLost();

// The window that keys go to: the innermost open dialog, else the main window.
HWND ActiveWindow();

}  // namespace platform
