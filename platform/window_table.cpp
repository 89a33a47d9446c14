// The window table and the window classes: registration, creation, destruction.
#include "platform/window_table.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/backend.h"
#include "platform/reset.h"

namespace platform {
namespace {

// The table owns the records: erasing an entry frees its Window, so a pointer from
// FindWindowRecord must be looked up again after any call that may destroy windows. Adding other
// windows leaves it valid.
std::map<HWND, std::unique_ptr<Window>>& Table() {
    static std::map<HWND, std::unique_ptr<Window>> table;
    return table;
}

// Creation order, so that painting and enumeration follow it.
std::vector<HWND>& Order() {
    static std::vector<HWND> order;
    return order;
}

// FindWindowClass returns a pointer into this vector, and a later RegisterClass may move the
// elements. CreateWindow is therefore done with its class before it sends WM_CREATE.
std::vector<WindowClass>& Classes() {
    static std::vector<WindowClass> classes;
    return classes;
}

HWND NextHandle() {
    static HWND next = 0;
    // Handles are not reused at once, so a stale handle does not name a new window.
    for (int tries = 0; tries < 0x10000; ++tries) {
        // HWND is 16 bits wide, so 65535 wraps to 0, which is skipped because 0 means no window.
        // The 0x10000 tries visit every value once, and a full table gives 0.
        ++next;
        if (next != 0 && Table().find(next) == Table().end()) return next;
    }
    return 0;
}

}  // namespace

// The size check comes first because std::equal reads as many characters of b as a has. The casts
// keep characters above 127 from reaching toupper as negative values.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

Window* FindWindowRecord(HWND hwnd) {
    if (hwnd == 0) return nullptr;
    auto it = Table().find(hwnd);
    return it == Table().end() ? nullptr : it->second.get();
}

// Returns a copy, so DestroyWindow can walk it while its recursive calls shrink the real list.
std::vector<HWND> AllWindows() { return Order(); }

std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> out;
    for (HWND h : Order()) {
        const Window* w = FindWindowRecord(h);
        if (w && w->kind == WindowKind::Control && w->parent == parent) out.push_back(h);
    }
    return out;
}

HWND MainWindow() {
    for (HWND h : Order()) {
        const Window* w = FindWindowRecord(h);
        if (w && w->kind == WindowKind::TopLevel) return h;
    }
    return 0;
}

int LiveWindowCount() { return static_cast<int>(Table().size()); }

const WindowClass* FindWindowClass(const std::string& name) {
    for (const auto& c : Classes())
        if (SameName(c.name, name)) return &c;
    return nullptr;
}

// Takes ownership even on failure: with no handle left, the record is freed on return.
HWND AddWindowRecord(std::unique_ptr<Window> window) {
    HWND h = NextHandle();
    if (h == 0) return 0;
    window->hwnd = h;
    Table()[h] = std::move(window);
    Order().push_back(h);
    return h;
}

void RemoveWindowRecord(HWND hwnd) {
    Table().erase(hwnd);
    auto& order = Order();
    order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
}

// Drops everything without WM_DESTROY or a call to the back end. The counter in NextHandle runs
// on, so old handles are not handed out again at once.
void ResetWindowTable() {
    Table().clear();
    Order().clear();
    Classes().clear();
}

}  // namespace platform

using platform::FindWindowRecord;
using platform::Window;
using platform::WindowKind;

// Names are compared without regard to case, so "Board" and "BOARD" clash. The strings are copied,
// and the caller may free its own afterwards.
BOOL RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !*wc->lpszClassName) return FALSE;
    if (platform::FindWindowClass(wc->lpszClassName)) return FALSE;  // already registered
    platform::WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    if (wc->lpszMenuName) c.menuName = wc->lpszMenuName;
    platform::Classes().push_back(std::move(c));
    return TRUE;
}

