// Windows and the message queue of the platform layer: posting, sending, the synthesised
// paint, the quit message, invalid areas, accelerators, key state, menus, cursors,
// message boxes, help, file dialogs and the string helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/accelerators.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/surface.h"
#include "platform/window_table.h"
#include "tests/support/headless_game.h"

using platform::headless::Event;
using platform::headless::HeadlessBackend;

namespace {

// Start of the private message range (WM_USER in Windows); the tests add small offsets to tell
// their messages apart.
constexpr UINT kUser = 0x0400;

// One call of RecordingProc with its arguments. Sent and dispatched messages look the same here,
// so tests that care about the route compare with what Drain() returns.
struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> g_seen;
// When set, RecordingProc neglects WM_PAINT and leaves the invalid area as it was.
bool g_ignorePaint = false;

// Logs first and then handles, so the order in g_seen is the order of the calls, nested ones
// included. WM_PAINT normally goes to DefWindowProc, which validates the window.
LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({hwnd, msg, wParam, lParam});
    // A recognisable result, used to show that SendMessage hands back what the procedure returned.
    if (msg == kUser + 99) return 1234;
    if (msg == WM_PAINT && g_ignorePaint) return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int CountSeen(UINT msg) {
    int n = 0;
    // The comparison is a bool, which adds 1 for a match and 0 otherwise.
    for (const auto& s : g_seen) n += s.msg == msg;
    return n;
}

class QueueTest : public testing::Test {
protected:
    void SetUp() override {
        quiltora_test::StartAsAFreshProcess();
        quiltora_test::UseFreshStateFolder();  // the file dialogs start in the player's folders
        g_seen.clear();
        g_ignorePaint = false;
        backend.Install();
    }

    // With `show` true the window comes back with its whole client area invalid, so one WM_PAINT
    // is owed; tests that count messages drain or update first. A null `menuName` gives a window
    // without a menu.
    HWND MakeWindow(bool show = true, const char* menuName = nullptr) {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = 3;
        wc.lpszClassName = "TestWindow";
        wc.lpszMenuName = menuName;
        RegisterClass(&wc);
        HWND hwnd = CreateWindow("TestWindow", "Test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 3, nullptr);
        if (show) ShowWindow(hwnd, SW_SHOW);
        return hwnd;
    }

    // Takes and dispatches messages until none is left; returns the messages taken.
    std::vector<UINT> Drain() {
        std::vector<UINT> taken;
        MSG m;
        // GetMessage returns FALSE on a quit message as well as when input runs out, so WM_QUIT
        // does not appear in the result. Scripted steps run inside this call once the queue is
        // empty.
        while (GetMessage(&m, 0, 0, 0)) {
            taken.push_back(m.message);
            DispatchMessage(&m);
        }
        return taken;
    }

    HeadlessBackend backend;
};

}  // namespace

TEST_F(QueueTest, PostedMessagesComeInOrderThenThePaint) {
    HWND hwnd = MakeWindow();
    PostMessage(hwnd, kUser + 1, 0, 0);
    PostMessage(hwnd, kUser + 2, 0, 0);
    PostMessage(hwnd, kUser + 3, 0, 0);
    // The window was invalid before the first post, yet its paint comes last: WM_PAINT is made up
    // when the queue is empty and does not take a place in it.
    EXPECT_EQ(Drain(), (std::vector<UINT>{kUser + 1, kUser + 2, kUser + 3, WM_PAINT}));
}

TEST_F(QueueTest, QuitComesAfterPostedMessagesAndBeforePaint) {
    HWND hwnd = MakeWindow();
    PostMessage(hwnd, kUser + 1, 0, 0);
    // Quit is held back until the posted messages are taken, so work already queued is not lost.
    PostQuitMessage(7);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, kUser + 1);
    // FALSE ends an ordinary message loop, but the message is still filled in, with the exit code
    // in wParam.
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 7);
    // The paint is still owed after the quit message.
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_PAINT));
}

TEST_F(QueueTest, NoInputLeftEndsTheLoop) {
    MSG m;
    // The script is empty and no window needs painting, so waiting would not end; GetMessage
    // reports the end instead.
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    // Without any back end there is no source of input either, and the answer is the same.
    platform::SetBackend(nullptr);
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
}

TEST_F(QueueTest, HiddenWindowIsNotPaintedUntilShown) {
    HWND hwnd = MakeWindow(false);
    // The hidden window produces no paint message, so the loop ends at once.
    EXPECT_TRUE(Drain().empty());
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_EQ(Drain(), std::vector<UINT>{WM_PAINT});
    // Dispatching the paint validated the window through DefWindowProc. Both output pointers may
    // be null when the caller just wants to take or test the area.
    EXPECT_FALSE(platform::TakeUpdateRegion(hwnd, nullptr, nullptr));
}

TEST_F(QueueTest, ScriptedInputArrivesWhenTheQueueIsEmpty) {
    HWND hwnd = MakeWindow();
    // Runs when GetMessage has neither a queued message nor a paint to give, so its message comes
    // last although it was scripted first.
    backend.Do([hwnd] { PostMessage(hwnd, kUser + 5, 0, 0); });
    PostMessage(hwnd, kUser + 4, 0, 0);
    // The paint comes before the wait for input; the script's message after it.
    EXPECT_EQ(Drain(), (std::vector<UINT>{kUser + 4, WM_PAINT, kUser + 5}));
}

