// Modal dialogs: templates, the dialog manager's own loop (which dispatches every
// window's messages, as Windows 3.1 did), the dialog keys, and item access.
#include "platform/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/message_queue.h"
#include "platform/reset.h"
#include "platform/window_table.h"

namespace platform {
namespace {

// Keeps two tables: the registered dialog templates, and a stack with one entry for each DialogBox
// call still running. DialogBox looks up a template, builds the window and its controls, pushes an
// entry and pumps messages until EndDialog marks that entry ended or the window is gone; only then
// does it pop the entry and destroy the window. The item functions at the end all find their
// control through GetDlgItem.
std::vector<std::pair<std::string, DialogTemplate>>& Templates() {
    static std::vector<std::pair<std::string, DialogTemplate>> templates;
    return templates;
}

// State of one running DialogBox. EndDialog fills it in and the loop reads it, so a dialog can be
// ended from deep inside a message handler while its window still exists.
struct ModalState {
    HWND hdlg;
    bool ended = false;
    int result = 0;
};

// Used as a stack: a dialog opened from another dialog's procedure is pushed behind it, so the
// innermost one is at the back.
std::vector<ModalState>& Modal() {
    static std::vector<ModalState> modal;
    return modal;
}

// The pointer goes into the vector, and a nested DialogBox can move the entries when it pushes its
// own. Look it up again after anything that dispatches messages.
ModalState* FindModal(HWND hdlg) {
    for (auto& m : Modal())
        if (m.hdlg == hdlg) return &m;
    return nullptr;
}

// Calls of MakeProcInstance not yet matched by FreeProcInstance; null procedures are not counted.
int g_procInstances = 0;

// Each edge is summed as an int and clamped before it is narrowed to 16 bits: an edge at 40000
// becomes 32767, where a bare cast would wrap it to -25536.
RECT PixelRect(int x, int y, int cx, int cy) {
    auto px = [](int du) { return int16_t(std::clamp(du * kPixelsPerDialogUnit, -0x8000, 0x7fff)); };
    return RECT{px(x), px(y), px(x + cx), px(y + cy)};
}

HWND CreateDialogWindow(const std::string& name, const DialogTemplate& t, HWND owner, HINSTANCE hinst, DLGPROC proc) {
    auto d = std::make_unique<Window>();
    d->kind = WindowKind::Dialog;
    d->className = "#32770";
    d->dlgProc = proc;
    d->parent = owner;
    d->instance = hinst;
    d->style = t.style | WS_VISIBLE;  // DialogBox shows its dialog whatever the template says
    d->text = t.caption;
    d->templateName = name;
    d->rect = PixelRect(t.x, t.y, t.cx, t.cy);
    d->clientWidth = t.cx * kPixelsPerDialogUnit;
    d->clientHeight = t.cy * kPixelsPerDialogUnit;
    // The dialog is recorded before its controls are made, because each of them needs its handle
    // as parent.
    HWND hdlg = AddWindowRecord(std::move(d));
    if (!hdlg) return 0;
    InvalidateWhole(hdlg, true);
    for (const auto& item : t.items) {
        HWND hctl = CreateControl(hdlg, item.className, item.text, item.id, PixelRect(item.x, item.y, item.cx, item.cy),
                                  item.style);
        // One control that cannot be made fails the whole dialog, and DialogBox then returns -1.
        if (!hctl) {
            DestroyWindow(hdlg);
            return 0;
        }
    }
    return hdlg;
}

// The keys the dialog manager handles itself: Esc cancels, Enter chooses OK.
bool HandleDialogKey(HWND hdlg, const MSG& m) {
    if (m.message != WM_KEYDOWN) return false;
    const Window* target = FindWindowRecord(m.hwnd);
    // Only keys for the dialog itself or a direct child count; the loop also receives messages of
    // other windows, which must be dispatched as usual.
    if (!target || (m.hwnd != hdlg && target->parent != hdlg)) return false;
    if (m.wParam == VK_ESCAPE) {
        HWND cancel = GetDlgItem(hdlg, IDCANCEL);
        SendMessage(hdlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return true;
    }
    if (m.wParam == VK_RETURN) {
        HWND ok = GetDlgItem(hdlg, IDOK);
        // A disabled OK button swallows Enter. With no OK button at all, IDOK is still sent, with
        // a control handle of 0.
        if (ok && !IsWindowEnabled(ok)) return true;
        SendMessage(hdlg, WM_COMMAND, IDOK, MAKELPARAM(ok, BN_CLICKED));
        return true;
    }
    return false;
}

}  // namespace

void RegisterDialogTemplate(const std::string& name, const DialogTemplate& dialogTemplate) {
    for (auto& [n, t] : Templates()) {
        if (SameName(n, name)) {
            t = dialogTemplate;
            return;
        }
    }
    Templates().emplace_back(name, dialogTemplate);
}

// The result points into the table: registering another template or resetting the tables can
// invalidate it.
const DialogTemplate* FindDialogTemplate(const std::string& name) {
    for (const auto& [n, t] : Templates())
        if (SameName(n, name)) return &t;
    return nullptr;
}

// Entries already ended are skipped: their loops may not have returned yet, but the dialog beneath
// is the one that counts.
HWND ActiveDialog() {
    for (auto it = Modal().rbegin(); it != Modal().rend(); ++it)
        if (!it->ended && IsWindow(it->hdlg)) return it->hdlg;
    return 0;
}

std::vector<HWND> OpenDialogs() {
    std::vector<HWND> out;
    for (const auto& m : Modal())
        if (IsWindow(m.hdlg)) out.push_back(m.hdlg);
    return out;
}

int LiveProcInstances() { return g_procInstances; }

LRESULT DefDialogProc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        // Closing a dialog is cancelling it.
        PostMessage(hdlg, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(hdlg, IDCANCEL), BN_CLICKED));
        return 0;
    case WM_PAINT:
        // Nothing is drawn here, but the area must be marked valid, or the window would go on
        // being due for painting.
        ValidateRect(hdlg, nullptr);
        return 0;
    case WM_INITDIALOG:
    case WM_COMMAND:
        return 0;
    default:
        return DefWindowProc(hdlg, msg, wParam, lParam);
    }
}

