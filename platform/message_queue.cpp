// One message queue for the whole program: posting, sending, the loop's GetMessage with
// its synthesised WM_PAINT, dispatch, the quit message and the default window procedure.
#include "platform/message_queue.h"

#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/reset.h"
#include "platform/window_table.h"

namespace platform {
namespace {

struct Queued {
    MSG msg;
    bool input;         // came from an input device: carries the key state below
    unsigned keyState;  // MK_* flags
};

std::deque<Queued>& Queue() {
    static std::deque<Queued> queue;
    return queue;
}

MessageObserver& Observer() {
    static MessageObserver observer;
    return observer;
}

IdleHandler& Idle() {
    static IdleHandler handler;
    return handler;
}

// Timers, as Windows keeps them: due ones become WM_TIMER when the queue is empty and
// nothing is left to paint; one that came due several times comes once.
struct Timer {
    HWND hwnd;
    UINT id;
    unsigned long period;
    unsigned long due;
};

std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}

unsigned long Now() {
    Backend* b = GetBackend();
    return b ? b->Milliseconds() : 0;
}

// The first due timer's message; false when none is due.
bool DueTimer(MSG* msg) {
    const unsigned long now = Now();
    for (Timer& t : Timers()) {
        if (long(now - t.due) < 0) continue;
        t.due = now + t.period;
        *msg = MSG{};
        msg->hwnd = t.hwnd;
        msg->message = WM_TIMER;
        msg->wParam = t.id;
        return true;
    }
    return false;
}

// Milliseconds until the next timer is due; -1 with none.
long UntilNextTimer() {
    const unsigned long now = Now();
    long best = -1;
    for (const Timer& t : Timers()) {
        long left = long(t.due - now);
        if (left < 0) left = 0;
        if (best < 0 || left < best) best = left;
    }
    return best;
}

bool g_quitPending = false;
int g_quitCode = 0;
unsigned g_keyState = 0;  // as of the last input message taken from the queue
DWORD g_time = 0;

bool Enqueue(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool input, unsigned keyState) {
    if (!FindWindowRecord(hwnd)) return FALSE;
    Queued q{};
    q.msg.hwnd = hwnd;
    q.msg.message = msg;
    q.msg.wParam = wParam;
    q.msg.lParam = lParam;
    q.msg.time = ++g_time;
    q.input = input;
    q.keyState = keyState;
    Queue().push_back(q);
    return TRUE;
}

}  // namespace

void SetMessageObserver(MessageObserver observer) { Observer() = std::move(observer); }

void SetIdleHandler(IdleHandler handler) { Idle() = std::move(handler); }

bool PostInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, unsigned keyState) {
    auto& q = Queue();
    if (msg == WM_MOUSEMOVE && !q.empty() && q.back().msg.message == WM_MOUSEMOVE && q.back().msg.hwnd == hwnd) {
        // As on Windows, moves that were not taken yet collapse into the latest one.
        q.back().msg.wParam = wParam;
        q.back().msg.lParam = lParam;
        q.back().keyState = keyState;
        return true;
    }
    return Enqueue(hwnd, msg, wParam, lParam, true, keyState);
}

size_t QueuedMessageCount() { return Queue().size(); }

void RemoveQueuedMessages(HWND hwnd) {
    auto& timers = Timers();
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->hwnd == hwnd)
            it = timers.erase(it);
        else
            ++it;
    }
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end();) {
        if (it->msg.hwnd == hwnd)
            it = q.erase(it);
        else
            ++it;
    }
}

bool NextMessage(MSG* msg) {
    for (;;) {
        auto& q = Queue();
        if (!q.empty()) {
            Queued item = q.front();
            q.pop_front();
            if (item.input) g_keyState = item.keyState;
            *msg = item.msg;
            return true;
        }
        if (g_quitPending) {
            g_quitPending = false;
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = WPARAM(g_quitCode);
            msg->time = ++g_time;
            return true;
        }
        if (HWND h = FindWindowToPaint()) {
            *msg = MSG{};
            msg->hwnd = h;
            msg->message = WM_PAINT;
            msg->time = ++g_time;
            return true;
        }
        if (DueTimer(msg)) {
            msg->time = ++g_time;
            return true;
        }
        Backend* b = GetBackend();
        if (b) b->ShowPaintedNow();
        if (IdleHandler idle = Idle()) {
            idle();
            if (!Queue().empty() || g_quitPending || FindWindowToPaint()) continue;  // it had more to do
        }
        if (b) b->WakeAfter(UntilNextTimer());
        if (!b || !b->WaitForInput()) return false;
    }
}