HWND CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
                  int nHeight, HWND hwndParent, HMENU hmenu, HINSTANCE hinst, void* lpvParam) {
    const platform::WindowClass* cls = lpszClassName ? platform::FindWindowClass(lpszClassName) : nullptr;
    if (!cls) return 0;
    if (hwndParent != 0 && !FindWindowRecord(hwndParent)) return 0;

    auto w = std::make_unique<Window>();
    // A parent without WS_CHILD gives an owned top-level window: it can have a menu and is missing
    // from ChildWindows, yet still dies with its parent.
    bool child = hwndParent != 0 && (dwStyle & WS_CHILD);
    w->kind = child ? WindowKind::Control : WindowKind::TopLevel;
    w->className = cls->name;
    w->proc = cls->proc;
    w->parent = hwndParent;
    w->instance = hinst;
    w->style = dwStyle & ~WS_VISIBLE;  // shown after WM_CREATE, below
    w->text = lpszWindowName ? lpszWindowName : "";
    // The game's window is 640 x 480 and that is its client area: the desktop shows it
    // scaled, with no frame of its own inside those pixels.
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    if (nWidth == CW_USEDEFAULT || nWidth <= 0) nWidth = 640;
    if (nHeight == CW_USEDEFAULT || nHeight <= 0) nHeight = 480;
    nWidth = std::min(nWidth, 0x7fff);
    nHeight = std::min(nHeight, 0x7fff);
    // RECT holds 16-bit values, so the far edges are capped. With x 32000 and width 1000, right
    // becomes 32767 instead of 33000, while clientWidth stays 1000.
    w->rect = RECT{int16_t(x), int16_t(y), int16_t(std::min(x + nWidth, 0x7fff)), int16_t(std::min(y + nHeight, 0x7fff))};
    w->clientWidth = nWidth;
    w->clientHeight = nHeight;
    w->surface = std::make_unique<platform::Surface>(nWidth, nHeight, 0x00FFFFFFu);
    HMENU menu = hmenu;
    if (!child && menu == 0 && !cls->menuName.empty()) menu = LoadMenu(cls->instance ? cls->instance : hinst, cls->menuName.c_str());
    w->menu = child ? 0 : menu;
    // For a child, the menu argument carries the control's id.
    if (child) w->id = hmenu;

    // The record must be in the table before WM_CREATE, so that the window procedure can already
    // use the handle. After the move, w is empty.
    HWND hwnd = platform::AddWindowRecord(std::move(w));
    if (hwnd == 0) return 0;
    platform::InvalidateWhole(hwnd, true);

    CREATESTRUCT cs{};
    cs.lpCreateParams = lpvParam;
    cs.hInstance = hinst;
    cs.hMenu = hmenu;
    cs.hwndParent = hwndParent;
    cs.cx = int16_t(nWidth);
    cs.cy = int16_t(nHeight);
    cs.x = int16_t(x);
    cs.y = int16_t(y);
    cs.style = LONG(dwStyle);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    // A procedure answering -1 refuses the creation; the window is then taken down the normal way,
    // WM_DESTROY included.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!IsWindow(hwnd)) return 0;  // destroyed while being created
    if (dwStyle & WS_VISIBLE) ShowWindow(hwnd, (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = FindWindowRecord(hwnd);
    if (!w) return FALSE;
    // Sent first, while the record, the menu and the children still exist for the procedure to
    // use.
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Children and owned dialogs go with their window.
    for (HWND h : platform::AllWindows()) {
        // Looked up afresh, as destroying an earlier window in the list may have taken this one
        // along.
        Window* other = FindWindowRecord(h);
        if (other && other->parent == hwnd) DestroyWindow(h);
    }
    w = FindWindowRecord(hwnd);
    if (!w) return TRUE;  // destroyed again from inside WM_DESTROY
    // The menu is detached from the record before DestroyMenu runs, so GetMenu no longer returns
    // the dying handle.
    HMENU menu = w->kind == WindowKind::TopLevel ? w->menu : 0;
    w->menu = 0;
    platform::ForgetCaptureOf(hwnd);
    platform::RemoveQueuedMessages(hwnd);
    // A window's menu dies with it.
    if (menu) DestroyMenu(menu);
    platform::RemoveWindowRecord(hwnd);
    // Told last: by now, looking up hwnd finds nothing.
    if (auto* b = platform::GetBackend()) b->WindowDestroyed(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindowRecord(hwnd) ? TRUE : FALSE; }

WORD GetClassWord(HWND hwnd, int nIndex) {
    const Window* w = FindWindowRecord(hwnd);
    if (!w) return 0;
    const platform::WindowClass* cls = platform::FindWindowClass(w->className);
    if (!cls) return 0;
    if (nIndex == GCW_HBRBACKGROUND) return cls->background;
    return 0;
}

HMENU GetMenu(HWND hwnd) {
    const Window* w = FindWindowRecord(hwnd);
    return w && w->kind == WindowKind::TopLevel ? w->menu : 0;
}
