// What a window shows and allows: visibility, client size, caption text, enabled state,
// focus.
#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/window_table.h"

using platform::FindWindowRecord;
using platform::Window;
using platform::WindowKind;

namespace platform {

// Back ends know a control by its own notification and any other window by its caption, so the
// record's kind picks the call. Only the handle is passed for a control, so callers change the
// record first. Without a back end, or for a dead handle, this does nothing.
void NotifyControlChanged(HWND hwnd) {
    const Window* w = FindWindowRecord(hwnd);
    if (!w) return;
    if (auto* b = GetBackend()) {
        if (w->kind == WindowKind::Control)
            b->ControlChanged(hwnd);
        else
            b->CaptionChanged(hwnd, w->text);
    }
}

}  // namespace platform

namespace {
// May name a window destroyed since, so SetFocus tests it with IsWindow before handing it back.
HWND g_focus = 0;
}

BOOL ShowWindow(HWND hwnd, int nCmdShow) {
    Window* w = FindWindowRecord(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (nCmdShow == SW_HIDE) {
        w->style &= ~WS_VISIBLE;
    } else {
        w->style |= WS_VISIBLE;
        if (nCmdShow == SW_SHOWMAXIMIZED) w->style |= WS_MAXIMIZE;
        // Only the step from hidden to visible invalidates the area; showing a visible window
        // again queues no repaint.
        if (!wasVisible) platform::InvalidateWhole(hwnd, true);
    }
    if (w->kind == WindowKind::Control)
        platform::NotifyControlChanged(hwnd);
    else if (auto* b = platform::GetBackend())
        b->WindowShown(hwnd, nCmdShow);
    return wasVisible;
}

// Walks up from a control through its parents, so one hidden link hides it. The first window that
// isn't a control settles the answer, and a dead handle falls out of the loop as FALSE.
BOOL IsWindowVisible(HWND hwnd) {
    for (const Window* w = FindWindowRecord(hwnd); w; w = FindWindowRecord(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (w->kind != WindowKind::Control) return TRUE;  // a dialog's owner does not hide it
    }
    return FALSE;
}

// An unknown window yields an empty rectangle, so the caller never reads stale values.
void GetClientRect(HWND hwnd, RECT* lprc) {
    if (!lprc) return;
    const Window* w = FindWindowRecord(hwnd);
    *lprc = RECT{0, 0, 0, 0};
    if (!w) return;
    lprc->right = int16_t(w->clientWidth);
    lprc->bottom = int16_t(w->clientHeight);
}

void SetWindowText(HWND hwnd, LPCSTR lpsz) {
    Window* w = FindWindowRecord(hwnd);
    if (!w) return;
    w->text = lpsz ? lpsz : "";
    platform::NotifyControlChanged(hwnd);
}

int GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax) {
    if (!lpsz || cbMax <= 0) return 0;
    const Window* w = FindWindowRecord(hwnd);
    if (!w) {
        lpsz[0] = '\0';
        return 0;
    }
    // One byte is kept for the terminator: with cbMax 5, a six-character text gives four
    // characters plus NUL, and 4 is returned.
    size_t n = std::min(w->text.size(), size_t(cbMax - 1));
    std::memcpy(lpsz, w->text.data(), n);
    lpsz[n] = '\0';
    return int(n);
}

BOOL EnableWindow(HWND hwnd, BOOL fEnable) {
    Window* w = FindWindowRecord(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (fEnable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // The back end hears only of real changes. Disabling the focused window also drops the focus,
    // in keeping with SetFocus, which refuses disabled windows.
    if (wasDisabled != (fEnable ? FALSE : TRUE)) {
        if (!fEnable && g_focus == hwnd) g_focus = 0;
        if (w->kind == WindowKind::Control) platform::NotifyControlChanged(hwnd);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const Window* w = FindWindowRecord(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
    HWND previous = IsWindow(g_focus) ? g_focus : 0;
    // Handle 0 clears the focus; a dead or disabled window leaves it where it was.
    if (hwnd == 0 || (IsWindow(hwnd) && IsWindowEnabled(hwnd))) g_focus = hwnd;
    return previous;
}