TEST_F(QueueTest, SendMessageCallsTheProcedureAtOnce) {
    HWND hwnd = MakeWindow();
    // Drops the messages from creating and showing the window, leaving the sent one to be counted.
    g_seen.clear();
    EXPECT_EQ(SendMessage(hwnd, kUser + 99, 5, 6), 1234);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].wParam, 5);
    EXPECT_EQ(g_seen[0].lParam, 6);
    // A null window gives 0 and not 1234, so the procedure was not called.
    EXPECT_EQ(SendMessage(0, kUser + 99, 0, 0), 0);
    // Sending goes around the queue and leaves nothing behind in it.
    EXPECT_EQ(platform::QueuedMessageCount(), 0u);
}

TEST_F(QueueTest, ObserverSeesSentAndDispatchedMessages) {
    HWND hwnd = MakeWindow();
    std::vector<UINT> watched;
    // Installed after the window is made, so the creation messages are not in the list.
    platform::SetMessageObserver([&](HWND, UINT msg, WPARAM, LPARAM) { watched.push_back(msg); });
    SendMessage(hwnd, kUser + 1, 0, 0);
    PostMessage(hwnd, kUser + 2, 0, 0);
    Drain();
    // The observer holds a reference to the local vector and must be removed before that goes out
    // of scope.
    platform::SetMessageObserver(nullptr);
    // One entry per message: sending reports once, and a posted message is reported when
    // dispatched, not a second time when it was queued.
    EXPECT_EQ(watched, (std::vector<UINT>{kUser + 1, kUser + 2, WM_PAINT}));
}

TEST_F(QueueTest, CreateWindowSendsCreateWithItsCreationData) {
    // Static because a window procedure is a plain function pointer; a lambda converts to one only
    // if it captures nothing.
    static CREATESTRUCT seen;
    static HMENU menuDuringCreate;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_CREATE) {
            // Copied as a whole, since the structure is handed over for the call and the checks
            // come after CreateWindow returns.
            seen = *reinterpret_cast<const CREATESTRUCT*>(lParam);
            menuDuringCreate = GetMenu(hwnd);
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    };
    wc.lpszClassName = "Creating";
    ASSERT_TRUE(RegisterClass(&wc));
    int data = 0;
    // Found although it was registered as "Creating", because class names ignore case. The address
    // of `data` serves as a recognisable creation parameter.
    HWND hwnd = CreateWindow("creating", "Title", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 9, &data);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(seen.hInstance, 9);
    EXPECT_EQ(seen.lpCreateParams, &data);
    EXPECT_EQ(seen.cx, 640);
    EXPECT_EQ(seen.cy, 480);
    EXPECT_EQ(menuDuringCreate, 0);
    RECT rc;
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    // The client area is the full size asked for: title bar and borders of WS_OVERLAPPEDWINDOW
    // take nothing away from it.
    EXPECT_EQ(rc.right, 640);
    EXPECT_EQ(rc.bottom, 480);
    platform::Surface* s = platform::GetWindowSurface(hwnd);
    ASSERT_NE(s, nullptr);
    // The surface exists from creation on, before the window is shown, so a program can draw into
    // it early.
    EXPECT_EQ(s->width, 640);
    EXPECT_EQ(s->height, 480);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // Not shown yet: nothing told to the back end.
    EXPECT_TRUE(backend.EventsOf(Event::Kind::WindowShown).empty());
}

TEST_F(QueueTest, CreateFailsForUnknownClassAndWhenCreationRefuses) {
    EXPECT_EQ(CreateWindow("Nobody", "", 0, 0, 0, 640, 480, 0, 0, 0, nullptr), 0);
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // Returning -1 from WM_CREATE refuses the window.
        return msg == WM_CREATE ? -1 : DefWindowProc(hwnd, msg, wParam, lParam);
    };
    wc.lpszClassName = "Refusing";
    ASSERT_TRUE(RegisterClass(&wc));
    EXPECT_EQ(CreateWindow("Refusing", "", 0, 0, 0, 640, 480, 0, 0, 0, nullptr), 0);
    // Neither failure leaves a window record behind; the refused window had got as far as
    // WM_CREATE.
    EXPECT_EQ(platform::LiveWindowCount(), 0);
}

TEST_F(QueueTest, ClassNamesAreRegisteredOnceIgnoringCase) {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Once";
    EXPECT_TRUE(RegisterClass(&wc));
    wc.lpszClassName = "ONCE";
    // The same name in other letters counts as registered already.
    EXPECT_FALSE(RegisterClass(&wc));
    wc.lpfnWndProc = nullptr;
    wc.lpszClassName = "NoProcedure";
    // A class without a procedure is refused at registration, before a window could be made from
    // it.
    EXPECT_FALSE(RegisterClass(&wc));
}

