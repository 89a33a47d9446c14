// Input entry points for back ends, and the mouse capture.
#include "platform/input.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/reset.h"
#include "platform/window_table.h"

namespace platform {
namespace {

// The window that holds the mouse capture, or 0 when none does.
HWND g_capture = 0;

// The last mouse message posted: where a lost capture ends the gesture.
struct LastMouse {
    // The window the message was sent to, which under a capture is the capturing one and not the
    // one under the pointer.
    HWND hwnd = 0;
    int x = 0;
    int y = 0;
    WPARAM keys = 0;
} g_lastMouse;

// lParam has 16 bits for each coordinate. Clamping keeps a far point on its own side: 40000
// becomes 32767, where a plain cast would give -25536.
int16_t Clamp16(int v) { return int16_t(std::clamp(v, -0x8000, 0x7fff)); }

// A window whose class does not ask for double clicks gets a second press instead.
UINT PressForDoubleClick(const Window& w, UINT msg) {
    UINT press = msg == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN
                 : msg == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN
                 : msg == WM_MBUTTONDBLCLK ? WM_MBUTTONDOWN
                                           : msg;
    if (press == msg) return msg;
    const WindowClass* cls = FindWindowClass(w.className);
    // A window whose class is not found is treated as one without CS_DBLCLKS.
    return cls && (cls->style & CS_DBLCLKS) ? msg : press;
}

}  // namespace

void ForgetCaptureOf(HWND hwnd) {
    // The test for 0 matters when there is no capture: g_capture is then 0 as well, and the back
    // end would be told of a change that did not happen.
    if (g_capture != hwnd || hwnd == 0) return;
    g_capture = 0;
    if (auto* b = GetBackend()) b->CaptureChanged(0);
}

namespace {

bool PostMouse(HWND hwnd, UINT msg, WPARAM keys, int x, int y, bool onlyInsideClient) {
    HWND target = g_capture ? g_capture : hwnd;
    const Window* w = FindWindowRecord(target);
    if (!w) return false;
    // A capturing window gets its messages without these tests, so a drag that leaves the client
    // area still sees its moves and its release.
    if (!g_capture) {
        if (!IsWindowEnabled(target) || !IsWindowVisible(target)) return false;
        if (onlyInsideClient && (x < 0 || y < 0 || x >= w->clientWidth || y >= w->clientHeight)) return false;
    }
    int16_t cx = Clamp16(x), cy = Clamp16(y);
    // Keeps the clamped point, so that CaptureLost can end the drag where the window last saw the
    // mouse.
    g_lastMouse = LastMouse{target, cx, cy, keys};
    return PostInputMessage(target, PressForDoubleClick(*w, msg), keys, MAKELPARAM(cx, cy), keys);
}

}  // namespace

bool PostMouseInput(HWND hwnd, UINT msg, WPARAM keys, int x, int y) {
    return PostMouse(hwnd, msg, keys, x, y, true);
}

bool PostWindowMouseInput(HWND hwnd, UINT msg, WPARAM keys, int x, int y) {
    return PostMouse(hwnd, msg, keys, x, y, false);
}

HWND ActiveWindow() {
    if (HWND d = ActiveDialog()) return d;
    return MainWindow();
}

bool PostKeyInput(UINT vk, WPARAM modifiers) {
    HWND target = ActiveWindow();
    if (!target || !IsWindowEnabled(target)) return false;
    unsigned keys = modifiers & (MK_SHIFT | MK_CONTROL);
    return PostInputMessage(target, WM_KEYDOWN, WPARAM(vk), 1, keys);
}

bool PostMenuCommand(HWND hwnd, UINT id) {
    if (!IsWindow(hwnd) || !IsWindowEnabled(hwnd)) return false;
    // Only a greyed item stops the command; a window without a menu, or an id its menu lacks,
    // still gets it.
    if (HMENU menu = GetMenu(hwnd)) {
        const MenuItem* item = FindMenuItem(menu, id);
        if (item && item->grayed) return false;  // a greyed item cannot be chosen
    }
    return PostMessage(hwnd, WM_COMMAND, WPARAM(id), 0) != FALSE;
}

bool PressDialogButton(HWND hdlg, int id) {
    HWND hctl = GetDlgItem(hdlg, id);
    const Window* c = FindWindowRecord(hctl);
    if (!c || c->control != ControlKind::PushButton) return false;
    if (!IsWindowEnabled(hctl) || !IsWindowVisible(hctl) || !IsWindowEnabled(hdlg)) return false;
    // Packed as in 16-bit Windows: the control's handle in the low word, the notification code in
    // the high word.
    return PostMessage(hdlg, WM_COMMAND, WPARAM(id), MAKELPARAM(hctl, BN_CLICKED)) != FALSE;
}

void SetControlTextFromUser(HWND hctl, const std::string& text) {
    Window* c = FindWindowRecord(hctl);
    if (!c || c->kind != WindowKind::Control) return;
    // Stored before the message is posted, so the dialog finds the new text when it handles
    // EN_CHANGE.
    c->text = text;
    // The dialog hears of typing as Windows tells it: WM_COMMAND id with EN_CHANGE.
    if (c->control == ControlKind::Edit)
        PostMessage(c->parent, WM_COMMAND, WPARAM(c->id), MAKELPARAM(hctl, EN_CHANGE));
}

bool PostCloseRequest(HWND hwnd) {
    if (!IsWindow(hwnd) || !IsWindowEnabled(hwnd)) return false;
    return PostMessage(hwnd, WM_CLOSE, 0, 0) != FALSE;
}

void CaptureLost() {
    HWND h = g_capture;
    if (!h) return;
    // Cleared before the back end is told, so that GetCapture already gives 0 during that call.
    g_capture = 0;
    if (auto* b = GetBackend()) b->CaptureChanged(0);
    // The stored point is in the client pixels of the window it was sent to; for another window it
    // means nothing, and the release goes to (0, 0).
    int x = g_lastMouse.hwnd == h ? g_lastMouse.x : 0;
    int y = g_lastMouse.hwnd == h ? g_lastMouse.y : 0;
    WPARAM keys = WPARAM(g_lastMouse.keys & ~MK_LBUTTON);
    // Posted straight to the old holder: with the capture gone, PostMouse would apply its tests
    // for disabled and hidden windows, and the drag might never end.
    PostInputMessage(h, WM_LBUTTONUP, keys, MAKELPARAM(int16_t(x), int16_t(y)), keys);
}

void ResetInput() {
    g_capture = 0;
    g_lastMouse = LastMouse();
}

}  // namespace platform

HWND SetCapture(HWND hwnd) {
    HWND previous = platform::g_capture;
    // An invalid handle, 0 included, leaves the capture where it is; only ReleaseCapture gives it
    // up from the program's side.
    if (!IsWindow(hwnd)) return previous;
    platform::g_capture = hwnd;
    if (previous != hwnd)
        if (auto* b = platform::GetBackend()) b->CaptureChanged(hwnd);
    return previous;
}

void ReleaseCapture(void) { platform::ForgetCaptureOf(platform::g_capture); }

HWND GetCapture(void) { return platform::g_capture; }
