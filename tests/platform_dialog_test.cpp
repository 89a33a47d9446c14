// Modal dialogs: controls from templates in dialog units, the nested loop that serves
// every window, the dialog keys, item access, the preview box's own surface, and the end
// of a dialog when input runs out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/surface.h"
#include "platform/window_table.h"
#include "tests/support/headless_game.h"
#include "platform/gdi/gdi.h"
#include "shell/resources.h"

using platform::ControlKind;
using platform::headless::Event;
using platform::headless::HeadlessBackend;

namespace {

// Start of the Windows range for private messages. OwnerProc records whatever it gets from here
// up, so tests can post kUser + 1 and kUser + 2 as markers.
constexpr UINT kUser = 0x0400;

// Both the record of what TestDialogProc received and the settings that steer it. SetUp replaces
// it with a fresh one, so a test changes the settings before it calls Run.
struct DialogLog {
    std::vector<UINT> messages;
    std::vector<WPARAM> commands;
    int endOn = IDOK;       // the command id that ends the dialog
    int result = 17;        // ... with this result
    bool ignoreCancel = false;
    bool ownerEnabledDuring = true;
};
DialogLog g_log;
std::vector<UINT> g_ownerSeen;
bool g_dialogOpenWhenOwnerSaw = false;

// Commands are logged before they are acted on, so ignored ones appear too. Cancel ends the dialog
// with 0 and endOn with result, which lets a test tell from the return value how the dialog ended.
BOOL TestDialogProc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
    g_log.messages.push_back(msg);
    if (msg == WM_INITDIALOG) {
        // Read during WM_INITDIALOG, so it shows whether the owner was already disabled by the
        // time the dialog procedure is first asked to set itself up.
        g_log.ownerEnabledDuring = IsWindowEnabled(platform::FindWindowRecord(hdlg)->parent) != FALSE;
        return TRUE;
    }
    if (msg == WM_COMMAND) {
        g_log.commands.push_back(wParam);
        // Reports the command as handled without calling EndDialog, which leaves the dialog open.
        if (wParam == IDCANCEL && g_log.ignoreCancel) return TRUE;
        if (int(wParam) == g_log.endOn || wParam == IDCANCEL) {
            EndDialog(hdlg, wParam == IDCANCEL ? 0 : g_log.result);
            return TRUE;
        }
    }
    return FALSE;
}

// Notes private messages together with whether a dialog was open at that moment. Mouse presses and
// commands are noted as well, so input that reached a disabled owner would show up in g_ownerSeen.
LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= kUser) {
        g_ownerSeen.push_back(msg);
        g_dialogOpenWhenOwnerSaw = platform::ActiveDialog() != 0;
    }
    if (msg == WM_LBUTTONDOWN || msg == WM_COMMAND) g_ownerSeen.push_back(msg);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Sizes are in dialog units, which come out here as two pixels each way: the dialog at 10, 20 of
// 100 by 80 units becomes 20, 40 of 200 by 160 pixels.
platform::DialogTemplate TestTemplate() {
    platform::DialogTemplate t;
    // WS_VISIBLE is left out on purpose of the test below, which checks that DialogBox shows the
    // dialog anyway.
    t.style = WS_POPUP | WS_DLGFRAME;
    t.x = 10;
    t.y = 20;
    t.cx = 100;
    t.cy = 80;
    t.caption = "Test";
    constexpr DWORD c = WS_CHILD | WS_VISIBLE;
    // The order matters: the two items with id -1 cannot be told apart by id, so a test finds them
    // as children 4 and 5. A new item belongs at the end, and the expected count of seven changes
    // with it.
    t.items = {
        {"BUTTON", "OK", IDOK, 5, 5, 30, 14, c | WS_TABSTOP},
        {"BUTTON", "Off", 7, 40, 5, 30, 14, c | WS_DISABLED},
        {"EDIT", "", 8, 5, 25, 20, 12, c | WS_BORDER | ES_CENTER},
        {"STATIC", "", 9, 5, 40, 50, 30, c | SS_BLACKFRAME},
        {"STATIC", "Text", -1, 60, 40, 30, 8, c | SS_CENTER},
        {"STATIC", "ICONNAME", -1, 60, 50, 16, 16, c | SS_ICON},
        {"BUTTON", "Cancel", IDCANCEL, 70, 60, 25, 14, c | WS_TABSTOP},
    };
    return t;
}