TEST_F(QueueTest, ClassMenuComesWithTheWindowAndDiesWithIt) {
    // A flat list in which MF_END closes the current level. "E&xit" is the last item inside
    // "&File", so "&Grey" is back on the top level and ends that too.
    const platform::MenuTemplateEntry entries[] = {
        {MF_POPUP, 0, "&File"},
        {MF_STRING | MF_END, 10, "E&xit"},
        {MF_STRING | MF_GRAYED | MF_END, 70, "&Grey"},
    };
    platform::RegisterMenuTemplate("TESTMENU", entries, 3);
    size_t menusBefore = platform::MenuCount();
    HWND hwnd = MakeWindow(true, "testmenu");
    EXPECT_NE(GetMenu(hwnd), 0);
    // The popup does not count separately: the window's menu adds one.
    EXPECT_EQ(platform::MenuCount(), menusBefore + 1);
    // A greyed item cannot be chosen; an enabled one can.
    EXPECT_FALSE(platform::PostMenuCommand(hwnd, 70));
    EXPECT_TRUE(platform::PostMenuCommand(hwnd, 10));
    EnableWindow(hwnd, FALSE);
    // An item that is enabled cannot be chosen either while its window is disabled.
    EXPECT_FALSE(platform::PostMenuCommand(hwnd, 10));
    EnableWindow(hwnd, TRUE);
    DestroyWindow(hwnd);
    EXPECT_EQ(platform::MenuCount(), menusBefore);
    // The command posted for item 10 was still waiting. Destroying the window removed it along
    // with the menu.
    EXPECT_EQ(platform::QueuedMessageCount(), 0u);
}

TEST_F(QueueTest, CloseDestroysTheWindowAndDropsItsMessages) {
    HWND hwnd = MakeWindow();
    Drain();
    g_seen.clear();
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    PostMessage(hwnd, kUser + 1, 0, 0);
    // DefWindowProc answers WM_CLOSE by destroying the window, and the private message behind it
    // is dropped. WM_DESTROY is missing from the list because it is sent directly and not queued;
    // the next line finds it in g_seen.
    EXPECT_EQ(Drain(), std::vector<UINT>{WM_CLOSE});
    EXPECT_EQ(CountSeen(WM_DESTROY), 1);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(platform::LiveWindowCount(), 0);
    EXPECT_EQ(platform::GetWindowSurface(hwnd), nullptr);
    // A handle that outlives its window is refused and not queued.
    EXPECT_FALSE(PostMessage(hwnd, kUser + 1, 0, 0));
    ASSERT_EQ(backend.EventsOf(Event::Kind::WindowDestroyed).size(), 1u);
}

// ---- Invalid areas ----------------------------------------------------------------------

struct InvalidateCase {
    const char* name;
    std::vector<RECT> rects;  // {0,0,0,0} stands for NULL (the whole client area)
    // One flag for each entry of `rects`, matched by index, so both lists need the same length.
    std::vector<BOOL> erase;
    bool invalid;
    // Compared only when `invalid` is true; otherwise no rectangle is handed out to compare.
    RECT expected;
    BOOL expectedErase;
};

class InvalidateTest : public QueueTest, public testing::WithParamInterface<InvalidateCase> {};

TEST_P(InvalidateTest, AccumulatesTheBoundingRectangleInsideTheClientArea) {
    HWND hwnd = MakeWindow();
    // Showing the window made all of it invalid. Taking that area away lets the case start from
    // nothing.
    platform::TakeUpdateRegion(hwnd, nullptr, nullptr);
    const auto& c = GetParam();
    for (size_t i = 0; i < c.rects.size(); ++i) {
        const RECT& r = c.rects[i];
        // A RECT in the table cannot be null, so the all-zero one is turned into the null pointer
        // that InvalidateRect reads as the whole client area.
        bool whole = r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
        InvalidateRect(hwnd, whole ? nullptr : &r, c.erase[i]);
    }
    RECT rc;
    BOOL erase;
    EXPECT_EQ(platform::TakeUpdateRegion(hwnd, &rc, &erase), c.invalid);
    if (c.invalid) {
        EXPECT_EQ(rc.left, c.expected.left);
        EXPECT_EQ(rc.top, c.expected.top);
        EXPECT_EQ(rc.right, c.expected.right);
        EXPECT_EQ(rc.bottom, c.expected.bottom);
        EXPECT_EQ(erase, c.expectedErase);
    }
    EXPECT_FALSE(platform::TakeUpdateRegion(hwnd, &rc, &erase));  // taking it validates it
}