LRESULT CallWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindowRecord(hwnd);
    if (!w) return 0;
    if (Observer()) Observer()(hwnd, msg, wParam, lParam);
    w = FindWindowRecord(hwnd);  // the observer may look, but let us not trust it
    if (!w) return 0;
    if (w->kind == WindowKind::Dialog) {
        DLGPROC proc = w->dlgProc;
        BOOL handled = proc ? proc(hwnd, msg, wParam, lParam) : FALSE;
        if (handled) return handled;
        return DefDialogProc(hwnd, msg, wParam, lParam);
    }
    WNDPROC proc = w->proc;
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

void ResetMessageQueue() {
    Queue().clear();
    Timers().clear();
    Observer() = nullptr;
    g_quitPending = false;
    g_quitCode = 0;
    g_keyState = 0;
    g_time = 0;
}

}  // namespace platform

using platform::FindWindowRecord;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return platform::Enqueue(hwnd, msg, wParam, lParam, false, 0) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return platform::CallWindowProcedure(hwnd, msg, wParam, lParam);
}

BOOL GetMessage(MSG* lpmsg, HWND, UINT, UINT) {
    // The game reads every message of the program; the filters are not used.
    MSG m{};
    if (!platform::NextMessage(&m)) {
        // Input has ended for good: end the loop as if the quit message had come.
        m = MSG{};
        m.message = WM_QUIT;
    }
    if (lpmsg) *lpmsg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* lpmsg) {
    // Character messages are not needed by the game: key presses stay WM_KEYDOWN.
    return lpmsg && (lpmsg->message == WM_KEYDOWN || lpmsg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* lpmsg) {
    if (!lpmsg || !FindWindowRecord(lpmsg->hwnd)) return 0;
    if (lpmsg->message != WM_PAINT)
        return platform::CallWindowProcedure(lpmsg->hwnd, lpmsg->message, lpmsg->wParam, lpmsg->lParam);
    unsigned before = FindWindowRecord(lpmsg->hwnd)->validations;
    LRESULT r = platform::CallWindowProcedure(lpmsg->hwnd, WM_PAINT, lpmsg->wParam, lpmsg->lParam);
    // A paint that validated nothing would come back at once, for ever: validate it here.
    if (platform::Window* w = FindWindowRecord(lpmsg->hwnd); w && w->validations == before) ValidateRect(lpmsg->hwnd, nullptr);
    return r;
}

UINT SetTimer(HWND hwnd, UINT idTimer, UINT uElapse, void* lpTimerFunc) {
    if (lpTimerFunc != nullptr || !FindWindowRecord(hwnd)) return 0;
    const unsigned long period = uElapse == 0 ? 1 : uElapse;
    for (platform::Timer& t : platform::Timers()) {
        if (t.hwnd == hwnd && t.id == idTimer) {
            t.period = period;
            t.due = platform::Now() + period;
            return idTimer;
        }
    }
    platform::Timers().push_back(platform::Timer{hwnd, idTimer, period, platform::Now() + period});
    return idTimer;
}

BOOL KillTimer(HWND hwnd, UINT idTimer) {
    auto& timers = platform::Timers();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->hwnd == hwnd && it->id == idTimer) {
            timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

void PostQuitMessage(int nExitCode) {
    platform::g_quitPending = true;
    platform::g_quitCode = nExitCode;
}

int16_t GetKeyState(int nVirtKey) {
    unsigned bit = 0;
    switch (nVirtKey) {
    case VK_SHIFT: bit = MK_SHIFT; break;
    case VK_CONTROL: bit = MK_CONTROL; break;
    case 0x01: bit = MK_LBUTTON; break;  // VK_LBUTTON
    case 0x02: bit = MK_RBUTTON; break;  // VK_RBUTTON
    case 0x04: bit = MK_MBUTTON; break;  // VK_MBUTTON
    default: return 0;
    }
    return (platform::g_keyState & bit) ? int16_t(-0x8000) : int16_t(0);
}

void UpdateWindow(HWND hwnd) {
    platform::Window* w = FindWindowRecord(hwnd);
    if (!w || !w->invalid) return;
    unsigned before = w->validations;
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if (platform::Window* after = FindWindowRecord(hwnd); after && after->validations == before) ValidateRect(hwnd, nullptr);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_SETTEXT:
        SetWindowText(hwnd, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}