class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        quiltora_test::StartAsAFreshProcess();
        g_log = DialogLog{};
        g_ownerSeen.clear();
        g_dialogOpenWhenOwnerSaw = false;
        backend.Install();
        platform::RegisterDialogTemplate("TESTDLG", TestTemplate());
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "Owner";
        RegisterClass(&wc);
        owner = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 1, nullptr);
        ShowWindow(owner, SW_SHOW);
        UpdateWindow(owner);
    }

    // Blocks in the dialog's own message loop until the dialog ends, so the steps that look at it
    // or close it must be queued before this call. Returns what EndDialog was given, or -1 if no
    // dialog could be opened.
    int Run(const char* name = "TESTDLG") { return DialogBox(1, name, owner, TestDialogProc); }

    // Runs `look` while the test dialog is open.
    void WhileOpen(std::function<void(HWND)> look) {
        // The step keeps its own copy of look and asks for the active dialog when it runs, not
        // when it is queued. Variables that look captures by reference must live until Run
        // returns.
        backend.Do([look] { look(platform::ActiveDialog()); });
    }

    HeadlessBackend backend;
    HWND owner = 0;
};

}  // namespace

// The rectangle holds edges, not sizes, in pixels relative to the dialog. OK at 5, 5 of 30 by 14
// units gives left 10, top 10, right (5 + 30) * 2 = 70 and bottom (5 + 14) * 2 = 38.
struct ControlCase {
    int id;
    ControlKind kind;
    const char* text;
    RECT px;
    bool enabled;
};

TEST_F(DialogTest, ControlsComeFromTheTemplateInPixels) {
    std::vector<ControlCase> expected = {
        {IDOK, ControlKind::PushButton, "OK", {10, 10, 70, 38}, true},
        {7, ControlKind::PushButton, "Off", {80, 10, 140, 38}, false},
        {8, ControlKind::Edit, "", {10, 50, 50, 74}, true},
        {9, ControlKind::Frame, "", {10, 80, 110, 140}, true},
        {IDCANCEL, ControlKind::PushButton, "Cancel", {140, 120, 190, 148}, true},
    };
    // Shows at the end that the step really ran; if it had not, none of the checks inside it would
    // have been made and the test would pass without them.
    bool looked = false;
    WhileOpen([&](HWND hdlg) {
        looked = true;
        const platform::Window* d = platform::FindWindowRecord(hdlg);
        // A failed ASSERT leaves just this lambda. The queued press of OK still follows and closes
        // the dialog.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->kind, platform::WindowKind::Dialog);
        EXPECT_EQ(d->templateName, "TESTDLG");
        EXPECT_EQ(d->text, "Test");
        EXPECT_EQ(d->rect.left, 20);
        EXPECT_EQ(d->rect.top, 40);
        EXPECT_EQ(d->clientWidth, 200);
        EXPECT_EQ(d->clientHeight, 160);
        EXPECT_TRUE(IsWindowVisible(hdlg));  // DialogBox shows it whatever the template says
        for (const auto& c : expected) {
            SCOPED_TRACE(c.id);
            HWND h = GetDlgItem(hdlg, c.id);
            const platform::Window* w = platform::FindWindowRecord(h);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->control, c.kind);
            EXPECT_EQ(w->text, c.text);
            EXPECT_EQ(w->rect.left, c.px.left);
            EXPECT_EQ(w->rect.top, c.px.top);
            EXPECT_EQ(w->rect.right, c.px.right);
            EXPECT_EQ(w->rect.bottom, c.px.bottom);
            EXPECT_EQ(IsWindowEnabled(h) != FALSE, c.enabled);
            EXPECT_EQ(w->parent, hdlg);
        }
        std::vector<HWND> kids = platform::ChildWindows(hdlg);
        ASSERT_EQ(kids.size(), 7u);
        EXPECT_EQ(platform::FindWindowRecord(kids[4])->control, ControlKind::Text);
        EXPECT_EQ(platform::FindWindowRecord(kids[5])->control, ControlKind::Icon);
        EXPECT_EQ(platform::FindWindowRecord(kids[5])->text, "ICONNAME");
        EXPECT_EQ(GetDlgItem(hdlg, 555), 0);
        // Only the frame has pixels of its own.
        EXPECT_NE(platform::GetWindowSurface(GetDlgItem(hdlg, 9)), nullptr);
        EXPECT_EQ(platform::GetWindowSurface(GetDlgItem(hdlg, IDOK)), nullptr);
        EXPECT_EQ(platform::GetWindowSurface(hdlg), nullptr);
    });
    backend.PressInDialog("TESTDLG", IDOK);
    EXPECT_EQ(Run(), 17);
    EXPECT_TRUE(looked);
}