// "Two" shows the union: left min(10, 30), top min(10, 5), right max(20, 40) and bottom max(20,
// 15) give {10, 5, 40, 20}, and one erase request is enough for the sum. "Clipped" ends at 640,
// 480, the client size. "Empty" has equal left and right, so it adds nothing, not even its erase
// flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidateTest,
    testing::Values(InvalidateCase{"Two", {{10, 10, 20, 20}, {30, 5, 40, 15}}, {FALSE, TRUE}, true, {10, 5, 40, 20}, TRUE},
                    InvalidateCase{"NoErase", {{1, 102, 628, 429}}, {FALSE}, true, {1, 102, 628, 429}, FALSE},
                    InvalidateCase{"Whole", {{0, 0, 0, 0}}, {TRUE}, true, {0, 0, 640, 480}, TRUE},
                    InvalidateCase{"Clipped", {{600, 400, 700, 500}}, {FALSE}, true, {600, 400, 640, 480}, FALSE},
                    InvalidateCase{"Outside", {{700, 0, 800, 10}}, {TRUE}, false, {}, FALSE},
                    InvalidateCase{"Empty", {{50, 50, 50, 60}}, {TRUE}, false, {}, FALSE},
                    InvalidateCase{"Negative", {{-20, -20, 5, 5}}, {FALSE}, true, {0, 0, 5, 5}, FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

// `left` says whether any invalid area is left over, not which side; `remaining` matters only if
// it is true.
struct ValidateCase {
    const char* name;
    RECT validated;
    bool left;
    RECT remaining;
};

class ValidateTest : public QueueTest, public testing::WithParamInterface<ValidateCase> {};

TEST_P(ValidateTest, CutsOffWhatLeavesARectangle) {
    HWND hwnd = MakeWindow();
    platform::TakeUpdateRegion(hwnd, nullptr, nullptr);
    // Each case cuts its rectangle out of this square of 100 by 100.
    RECT inv{0, 0, 100, 100};
    InvalidateRect(hwnd, &inv, FALSE);
    ValidateRect(hwnd, &GetParam().validated);
    RECT rc;
    EXPECT_EQ(platform::TakeUpdateRegion(hwnd, &rc, nullptr), GetParam().left);
    if (GetParam().left) {
        EXPECT_EQ(rc.left, GetParam().remaining.left);
        EXPECT_EQ(rc.top, GetParam().remaining.top);
        EXPECT_EQ(rc.right, GetParam().remaining.right);
        EXPECT_EQ(rc.bottom, GetParam().remaining.bottom);
    }
}

// The invalid area is kept as one rectangle, so validation can shrink it just when the cut spans a
// full side. "TopBand" removes rows 0 to 39 and leaves {0, 40, 100, 100}; "Hole" would leave a
// ring, which one rectangle cannot describe, so the area stays whole.
INSTANTIATE_TEST_SUITE_P(Cases, ValidateTest,
                         testing::Values(ValidateCase{"All", {-5, -5, 200, 200}, false, {}},
                                         ValidateCase{"TopBand", {0, 0, 100, 40}, true, {0, 40, 100, 100}},
                                         ValidateCase{"BottomBand", {0, 60, 100, 100}, true, {0, 0, 100, 60}},
                                         ValidateCase{"LeftBand", {0, 0, 30, 100}, true, {30, 0, 100, 100}},
                                         ValidateCase{"RightBand", {70, -1, 101, 101}, true, {0, 0, 70, 100}},
                                         ValidateCase{"Hole", {20, 20, 30, 30}, true, {0, 0, 100, 100}},
                                         ValidateCase{"Elsewhere", {200, 200, 300, 300}, true, {0, 0, 100, 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, UpdateWindowPaintsAtOnceOnlyWhenInvalid) {
    HWND hwnd = MakeWindow();
    g_seen.clear();
    // Calls the procedure directly, without the message loop; the paint is in g_seen at once.
    UpdateWindow(hwnd);
    EXPECT_EQ(CountSeen(WM_PAINT), 1);
    UpdateWindow(hwnd);
    // The count stays at 1, because the first paint validated the window and there is nothing left
    // to update.
    EXPECT_EQ(CountSeen(WM_PAINT), 1);
    RECT r{5, 5, 10, 10};
    InvalidateRect(hwnd, &r, FALSE);
    UpdateWindow(hwnd);
    EXPECT_EQ(CountSeen(WM_PAINT), 2);
    // The direct paints settled the debt, so the loop has none to make up.
    EXPECT_TRUE(Drain().empty());
}

TEST_F(QueueTest, PaintThatValidatesNothingDoesNotComeBackForEver) {
    HWND hwnd = MakeWindow();
    g_ignorePaint = true;
    // One paint is given and then no more, although the procedure left the area invalid. If the
    // area stayed owed, GetMessage would keep making up paints and Drain() would not end.
    EXPECT_EQ(Drain(), std::vector<UINT>{WM_PAINT});
    UpdateWindow(hwnd);
    EXPECT_TRUE(Drain().empty());
}

// ---- Keys and accelerators --------------------------------------------------------------

struct AccelCase {
    const char* name;
    UINT vk;
    // MK_ flags for the modifier keys held during the key press.
    WPARAM modifiers;
    int command;  // -1: not translated
};

class AcceleratorTest : public QueueTest, public testing::WithParamInterface<AccelCase> {};

TEST_P(AcceleratorTest, TranslatesTheKeysOfTheTable) {
    // F1 is entered without a modifier and 0x71, which the cases call F2, with Ctrl, so both ways
    // of missing a modifier can be tried.
    platform::RegisterAcceleratorTable("KEYS", {ACCEL{FVIRTKEY, VK_F1, 20}, ACCEL{FVIRTKEY | FCONTROL, 0x71, 21}});
    HWND hwnd = MakeWindow();
    // Table names ignore case, like those of menus and window classes.
    HACCEL haccel = LoadAccelerators(0, "keys");
    ASSERT_NE(haccel, 0);
    // Takes the owed paint, so that the key is the next message GetMessage returns.
    Drain();
    g_seen.clear();
    ASSERT_TRUE(platform::PostKeyInput(GetParam().vk, GetParam().modifiers));
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_KEYDOWN));
    int translated = TranslateAccelerator(hwnd, haccel, &m);
    EXPECT_EQ(translated != 0, GetParam().command >= 0);
    if (GetParam().command >= 0) {
        // WM_COMMAND is already in g_seen though nothing was dispatched: a translated accelerator
        // is sent straight to the window.
        ASSERT_EQ(g_seen.size(), 1u);
        EXPECT_EQ(g_seen[0].msg, UINT(WM_COMMAND));
        EXPECT_EQ(g_seen[0].wParam, GetParam().command);
        EXPECT_EQ(HIWORD(g_seen[0].lParam), 1);  // from an accelerator
    } else {
        // Without a match the procedure hears nothing, and the caller is free to dispatch the key
        // itself.
        EXPECT_TRUE(g_seen.empty());
    }
}

// The modifiers must match exactly. Shift+F1 and Ctrl+F1 do not fall back to the plain F1 entry,
// and F2 without Ctrl does not reach the Ctrl entry.
INSTANTIATE_TEST_SUITE_P(Keys, AcceleratorTest,
                         testing::Values(AccelCase{"F1", VK_F1, 0, 20}, AccelCase{"ShiftF1", VK_F1, MK_SHIFT, -1},
                                         AccelCase{"CtrlF1", VK_F1, MK_CONTROL, -1},
                                         AccelCase{"CtrlF2", 0x71, MK_CONTROL, 21}, AccelCase{"F2", 0x71, 0, -1},
                                         AccelCase{"Enter", VK_RETURN, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, UnknownAcceleratorTableAndNonKeyMessages) {
    HWND hwnd = MakeWindow();
    EXPECT_EQ(LoadAccelerators(0, "NOSUCH"), 0);
    platform::RegisterAcceleratorTable("K", {ACCEL{FVIRTKEY, VK_F1, 20}});
    // The key code matches the table, but the message is a character and not a key press, so it
    // must be left alone.
    MSG m{hwnd, WM_CHAR, VK_F1, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(hwnd, LoadAccelerators(0, "K"), &m), 0);
    // A null table handle translates nothing, so the result of a failed LoadAccelerators can be
    // passed on.
    EXPECT_EQ(TranslateAccelerator(hwnd, 0, &m), 0);
}

TEST_F(QueueTest, KeyStateIsThatOfTheLastMessageTaken) {
    MakeWindow();
    Drain();
    // Both keys are queued before either is taken. If GetKeyState followed the latest input, Ctrl
    // would already count as held when the first key is handled.
    platform::PostKeyInput(VK_F1, MK_SHIFT);
    platform::PostKeyInput(VK_F1, MK_CONTROL);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // nothing taken yet
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    // A negative value means the key is down: the state sits in the top bit of the returned
    // number.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
}

TEST_F(QueueTest, MouseMovesWaitingInTheQueueCollapse) {
    HWND hwnd = MakeWindow();
    Drain();
    // Five inputs become three messages. The first two moves merge into the one at 20, 30; the
    // button release keeps its place, so the moves after it do not merge with those before it but
    // with each other.
    platform::PostMouseInput(hwnd, WM_MOUSEMOVE, MK_LBUTTON, 10, 10);
    platform::PostMouseInput(hwnd, WM_MOUSEMOVE, MK_LBUTTON, 20, 30);
    platform::PostMouseInput(hwnd, WM_LBUTTONUP, 0, 25, 35);
    platform::PostMouseInput(hwnd, WM_MOUSEMOVE, 0, 40, 50);
    platform::PostMouseInput(hwnd, WM_MOUSEMOVE, MK_SHIFT, 41, 51);
    ASSERT_EQ(platform::QueuedMessageCount(), 3u);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_MOUSEMOVE));
    // Each half of lParam is a signed 16-bit coordinate; the cast keeps positions left of or above
    // the window negative.
    EXPECT_EQ(int16_t(LOWORD(m.lParam)), 20);
    EXPECT_EQ(int16_t(HIWORD(m.lParam)), 30);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_LBUTTONUP));
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(int16_t(LOWORD(m.lParam)), 41);
    // A merged move takes its key flags from the newer input as well as its position.
    EXPECT_EQ(m.wParam, MK_SHIFT);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
}

// ---- Window state -----------------------------------------------------------------------

TEST_F(QueueTest, WindowTextIsCopiedWithinTheBuffer) {
    HWND hwnd = MakeWindow();
    SetWindowText(hwnd, "QUILTORAs - (Untitled)");
    // Room for nine characters and the terminating zero, exactly "QUILTORAs".
    char buf[10];
    EXPECT_EQ(GetWindowText(hwnd, buf, sizeof buf), 9);
    EXPECT_STREQ(buf, "QUILTORAs");
    char big[64];
    // The length excludes the terminating zero: 9 for the name, 3 for the dash with its spaces, 10
    // for "(Untitled)".
    EXPECT_EQ(GetWindowText(hwnd, big, sizeof big), 22);
    EXPECT_STREQ(big, "QUILTORAs - (Untitled)");
    EXPECT_EQ(GetWindowText(0, big, sizeof big), 0);
    // The old text was still in the buffer, so a null window clears it and does not just return 0.
    EXPECT_STREQ(big, "");
    auto captions = backend.Captions();
    // One caption, from SetWindowText; the title given at creation is not reported this way.
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "QUILTORAs - (Untitled)");
}