// Forgets the entries without destroying windows. A DialogBox loop still running finds no entry on
// its next pass and returns 0.
void ResetDialogTables() {
    Templates().clear();
    Modal().clear();
    g_procInstances = 0;
}

}  // namespace platform

using platform::FindWindowRecord;
using platform::Window;

FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE) {
    // One address space: the procedure is its own instance.
    if (lpProc) ++platform::g_procInstances;
    return lpProc;
}

void FreeProcInstance(FARPROC lpProc) {
    if (lpProc && platform::g_procInstances > 0) --platform::g_procInstances;
}

// Returns -1 when the dialog cannot be opened, otherwise the value given to EndDialog, or 0 if the
// window vanished without one.
int DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc) {
    if (!lpszDlgTemp) return -1;
    const platform::DialogTemplate* t = platform::FindDialogTemplate(lpszDlgTemp);
    if (!t) return -1;
    if (hwndOwner && !IsWindow(hwndOwner)) return -1;
    HWND hdlg = platform::CreateDialogWindow(lpszDlgTemp, *t, hwndOwner, hinst, dlgprc);
    if (!hdlg) return -1;

    // Modal: the owner takes no input while the dialog is open.
    BOOL ownerWasDisabled = hwndOwner ? EnableWindow(hwndOwner, FALSE) : TRUE;
    // Pushed before WM_INITDIALOG is sent, so that EndDialog works from within that message; the
    // loop then stops before it reads any message.
    platform::Modal().push_back(platform::ModalState{hdlg});

    HWND first = 0;
    for (HWND h : platform::ChildWindows(hdlg)) {
        const Window* c = FindWindowRecord(h);
        if (c && (c->style & WS_TABSTOP) && !(c->style & WS_DISABLED)) {
            first = h;
            break;
        }
    }
    // A nonzero answer asks for the default focus, the first enabled tab stop; zero leaves the
    // focus as the procedure set it.
    if (SendMessage(hdlg, WM_INITDIALOG, WPARAM(first), 0) && first) SetFocus(first);
    if (IsWindow(hdlg))
        if (auto* b = platform::GetBackend()) b->DialogOpened(hdlg);

    for (;;) {
        // Looked up afresh on each pass, since the last message may have ended the dialog,
        // destroyed it or run a nested one.
        platform::ModalState* state = platform::FindModal(hdlg);
        if (!state || state->ended || !IsWindow(hdlg)) break;
        MSG m{};
        if (!platform::NextMessage(&m)) {
            // No input can come any more: cancel the dialog as Esc would, and if its
            // procedure does not end it, end it with 0 (nothing chosen).
            SendMessage(hdlg, WM_COMMAND, IDCANCEL, 0);
            if ((state = platform::FindModal(hdlg)) && !state->ended) EndDialog(hdlg, 0);
            continue;
        }
        if (m.message == WM_QUIT) {
            // The quit message ends the dialog and goes on to the program's own loop.
            PostQuitMessage(int(m.wParam));
            EndDialog(hdlg, 0);
            continue;
        }
        if (platform::HandleDialogKey(hdlg, m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }

    int result = 0;
    auto& modal = platform::Modal();
    for (auto it = modal.begin(); it != modal.end(); ++it) {
        if (it->hdlg == hdlg) {
            result = it->result;
            modal.erase(it);
            break;
        }
    }
    // Only an owner that this call disabled is enabled again. In nested use, one that was already
    // disabled stays so.
    if (hwndOwner && !ownerWasDisabled) EnableWindow(hwndOwner, TRUE);
    if (IsWindow(hdlg)) {
        if (auto* b = platform::GetBackend()) b->DialogClosed(hdlg);
        DestroyWindow(hdlg);
    }
    return result;
}

// Only marks the entry; DialogBox destroys the window once control is back in its loop. The first
// call wins: after results 1 and then 2, DialogBox returns 1.
void EndDialog(HWND hwndDlg, int nResult) {
    if (platform::ModalState* state = platform::FindModal(hwndDlg); state && !state->ended) {
        state->ended = true;
        state->result = nResult;
    }
}

// With duplicate ids the first child found is returned.
HWND GetDlgItem(HWND hwndDlg, int idDlgItem) {
    for (HWND h : platform::ChildWindows(hwndDlg)) {
        const Window* c = FindWindowRecord(h);
        if (c && c->id == idDlgItem) return h;
    }
    return 0;
}

void SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz) {
    if (HWND h = GetDlgItem(hwndDlg, idControl)) SetWindowText(h, lpsz);
}

int GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax) {
    HWND h = GetDlgItem(hwndDlg, idControl);
    if (!h) {
        if (lpsz && cbMax > 0) lpsz[0] = '\0';
        return 0;
    }
    return GetWindowText(h, lpsz, cbMax);
}

void SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned) {
    char text[16];
    // The same 16 bits read two ways: 0xFFFF is written as "-1" when signed and as "65535" when
    // not.
    if (fSigned)
        std::snprintf(text, sizeof text, "%d", int(int16_t(uValue)));
    else
        std::snprintf(text, sizeof text, "%u", unsigned(uValue));
    SetDlgItemText(hwndDlg, idControl, text);
}

// Accepts spaces, a minus sign if signed, digits, then spaces to the end. Every failure returns 0
// with the flag left FALSE, which is how a caller tells it from a real 0: " -12 " gives -12, while
// "12a" and an empty text fail.
UINT GetDlgItemInt(HWND hwndDlg, int idControl, BOOL* lpfTranslated, BOOL fSigned) {
    if (lpfTranslated) *lpfTranslated = FALSE;
    char text[64];
    if (!GetDlgItem(hwndDlg, idControl)) return 0;
    GetDlgItemText(hwndDlg, idControl, text, sizeof text);
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (fSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Checked at each digit, so value never passes 655359 and a long row of digits cannot
        // overflow it.
        if (value > 0xFFFF) return 0;
        ++p;
    }
    while (*p == ' ') ++p;
    if (*p != '\0') return 0;
    if (negative) value = -value;
    // A 16-bit int: signed values from -32768 to 32767, unsigned ones up to 65535.
    if (fSigned ? (value < -0x8000 || value > 0x7fff) : value > 0xffff) return 0;
    if (lpfTranslated) *lpfTranslated = TRUE;
    // A negative value comes back wrapped into the unsigned type; the caller casts it to a signed
    // one.
    return UINT(value);
}