TEST_F(DialogTest, InitComesFirstThenTheBackEndSeesItAndAllGoesAwayAtTheEnd) {
    // The owner is already counted, so an equal count at the end means that the dialog and its
    // seven controls are gone.
    int windowsBefore = platform::LiveWindowCount();
    HWND seen = 0;
    WhileOpen([&](HWND hdlg) { seen = hdlg; });
    backend.PressInDialog("testdlg", IDOK);  // template names ignore case
    EXPECT_EQ(Run(), 17);
    ASSERT_FALSE(g_log.messages.empty());
    EXPECT_EQ(g_log.messages.front(), UINT(WM_INITDIALOG));
    EXPECT_FALSE(g_log.ownerEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(platform::LiveWindowCount(), windowsBefore);
    EXPECT_EQ(platform::ActiveDialog(), 0);
    EXPECT_EQ(backend.DialogsOpened(), std::vector<std::string>{"TESTDLG"});
    auto closed = backend.EventsOf(Event::Kind::DialogClosed);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].text, "TESTDLG");
    // The dialog was painted (validated) once it was up, and learnt of its end.
    EXPECT_NE(std::find(g_log.messages.begin(), g_log.messages.end(), UINT(WM_PAINT)), g_log.messages.end());
    EXPECT_EQ(g_log.messages.back(), UINT(WM_DESTROY));
}

TEST_F(DialogTest, NestedLoopServesEveryWindow) {
    // Posted before the dialog exists, and no loop runs until Run, so the dialog's nested loop has
    // to deliver it. The second message is posted while the dialog is already open.
    PostMessage(owner, kUser + 1, 0, 0);
    backend.Do([this] { PostMessage(owner, kUser + 2, 0, 0); });
    backend.PressInDialog("TESTDLG", IDOK);
    Run();
    EXPECT_EQ(g_ownerSeen, (std::vector<UINT>{kUser + 1, kUser + 2}));
    EXPECT_TRUE(g_dialogOpenWhenOwnerSaw);
}