TEST_F(QueueTest, EnableWindowReportsThePreviousState) {
    HWND hwnd = MakeWindow();
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    // The result answers "was it disabled before?", so it is FALSE for a window that had been
    // enabled, even though the call succeeded.
    EXPECT_FALSE(EnableWindow(hwnd, FALSE));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_TRUE(EnableWindow(hwnd, FALSE));
    EXPECT_TRUE(EnableWindow(hwnd, TRUE));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
}

TEST_F(QueueTest, ShowWindowTellsTheBackEndHowAndReportsTheEarlierVisibility) {
    HWND hwnd = MakeWindow(false);
    // FALSE means the window was hidden before, not that the call failed.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWMAXIMIZED));
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWMAXIMIZED));
    auto shown = backend.EventsOf(Event::Kind::WindowShown);
    // The second call changes nothing visible, but the back end is told again.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].value, UINT(SW_SHOWMAXIMIZED));
    EXPECT_TRUE(platform::FindWindowRecord(hwnd)->style & WS_MAXIMIZE);
}

TEST_F(QueueTest, BackgroundBrushIsTheClassBrush) {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    // An arbitrary number, not a real brush: it is kept and handed back as it is.
    wc.hbrBackground = 77;
    wc.lpszClassName = "Brushed";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("Brushed", "", 0, 0, 0, 640, 480, 0, 0, 0, nullptr);
    EXPECT_EQ(GetClassWord(hwnd, GCW_HBRBACKGROUND), 77);
    EXPECT_EQ(platform::GetBackgroundBrush(hwnd), 77);
    EXPECT_EQ(GetClassWord(0, GCW_HBRBACKGROUND), 0);
}

TEST_F(QueueTest, SurfaceChangesReachTheBackEnd) {
    HWND hwnd = MakeWindow();
    platform::SurfaceChanged(hwnd, RECT{1, 2, 3, 4});
    // A change to a null window is dropped before it reaches the back end, hence a single event
    // below.
    platform::SurfaceChanged(0, RECT{1, 2, 3, 4});
    auto changed = backend.EventsOf(Event::Kind::SurfaceChanged);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].hwnd, hwnd);
    EXPECT_EQ(changed[0].rect.right, 3);
}

// ---- Cursors, message boxes, help -------------------------------------------------------

TEST_F(QueueTest, CursorsGoToTheBackEnd) {
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    EXPECT_NE(wait, arrow);
    // SetCursor returns the cursor it replaces, and here that shows the arrow is set from the
    // start.
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(SetCursor(arrow), wait);
    // LoadCursor and the initial arrow produce no entry; the list holds the two SetCursor calls.
    EXPECT_EQ(backend.Cursors(),
              (std::vector<platform::CursorShape>{platform::CursorShape::Wait, platform::CursorShape::Arrow}));
}

// A row with `scripted` 0 tests the answer the back end picks by itself.
struct BoxCase {
    const char* name;
    UINT style;
    int scripted;  // 0: none
    int answer;
};

class MessageBoxTest : public QueueTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, ShowsTextCaptionAndStyleAndReturnsTheAnswer) {
    HWND hwnd = MakeWindow();
    if (GetParam().scripted) backend.AnswerMessageBox(GetParam().scripted);
    EXPECT_EQ(MessageBox(hwnd, "Selected pictures in X\nwill be deleted!", "!!!!!", GetParam().style), GetParam().answer);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    const auto& box = backend.MessageBoxes()[0];
    EXPECT_EQ(box.owner, hwnd);
    EXPECT_EQ(box.text, "Selected pictures in X\nwill be deleted!");
    EXPECT_EQ(box.caption, "!!!!!");
    EXPECT_EQ(box.style, GetParam().style);
}