TEST_F(DialogTest, OwnerTakesNoInputWhileTheDialogIsOpen) {
    // Both start as true, so the test also fails if the step that sets them does not run.
    bool mouse = true, menu = true;
    WhileOpen([&](HWND) {
        mouse = platform::PostMouseInput(owner, WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
        menu = platform::PostMenuCommand(owner, 10);
    });
    backend.PressInDialog("TESTDLG", IDOK);
    Run();
    EXPECT_FALSE(mouse);
    EXPECT_FALSE(menu);
    EXPECT_TRUE(g_ownerSeen.empty());
    // The same press is accepted again once the dialog has closed, so the refusal came from the
    // dialog and not from the point.
    EXPECT_TRUE(platform::PostMouseInput(owner, WM_LBUTTONDOWN, MK_LBUTTON, 10, 10));
}

struct KeyCase {
    const char* name;
    UINT vk;
    std::vector<WPARAM> commands;
    int result;
};

class DialogKeyTest : public DialogTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, EscCancelsAndEnterChoosesOK) {
    backend.Key(GetParam().vk);
    // F1 produces no command of its own, so in that case this press supplies the first command,
    // IDCANCEL, and the result 0.
    backend.PressInDialog("TESTDLG", IDCANCEL);  // ends it if the key did not
    EXPECT_EQ(Run(), GetParam().result);
    // Compares just the first command, the one the key caused if it caused any. The Cancel press
    // queued above ensures that there is one to copy.
    std::vector<WPARAM> first(g_log.commands.begin(), g_log.commands.begin() + 1);
    EXPECT_EQ(first, GetParam().commands);
    EXPECT_EQ(platform::ActiveWindow(), owner);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest,
                         testing::Values(KeyCase{"Esc", VK_ESCAPE, {IDCANCEL}, 0},
                                         KeyCase{"Enter", VK_RETURN, {IDOK}, 17},
                                         KeyCase{"OtherKey", VK_F1, {IDCANCEL}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, WindowCloseIsCancel) {
    // Closing the window goes through the dialog procedure as an IDCANCEL command, so the
    // procedure ends the dialog itself and Run returns 0.
    backend.Do([] { platform::PostCloseRequest(platform::ActiveDialog()); });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(g_log.commands.empty());
    EXPECT_EQ(g_log.commands[0], WPARAM(IDCANCEL));
    EXPECT_TRUE(backend.ScriptErrors().empty());
}

TEST_F(DialogTest, DisabledButtonCannotBePressedUntilEnabled) {
    g_log.endOn = 7;
    g_log.result = 70;
    backend.PressInDialog("TESTDLG", 7);
    // EnableWindow returns nonzero when the window was disabled before, which confirms the state
    // the first press met. The second press then reaches the procedure and ends the dialog with
    // 70.
    WhileOpen([](HWND hdlg) { EXPECT_TRUE(EnableWindow(GetDlgItem(hdlg, 7), TRUE)); });
    backend.PressInDialog("TESTDLG", 7);
    EXPECT_EQ(Run(), 70);
    EXPECT_EQ(g_log.commands, std::vector<WPARAM>{7});
    auto errors = backend.ScriptErrors();
    ASSERT_EQ(errors.size(), 1u);  // the first press found the button disabled
    EXPECT_FALSE(backend.EventsOf(Event::Kind::ControlChanged).empty());
}

TEST_F(DialogTest, PressesForADialogThatIsNotOpenAreScriptErrors) {
    // The failed press is noted and the script goes on, so the next step can still close the
    // dialog that is open.
    backend.PressInDialog("OTHER", IDOK);
    backend.PressInDialog("TESTDLG", IDOK);
    Run();
    ASSERT_EQ(backend.ScriptErrors().size(), 1u);
    EXPECT_NE(backend.ScriptErrors()[0].find("OTHER"), std::string::npos);
}

// Text for the edit box and the number expected from it. When ok is false the test expects 0 and
// does not read value.
struct IntCase {
    const char* name;
    const char* text;
    BOOL isSigned;
    bool ok;
    UINT value;
};

class DlgItemIntTest : public DialogTest, public testing::WithParamInterface<IntCase> {};

TEST_P(DlgItemIntTest, ReadsBackANumber) {
    BOOL ok = -1;
    // None of the cases expects 99, so a call that did not run or did not set the result is
    // noticed.
    UINT value = 99;
    WhileOpen([&](HWND hdlg) {
        SetDlgItemText(hdlg, 8, GetParam().text);
        value = GetDlgItemInt(hdlg, 8, &ok, GetParam().isSigned);
    });
    backend.PressInDialog("TESTDLG", IDOK);
    Run();
    EXPECT_EQ(ok != FALSE, GetParam().ok);
    EXPECT_EQ(value, GetParam().ok ? GetParam().value : 0u);
}

// The limits are those of 16-bit numbers: 0 to 65535 unsigned and -32768 to 32767 signed. A value
// outside them, a sign in unsigned mode, a stray letter or an empty text fails as a whole instead
// of giving a partial number.
INSTANTIATE_TEST_SUITE_P(Texts, DlgItemIntTest,
                         testing::Values(IntCase{"Plain", "12", FALSE, true, 12},
                                         IntCase{"Spaces", "  7 ", FALSE, true, 7},
                                         IntCase{"Max", "65535", FALSE, true, 65535},
                                         IntCase{"TooBig", "65536", FALSE, false, 0},
                                         IntCase{"NegUnsigned", "-1", FALSE, false, 0},
                                         IntCase{"NegSigned", "-32768", TRUE, true, UINT(-32768)},
                                         IntCase{"SignedTooBig", "32768", TRUE, false, 0},
                                         IntCase{"Letters", "1a", FALSE, false, 0},
                                         IntCase{"Empty", "", FALSE, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, SetDlgItemIntWritesTheNumber) {
    std::string unsignedText, signedText, missing = "x";
    WhileOpen([&](HWND hdlg) {
        char buf[16];
        SetDlgItemInt(hdlg, 8, 50, FALSE);
        GetDlgItemText(hdlg, 8, buf, sizeof buf);
        unsignedText = buf;
        // The number is passed as unsigned, and the last argument decides how it is read: with
        // TRUE it is written as -3 and not as a large positive number.
        SetDlgItemInt(hdlg, 8, UINT(-3), TRUE);
        GetDlgItemText(hdlg, 8, buf, sizeof buf);
        signedText = buf;
        // The buffer still holds "-3" from the call before, so an empty result proves that a
        // missing item clears it.
        GetDlgItemText(hdlg, 555, buf, sizeof buf);
        missing = buf;
    });
    backend.PressInDialog("TESTDLG", IDOK);
    Run();
    EXPECT_EQ(unsignedText, "50");
    EXPECT_EQ(signedText, "-3");
    EXPECT_EQ(missing, "");
}

TEST_F(DialogTest, TypedTextIsKeptInTheEditBox) {
    std::string typed;
    backend.TypeInDialog("TESTDLG", 8, "42");
    WhileOpen([&](HWND hdlg) {
        char buf[8];
        GetDlgItemText(hdlg, 8, buf, sizeof buf);
        typed = buf;
    });
    backend.PressInDialog("TESTDLG", IDOK);
    Run();
    EXPECT_EQ(typed, "42");
    // Typing makes the edit box notify the dialog once for the whole text, not once per character.
    // The logged wParam equals the bare control id, with no notification code mixed in.
    EXPECT_EQ(g_log.commands, (std::vector<WPARAM>{8, IDOK}));
}

TEST_F(DialogTest, FramePaintsWhiteInsideABlackFrameAndTakesDrawing) {
    COLORREF corner = 1, edge = 1, inside = 1, drawn = 0, repainted = 0;
    WhileOpen([&](HWND hdlg) {
        HWND frame = GetDlgItem(hdlg, 9);
        const platform::Surface* s = platform::GetWindowSurface(frame);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->width, 100);
        ASSERT_EQ(s->height, 60);
        RECT rc;
        GetClientRect(frame, &rc);
        EXPECT_EQ(rc.right, 100);
        EXPECT_EQ(rc.bottom, 60);
        // Pixel 99, 59 is the last one of the 100 by 60 box, so the frame must reach the bottom
        // right corner. The point 50, 0 lies on the top edge and 50, 30 in the white middle.
        corner = s->At(99, 59);
        edge = s->At(50, 0);
        inside = s->At(50, 30);
        // The game draws into it through a context of its own.
        HDC hdc = GetDC(frame);
        ASSERT_NE(hdc, 0);
        // Drawn on the pixel just read as white, so both the drawing and its later removal can be
        // seen there.
        SetPixel(hdc, 50, 30, RGB(0, 0, 0));
        drawn = GetPixel(hdc, 50, 30);
        ReleaseDC(frame, hdc);
        // Invalidated and updated, it repaints its background and frame.
        InvalidateRect(frame, nullptr, TRUE);
        // UpdateWindow paints at once, without waiting for the message loop, so the surface can be
        // read on the next line.
        UpdateWindow(frame);
        repainted = s->At(50, 30);
    });
    backend.PressInDialog("TESTDLG", IDOK);
    Run();
    EXPECT_EQ(corner, RGB(0, 0, 0));
    EXPECT_EQ(edge, RGB(0, 0, 0));
    EXPECT_EQ(inside, RGB(255, 255, 255));
    EXPECT_EQ(drawn, RGB(0, 0, 0));
    EXPECT_EQ(repainted, RGB(255, 255, 255));
}

TEST_F(DialogTest, InputRunningOutCancelsTheDialog) {
    // No step is queued, so the dialog can get no input. It is sent IDCANCEL instead of waiting
    // forever, and its procedure ends it in the usual way.
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(g_log.commands.empty());
    EXPECT_EQ(g_log.commands.back(), WPARAM(IDCANCEL));
    EXPECT_EQ(platform::ActiveDialog(), 0);
}

TEST_F(DialogTest, InputRunningOutEndsEvenADialogThatIgnoresCancel) {
    g_log.ignoreCancel = true;
    // A value other than 0, so that the 0 returned below cannot be mistaken for the result the
    // procedure would give on OK.
    g_log.result = 5;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(platform::OpenDialogs().size(), 0u);
}

TEST_F(DialogTest, QuitEndsTheDialogAndReachesTheOuterLoop) {
    backend.Do([] { PostQuitMessage(3); });
    EXPECT_EQ(Run(), 0);
    MSG m;
    // The nested loop has already met the quit message while ending the dialog. It must be there
    // again for the outer loop, with its exit code 3, or the program would go on running after the
    // dialog closed.
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 3);
}

TEST_F(DialogTest, UnknownTemplateFails) {
    int before = platform::LiveWindowCount();
    // The result -1 differs from the 0 of a cancelled dialog. A failed call must also leave no
    // window behind and the owner enabled, or the owner could take no more input.
    EXPECT_EQ(Run("NOSUCH"), -1);
    EXPECT_EQ(DialogBox(1, nullptr, owner, TestDialogProc), -1);
    EXPECT_EQ(platform::LiveWindowCount(), before);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, NestedDialogsEndInsideOut) {
    int inner = -1;
    g_log.endOn = 1000;  // no button ends the outer dialog by itself
    // This DialogBox runs inside a step of the outer dialog, and its own loop plays the steps that
    // follow. The first Cancel therefore goes to the inner dialog, and the outer one gets its turn
    // when the inner call has returned.
    WhileOpen([&](HWND) { inner = DialogBox(1, "TESTDLG", platform::ActiveDialog(), TestDialogProc); });
    backend.PressInDialog("TESTDLG", IDCANCEL);  // the inner one
    // Runs between the two Cancel presses: the inner dialog is gone and the outer one is still
    // open.
    backend.Do([] { EXPECT_EQ(platform::OpenDialogs().size(), 1u); });
    backend.PressInDialog("TESTDLG", IDCANCEL);  // the outer one
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(backend.DialogsOpened().size(), 2u);
    EXPECT_TRUE(backend.ScriptErrors().empty());
}

// The count is shared by the whole process, so the first check also needs every earlier user to
// have freed its instances.
TEST(ProcInstanceTest, InstancesAreTheProcedureAndAreCounted) {
    FARPROC p = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), 1);
    EXPECT_EQ(reinterpret_cast<DLGPROC>(p), TestDialogProc);
    EXPECT_EQ(platform::LiveProcInstances(), 1);
    FreeProcInstance(p);
    EXPECT_EQ(platform::LiveProcInstances(), 0);
    FreeProcInstance(p);  // freed twice: the count stays sane
    EXPECT_EQ(platform::LiveProcInstances(), 0);
}

// ---- The game's templates ---------------------------------------------------------------

TEST_F(DialogTest, SelectPicturePreviewBoxIs352By320Pixels) {
    RegisterQuiltorasDialogs();
    int w = 0, h = 0;
    bool deleteEnabled = true;
    backend.Do([&] {
        HWND hdlg = platform::ActiveDialog();
        // Without a surface, w and h keep their 0 and the size checks below fail, instead of the
        // test reading through a null pointer.
        const platform::Surface* s = platform::GetWindowSurface(GetDlgItem(hdlg, 105));
        if (s) {
            w = s->width;
            h = s->height;
        }
        deleteEnabled = IsWindowEnabled(GetDlgItem(hdlg, 200)) != FALSE;
    });
    backend.PressInDialog("SELPIC", IDCANCEL);
    // Runs the game's template with the test's own procedure, which enables and disables nothing,
    // so the disabled state of item 200 comes from the template. At two pixels a unit, the preview
    // box of 352 by 320 pixels is 176 by 160 units.
    EXPECT_EQ(DialogBox(1, "SELPIC", owner, TestDialogProc), 0);
    EXPECT_EQ(w, 352);
    EXPECT_EQ(h, 320);
    EXPECT_FALSE(deleteEnabled);
}