// Without a scripted answer the back end takes the cautious button: No for Yes/No and Cancel for
// OK/Cancel, with OK where there is no other. A test that forgets to script a box therefore does
// not confirm anything.
INSTANTIATE_TEST_SUITE_P(Styles, MessageBoxTest,
                         testing::Values(BoxCase{"Ok", MB_OK, 0, IDOK}, BoxCase{"Stop", MB_ICONSTOP, 0, IDOK},
                                         BoxCase{"YesNoDefault", MB_YESNO | MB_ICONEXCLAMATION, 0, IDNO},
                                         BoxCase{"YesNoYes", MB_YESNO | MB_ICONEXCLAMATION, IDYES, IDYES},
                                         BoxCase{"OkCancel", MB_OKCANCEL, 0, IDCANCEL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, NoBackEndNoMessageBox) {
    platform::SetBackend(nullptr);
    // 0 is no button id, so a caller can tell a box that could not be shown from an answered one.
    EXPECT_EQ(MessageBox(0, "text", "caption", MB_OK), 0);
    EXPECT_FALSE(WinHelp(0, "quiltora.hlp", HELP_INDEX, 0));
}

TEST_F(QueueTest, HelpRequestsCarryTheKeyword) {
    HWND hwnd = MakeWindow();
    // For HELP_KEY the last argument is the address of the keyword, passed as an integer; the two
    // other commands carry 0 and are recorded with an empty key.
    EXPECT_TRUE(WinHelp(hwnd, "quiltora.hlp", HELP_KEY, reinterpret_cast<ULONG_PTR>("quickref")));
    EXPECT_TRUE(WinHelp(hwnd, "quiltora.hlp", HELP_INDEX, 0));
    EXPECT_TRUE(WinHelp(hwnd, "quiltora.hlp", HELP_QUIT, 0));
    const auto& help = backend.HelpRequests();
    ASSERT_EQ(help.size(), 3u);
    EXPECT_EQ(help[0].command, UINT(HELP_KEY));
    EXPECT_EQ(help[0].key, "quickref");
    EXPECT_EQ(help[1].key, "");
    EXPECT_EQ(help[2].command, UINT(HELP_QUIT));
}

// ---- File dialogs -----------------------------------------------------------------------

TEST_F(QueueTest, FileDialogParsesTheFiltersAndCopiesTheChoice) {
    // Pairs of description and pattern, each ended by a zero. The list ends at an empty string,
    // which the explicit last zero and the literal's own terminator form together.
    const char filter[] = "Picture Files (*.QUI)\0*.QUI\0All Files (*.*)\0*.*\0";
    char file[64] = "";
    // Too small for "animals.qui" on purpose: seven characters and the terminating zero fit.
    char title[8] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.Flags = 0x1810;
    backend.ChooseFile("/data/puzzles/animals.qui");
    // Succeeds although the title was cut; a short title buffer is not an error, unlike a short
    // path buffer.
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "/data/puzzles/animals.qui");
    EXPECT_STREQ(title, "animals");  // cut to its buffer
    // "/data/puzzles/" is 14 characters long, so the name starts at index 14. The seven letters of
    // "animals" put the dot at 21 and the extension at 22.
    EXPECT_EQ(ofn.nFileOffset, 14);
    EXPECT_EQ(ofn.nFileExtension, 22);
    ASSERT_EQ(backend.FileDialogs().size(), 1u);
    const auto& req = backend.FileDialogs()[0].request;
    EXPECT_FALSE(req.save);
    EXPECT_EQ(req.flags, 0x1810u);
    ASSERT_EQ(req.filters.size(), 2u);
    EXPECT_EQ(req.filters[1].first, "All Files (*.*)");
    EXPECT_EQ(req.filters[1].second, "*.*");
}

struct FitCase {
    const char* name;
    size_t length;
    bool fits;
};

class FileFitTest : public QueueTest, public testing::WithParamInterface<FitCase> {};

// The buffer holds 16 bytes, so 15 characters and the terminating zero are the most that fit.
TEST_P(FileFitTest, ANameThatDoesNotFitIsNotHandedBack) {
    char file[16];
    // A known text that must survive a failed call unchanged.
    std::strcpy(file, "before");
    OPENFILENAME ofn{};
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    backend.ChooseFile(std::string(GetParam().length, 'f'));
    EXPECT_EQ(GetSaveFileName(&ofn) != FALSE, GetParam().fits);
    if (GetParam().fits) {
        EXPECT_EQ(std::string(file), std::string(GetParam().length, 'f'));
        EXPECT_EQ(CommDlgExtendedError(), 0u);
    } else {
        EXPECT_STREQ(file, "before");
        // The extended error separates a name that was too long from a dialog the user cancelled;
        // GetSaveFileName returns FALSE for both.
        EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    }
    EXPECT_TRUE(backend.FileDialogs()[0].request.save);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FileFitTest,
                         testing::Values(FitCase{"Short", 3, true}, FitCase{"Exact", 15, true},
                                         FitCase{"OneOver", 16, false}, FitCase{"Long", 300, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DefExtCase {
    const char* name;
    const char* defExt;  // nullptr: none asked for
    std::string chosen, handedBack;
};

class DefaultExtensionTest : public QueueTest, public testing::WithParamInterface<DefExtCase> {};

TEST_P(DefaultExtensionTest, GoesOntoANameWithoutOneOnly) {
    const DefExtCase& c = GetParam();
    for (bool save : {false, true}) {
        char file[64] = "";
        OPENFILENAME ofn{};
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrDefExt = c.defExt;
        backend.ChooseFile(c.chosen);
        ASSERT_TRUE(save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn));
        EXPECT_EQ(std::string(file), c.handedBack) << (save ? "Save As" : "Open");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, DefaultExtensionTest,
    testing::Values(DefExtCase{"NoneAskedFor", nullptr, "/p/mine", "/p/mine"},
                    DefExtCase{"EmptyAskedFor", "", "/p/mine", "/p/mine"},
                    DefExtCase{"AddedToABareName", "QUI", "/p/mine", "/p/mine.QUI"},
                    DefExtCase{"NotToANameWithOne", "QUI", "/p/mine.txt", "/p/mine.txt"},
                    DefExtCase{"ADotInTheFolderIsNotTheName", "QUI", "/p.d/mine", "/p.d/mine.QUI"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, CancelledFileDialogChangesNothing) {
    char file[16] = "before";
    OPENFILENAME ofn{};
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    backend.CancelFileDialog();
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "before");
    // Zero marks a cancel and not a failure, so a program can stay silent here.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_FALSE(GetOpenFileName(&ofn));  // nothing scripted: cancelled too
}

// ---- Strings ----------------------------------------------------------------------------

struct FormatCase {
    const char* name;
    // A plain function pointer, so the formatting runs inside the test, where a failed check is
    // credited to the right case.
    std::string (*run)();
    std::string expected;
};


class WsprintfTest : public testing::TestWithParam<FormatCase> {};

TEST_P(WsprintfTest, Formats) { EXPECT_EQ(GetParam().run(), GetParam().expected); }

// Makes a capture-free lambda that formats its arguments and also checks the returned length. As
// nothing is captured, the arguments cannot name local variables. The buffer is larger than the
// longest output of 1023 characters with its zero.
#define WS(...)                                \
    []() {                                     \
        char buf[1100];                        \
        int n = wsprintf(buf, __VA_ARGS__);    \
        EXPECT_EQ(size_t(n), std::strlen(buf)); \
        return std::string(buf);               \
    }

// In "Width" the sign counts towards the five places, so -42 becomes -0042. "Limit" feeds in 2000
// characters and gets 1023 back: output is cut and not written past that limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WsprintfTest,
    testing::Values(FormatCase{"String", WS("QUILTORAs - %s", "D:\\A.QUI"), "QUILTORAs - D:\\A.QUI"},
                    FormatCase{"Precision", WS("%.3s|", "abcdef"), "abc|"},
                    FormatCase{"Signed", WS("%d %i", -32768, 32767), "-32768 32767"},
                    FormatCase{"Long", WS("%ld", LONG(-100000)), "-100000"},
                    FormatCase{"Unsigned", WS("%u", 65535u), "65535"},
                    FormatCase{"Hex", WS("%x %X %#x", 255u, 255u, 16u), "ff FF 0x10"},
                    FormatCase{"Width", WS("[%5d][%-5d][%05d]", 42, 42, -42), "[   42][42   ][-0042]"},
                    FormatCase{"Char", WS("%c%c", 'o', 'k'), "ok"},
                    FormatCase{"Percent", WS("100%%"), "100%"},
                    FormatCase{"Limit", WS("%s", std::string(2000, 'x').c_str()), std::string(1023, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnsiUpperTest, UpperCasesLettersInPlaceAndKeepsTheRest) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"d:\\puzzles\\animals.qui", "D:\\PUZZLES\\ANIMALS.QUI"},
        {"/home/Kim/x_1.qui", "/HOME/KIM/X_1.QUI"},
        {"caf\xc3\xa9", "CAF\xc3\xa9"},  // UTF-8 letters stay whole
        {"", ""},
    };
    for (const auto& c : cases) {
        char buf[64];
        std::strcpy(buf, c.in);
        // The result is the same pointer, not a copy, so the caller's buffer is changed and has to
        // be writable.
        EXPECT_EQ(AnsiUpper(buf), buf);
        EXPECT_STREQ(buf, c.out);
    }
    // Null comes back as null and is not read.
    EXPECT_EQ(AnsiUpper(nullptr), nullptr);
}

TEST(BackendRegistryTest, HoldsTheInstalledBackEnd) {
    // Needs a clean start: any back end of an earlier test must have been uninstalled by now.
    EXPECT_EQ(platform::GetBackend(), nullptr);
    {
        // The inner scope destroys the back end in the middle of the test, so the check after it
        // sees the registry without it.
        HeadlessBackend b;
        b.Install();
        EXPECT_EQ(platform::GetBackend(), &b);
    }
    EXPECT_EQ(platform::GetBackend(), nullptr);  // a dying back end uninstalls itself
}

// ---- The idle point ----------------------------------------------------------------------

namespace {

std::vector<std::string> g_order;

// The back end of the idle tests: what it was asked, in order.
class OrderBackend : public HeadlessBackend {
public:
    void ShowPaintedNow() override { g_order.push_back("shown"); }
    bool WaitForInput() override {
        g_order.push_back("wait");
        return HeadlessBackend::WaitForInput();
    }
};

LRESULT OrderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kUser) g_order.push_back("message");
    if (msg == WM_PAINT) g_order.push_back("paint");
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

// The idle handler runs when the queue is empty and nothing is left to paint, after the
// back end showed the paints and before it waits for input; messages it posts come first.
TEST(IdlePoint, ComesAfterThePaintsAndTheirShowingAndBeforeTheWait) {
    quiltora_test::StartAsAFreshProcess();
    OrderBackend backend;
    backend.Install();
    WNDCLASS wc{};
    wc.lpfnWndProc = OrderProc;
    wc.hInstance = 3;
    wc.lpszClassName = "OrderWindow";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("OrderWindow", "Order", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 3, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    int nIdle = 0;
    platform::SetIdleHandler([&] {
        g_order.push_back("idle");
        if (++nIdle == 2) PostMessage(hwnd, kUser, 0, 0);  // more work: taken before the wait
    });
    backend.Do([&] {
        PostMessage(hwnd, kUser, 0, 0);
        InvalidateRect(hwnd, nullptr, FALSE);
    });
    g_order.clear();
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    platform::SetIdleHandler(nullptr);
    EXPECT_EQ(g_order, (std::vector<std::string>{"shown", "idle", "wait", "message", "paint", "shown", "idle", "message",
                                                 "shown", "idle", "wait"}));
}
