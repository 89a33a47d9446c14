// The program from WINMAIN on, headless: start-up order, the first paint, menus, the
// command line, the caption, help requests, the About box, the file dialogs, Exit and
// the clean-up.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "QUILTORA.h"
#include "platform/dialogs.h"
#include "platform/menu.h"
#include "platform/window_table.h"
#include "platform/gdi/gdi.h"
#include "shell/resources.h"
#include "shell/run_game.h"
#include "tests/support/headless_game.h"
#include "tests/support/scoped_env.h"

using platform::headless::Event;
using quiltora_test::HeadlessGame;
using quiltora_test::ScopedEnv;

namespace {

// Gives the position of the first event of the kind, or -1. Tests compare positions to tell which
// event came first, so each position has to be checked against -1 before. An empty text accepts
// any event of the kind.
int IndexOfEvent(const HeadlessGame& game, Event::Kind kind, const std::string& text = "") {
    const auto& events = game.Record().Events();
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == kind && (text.empty() || events[i].text == text)) return int(i);
    return -1;
}

}  // namespace

// Checks the start-up order twice: by the messages in the trace, then by the events the back end
// recorded. The positions are only compared after each has been found, since a missing one would
// come out negative and could pass as the earlier of two.
TEST(StartupTest, FirstPaintComesBeforeTheAboutBoxAndTheCalibrationAfterIt) {
    HeadlessGame game;
    // Tracing starts before Run, as WM_CREATE is sent while the window is being made.
    game.StartTrace();
    game.DismissAbout();
    game.Run();

    HWND main = game.Main();
    ASSERT_NE(main, 0);
    int create = game.FindInTrace(WM_CREATE, main);
    int paint = game.FindInTrace(WM_PAINT, main);
    int about = game.FindInTrace(WM_COMMAND, main, 25);
    int aboutInit = game.FindInTrace(WM_INITDIALOG);
    int calibrate = game.FindInTrace(WM_COMMAND, main, 86);
    ASSERT_GE(create, 0);
    ASSERT_GE(paint, 0);
    ASSERT_GE(about, 0);
    ASSERT_GE(aboutInit, 0);
    ASSERT_GE(calibrate, 0);
    EXPECT_LT(create, paint);
    EXPECT_LT(paint, about);
    EXPECT_LT(about, aboutInit);
    // The calibration, posted second, runs from the About box's own loop.
    EXPECT_LT(aboutInit, calibrate);

    // What the back end saw: the window shown and painted before the About box opened.
    int shown = IndexOfEvent(game, Event::Kind::WindowShown);
    int painted = IndexOfEvent(game, Event::Kind::SurfaceChanged);
    int opened = IndexOfEvent(game, Event::Kind::DialogOpened, "ABOUTDLG");
    ASSERT_GE(shown, 0);
    ASSERT_GE(painted, 0);
    ASSERT_GE(opened, 0);
    EXPECT_LT(shown, painted);
    EXPECT_LT(painted, opened);
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

// The Do step is queued ahead of DismissAbout, so it is played while the About box still waits.
// The state is copied there and compared after Run, when the box is long closed.
TEST(StartupTest, CalibrationHappensWhileTheAboutBoxIsOpen) {
    HeadlessGame game;
    bool aboutOpen = false;
    int paintedBefore = 0;
    game.Script().Do([&] {
        // The first time the program waits for the player, the About box is up, the
        // board has been painted and the colours have been read back.
        HWND dlg = platform::ActiveDialog();
        const platform::Window* w = platform::FindWindowRecord(dlg);
        aboutOpen = w && w->templateName == "ABOUTDLG";
        paintedBefore = nDidPaint;
    });
    game.DismissAbout();
    game.Run();
    EXPECT_TRUE(aboutOpen);
    EXPECT_EQ(paintedBefore, 1);
    EXPECT_EQ(game.Record().DialogsOpened(), std::vector<std::string>{"ABOUTDLG"});
}

// Calls WINMAIN directly in order to pass a show value of its own. The resources have to be
// registered by hand first.
TEST(StartupTest, WindowOpensMaximisedWhateverTheCallerAsked) {
    HeadlessGame game;
    game.DismissAbout();
    char cmd[] = "";
    // WINMAIN is told to show the window minimised; it shows it maximised all the same.
    RegisterQuiltorasResources();
    WINMAIN(1, 0, cmd, SW_SHOWMINIMIZED);
    auto shown = game.Record().EventsOf(Event::Kind::WindowShown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].value, UINT(SW_SHOWMAXIMIZED));
    RECT rc;
    GetClientRect(game.Main(), &rc);
    EXPECT_EQ(rc.right - rc.left, 640);
    EXPECT_EQ(rc.bottom - rc.top, 480);
    ASSERT_NE(game.Screen(), nullptr);
    EXPECT_EQ(game.Screen()->width, 640);
    EXPECT_EQ(game.Screen()->height, 480);
}

// Looks each item up by its number. Absence stops the test, since the checked and greyed state of
// a missing item would say nothing. At the start 92 and 60 are checked, 80 and 94 greyed.
TEST(StartupTest, MenuAtStartShowsExpertAndSnapCheckedCloseAndShowAnswerGreyed) {
    HeadlessGame game;
    game.DismissAbout();
    game.Run();
    ASSERT_NE(GetMenu(game.Main()), 0);
    EXPECT_EQ(hMenu, GetMenu(game.Main()));
    struct Case {
        UINT id;
        bool checked;
        bool grayed;
    } cases[] = {
        {92, true, false},  {91, false, false}, {93, false, false}, {60, true, false}, {75, false, false},
        {76, false, false}, {80, false, true},  {94, false, true},  {95, false, false}, {85, false, false},
        {40, false, false}, {90, false, false}, {70, false, false}, {20, false, false}, {26, false, false},
        {25, false, false}, {10, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(game.HasMenuItem(c.id));
        EXPECT_EQ(game.Checked(c.id), c.checked);
        EXPECT_EQ(game.Grayed(c.id), c.grayed);
    }
}

TEST(StartupTest, WindowClassAndCaption) {
    HeadlessGame game;
    game.DismissAbout();
    game.Run();
    HWND main = game.Main();
    char text[64];
    GetWindowText(main, text, sizeof text);
    EXPECT_STREQ(text, "QUILTORAs");
    const platform::WindowClass* cls = platform::FindWindowClass("QUILTORAs");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->style, UINT(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(cls->menuName, "QUILTORAs");
    EXPECT_EQ(cls->proc, WINDOWPROC);
    EXPECT_NE(cls->icon, 0);  // the program icon "QUILTORAS"
    EXPECT_EQ(cls->cursor, LoadCursor(0, IDC_ARROW));
    EXPECT_NE(GetClassWord(main, GCW_HBRBACKGROUND), 0);
    EXPECT_EQ(hInst1, 1);
    EXPECT_EQ(hInstance, 1);
    // The region exists as long as the program runs; ExitTest expects 0 after the end.
    EXPECT_NE(hEntireRgn, 0);
}

TEST(StartupTest, BoardIsPaintedOnTheClassBackground) {
    HeadlessGame game;
    game.DismissAbout();
    game.Run();
    // Below the board lies the window background, RGB(224, 224, 224).
    EXPECT_EQ(game.Pixel(320, 470), RGB(224, 224, 224));
    // The staging box is white inside.
    EXPECT_EQ(game.Pixel(50, 50), RGB(255, 255, 255));
}

// ---- Command line -----------------------------------------------------------------------

struct CmdLineCase {
    const char* name;
    std::vector<std::string> args;
    int16_t expected;
};

class CommandLineTest : public testing::TestWithParam<CmdLineCase> {};

// The arguments reach the program as one joined line, and the switch counts at its very start.
// "/abc" therefore turns deleting on, while "x" and "/a" join to "x /a" and do not. Case matters:
// "/A" is not the switch.
TEST_P(CommandLineTest, SlashLowerCaseAEnablesDeleting) {
    HeadlessGame game;
    game.DismissAbout();
    game.Run(GetParam().args);
    EXPECT_EQ(nEnableDelButton, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Switches, CommandLineTest,
                         testing::Values(CmdLineCase{"SlashA", {"/a"}, 1}, CmdLineCase{"SlashAbc", {"/abc"}, 1},
                                         CmdLineCase{"SlashAThenMore", {"/a", "more"}, 1},
                                         CmdLineCase{"SlashUpperA", {"/A"}, 0}, CmdLineCase{"HyphenA", {"-a"}, 0},
                                         CmdLineCase{"None", {}, 0}, CmdLineCase{"EmptyArgument", {""}, 0},
                                         CmdLineCase{"SlashASecond", {"x", "/a"}, 0},
                                         CmdLineCase{"SlashOnly", {"/"}, 0}, CmdLineCase{"LetterOnly", {"a"}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program name in argv[0] is left out, and no space is put before the first or after the last
// argument. The counts passed leave out the closing nullptr: 4 for the name and three arguments.
TEST(CommandLineJoinTest, ArgumentsAreJoinedBySingleSpaces) {
    const char* a0[] = {"quiltoras", nullptr};
    const char* a1[] = {"quiltoras", "/a", nullptr};
    const char* a3[] = {"quiltoras", "/a", "two", "three", nullptr};
    EXPECT_EQ(JoinCommandLine(1, const_cast<char**>(a0)), "");
    EXPECT_EQ(JoinCommandLine(2, const_cast<char**>(a1)), "/a");
    EXPECT_EQ(JoinCommandLine(4, const_cast<char**>(a3)), "/a two three");
}

TEST(StartupTest, StartAndExitPlayNoSoundWithSoundOff) {
    HeadlessGame game;
    game.DismissAbout();
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(nSoundFlag, 0);
    EXPECT_TRUE(game.Record().SoundsPlayed().empty());
}

TEST(StartupTest, DeleteMarksAreClearedAtStart) {
    // Globals outlive a game within one test process, so the marks are set before the start to
    // stand for those left by an earlier run. If they stayed, pictures nobody marked would count
    // as marked.
    for (int i = 0; i < MAXPICS; ++i) nDeleteFlag[i] = 1;
    HeadlessGame game;
    game.DismissAbout();
    game.Run();
    for (int i = 0; i < MAXPICS; ++i) EXPECT_EQ(nDeleteFlag[i], 0) << i;
}

// ---- Caption ----------------------------------------------------------------------------

struct CaptionCase {
    const char* name;
    const char* file;
    // Counts only without a file: an empty file name gives "(Untitled)" in save mode and the bare
    // program name otherwise. With a file the caption has the same form in either mode.
    int16_t makeMode;
    const char* caption;
};

class CaptionTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTest, FollowsTheFileAndSaveMode) {
    HeadlessGame game;
    std::string caption;
    std::string fileAfter;
    // The step runs while the About box is open, when the main window already exists. Nothing
    // after it may set the caption again, as the last one recorded is compared below.
    game.Script().Do([&] {
        std::strcpy(szFile, GetParam().file);
        nMakeMode = GetParam().makeMode;
        SetWindowCaption(game.Main());
        char text[200];
        GetWindowText(game.Main(), text, sizeof text);
        caption = text;
        fileAfter = szFile;
    });
    game.DismissAbout();
    game.Run();
    EXPECT_EQ(caption, GetParam().caption);
    EXPECT_EQ(fileAfter, GetParam().file);  // only the shown text is upper-cased
    ASSERT_FALSE(game.Record().Captions().empty());
    EXPECT_EQ(game.Record().Captions().back(), GetParam().caption);
}

// Upper-casing reaches the ASCII letters alone: in the last case the bytes c3 a9 stay as they are
// while the letters round them change, so a UTF-8 name is not broken. Backslashes and slashes are
// kept too.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionTest,
    testing::Values(CaptionCase{"NoFile", "", 0, "QUILTORAs"},
                    CaptionCase{"NoFileSaveMode", "", 1, "QUILTORAs - (Untitled)"},
                    CaptionCase{"File", "/home/kim/puzzles/animals.qui", 0, "QUILTORAs - /HOME/KIM/PUZZLES/ANIMALS.QUI"},
                    CaptionCase{"FileSaveMode", "d:\\puzzles\\animals.qui", 1, "QUILTORAs - D:\\PUZZLES\\ANIMALS.QUI"},
                    CaptionCase{"Utf8Kept", "/tmp/caf\xc3\xa9.qui", 0, "QUILTORAs - /TMP/CAF\xc3\xa9.QUI"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptionTest, LongestPathFitsTheCaption) {
    HeadlessGame game;
    // 119 characters is the longest path the file dialogs accept. With the 12 of "QUILTORAs - "
    // the caption has 131, which fits the 200 of text with its terminator.
    std::string path(119, 'p');
    std::string caption;
    game.Script().Do([&] {
        std::strcpy(szFile, path.c_str());
        SetWindowCaption(game.Main());
        char text[200];
        GetWindowText(game.Main(), text, sizeof text);
        caption = text;
    });
    game.DismissAbout();
    game.Run();
    EXPECT_EQ(caption, "QUILTORAs - " + std::string(119, 'P'));
}

// ---- Help -------------------------------------------------------------------------------

TEST(HelpTest, F1MenuIndexAndQuickReference) {
    HeadlessGame game;
    game.DismissAbout();
    // Queued after DismissAbout, so the key goes to the main window; in the test with the About
    // box open the same key comes before it and asks for nothing.
    game.Script().Key(VK_F1);
    game.Script().MenuCommand(IDM_HELP_INDEX);
    game.Script().MenuCommand(IDM_QUICK_REFERENCE);
    game.Run();
    const auto& help = game.Record().HelpRequests();
    ASSERT_EQ(help.size(), 3u);
    for (const auto& h : help) {
        EXPECT_EQ(h.file, "quiltora.hlp");
        EXPECT_EQ(h.owner, game.Main());
    }
    // The requests are recorded in script order: F1 and the index command ask for the same thing,
    // and the quick reference is asked for by keyword.
    EXPECT_EQ(help[0].command, UINT(HELP_INDEX));
    EXPECT_EQ(help[1].command, UINT(HELP_INDEX));
    EXPECT_EQ(help[2].command, UINT(HELP_KEY));
    EXPECT_EQ(help[2].key, "quickref");
}

TEST(HelpTest, OtherKeysAndShiftF1DoNotAskForHelp) {
    HeadlessGame game;
    game.DismissAbout();
    game.Script().Key(VK_F1, MK_SHIFT);
    game.Script().Key(VK_RETURN);
    game.Script().Key(0x71);  // F2
    game.Run();
    EXPECT_TRUE(game.Record().HelpRequests().empty());
}

// The key is queued before DismissAbout. That no script error follows shows the box is still there
// for DismissAbout: F1 neither closed it nor reached the main window's help.
TEST(HelpTest, F1WhileTheAboutBoxIsOpenIsTheDialogsKey) {
    HeadlessGame game;
    game.Script().Key(VK_F1);
    game.DismissAbout();
    game.Run();
    EXPECT_TRUE(game.Record().HelpRequests().empty());
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

// ---- About box --------------------------------------------------------------------------

TEST(AboutTest, TemplateHoldsTheIconTheTextsAndOK) {
    RegisterQuiltorasResources();
    const platform::DialogTemplate* t = platform::FindDialogTemplate("ABOUTDLG");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->style, DWORD(WS_POPUP | WS_VISIBLE | WS_DLGFRAME | DS_MODALFRAME));
    EXPECT_EQ(t->x, 74);
    EXPECT_EQ(t->y, 40);
    EXPECT_EQ(t->cx, 154);
    EXPECT_EQ(t->cy, 111);
    EXPECT_EQ(t->caption, "");
    ASSERT_EQ(t->items.size(), 4u);
    EXPECT_EQ(t->items[0].text, "QUILTORAS");
    // The low five bits of a static control's style hold its type; the other bits are masked off
    // before the comparison.
    EXPECT_EQ(t->items[0].style & 0x1F, DWORD(SS_ICON));
    EXPECT_EQ(t->items[1].text, "QUILTORAs");
    EXPECT_EQ(t->items[2].text, "Version 1.0");
    EXPECT_EQ(t->items[3].id, IDOK);
    EXPECT_EQ(t->items[3].text, "OK");
    EXPECT_EQ(t->items[3].style & WS_TABSTOP, 0u);
}

struct AboutCloseCase {
    const char* name;
    bool useEsc;
};

class AboutCloseTest : public testing::TestWithParam<AboutCloseCase> {};

// Opens a second About box through DialogBox itself, because its return value is what counts. The
// next queued step, a key or a press, is played while that call still waits.
TEST_P(AboutCloseTest, ClosesWithZero) {
    HeadlessGame game;
    game.DismissAbout();  // the one of the start-up
    int result = -5;
    int proc = 0;
    game.Script().Do([&] {
        // No instance from the start-up box may be left at this point, and the count after the run
        // shows that the pair of MakeProcInstance and FreeProcInstance evened out.
        proc = platform::LiveProcInstances();
        FARPROC p = MakeProcInstance(reinterpret_cast<FARPROC>(ABOUTDLG), hInstance);
        result = DialogBox(hInstance, "ABOUTDLG", game.Main(), reinterpret_cast<DLGPROC>(p));
        FreeProcInstance(p);
    });
    if (GetParam().useEsc)
        game.Script().Key(VK_ESCAPE);
    else
        game.Script().PressInDialog("ABOUTDLG", IDOK);
    game.Script().Do([] {});  // a step after the box closed
    game.Run();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(proc, 0);
    EXPECT_EQ(platform::LiveProcInstances(), 0);
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
    EXPECT_EQ(game.Record().DialogsOpened().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutCloseTest,
                         testing::Values(AboutCloseCase{"Ok", false}, AboutCloseCase{"Esc", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Needs two DismissAbout steps: the first for the box of the start-up, the second for the one the
// menu opens.
TEST(AboutTest, HelpMenuAboutOpensIt) {
    HeadlessGame game;
    game.DismissAbout();
    game.Script().MenuCommand(IDM_ABOUT);
    game.DismissAbout();
    game.Run();
    EXPECT_EQ(game.Record().DialogsOpened(), (std::vector<std::string>{"ABOUTDLG", "ABOUTDLG"}));
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

// ---- File dialogs -----------------------------------------------------------------------

struct FileDialogCase {
    const char* name;
    bool save;
    // Compared as a whole, so an additional flag fails just like a missing one.
    DWORD flags;
};

class FileDialogTest : public testing::TestWithParam<FileDialogCase> {};

// Runs once for Open and once for Save As; both share the filters and the handling of the path and
// differ in the save mark and the flags. A return of 1 means that a path was chosen and is now in
// szFile.
TEST_P(FileDialogTest, RequestAndChosenPath) {
    HeadlessGame game;
    std::string chosen = game.PathOf("animals.qui");
    int result = -1;
    game.DismissAbout();
    game.Script().ChooseFile(chosen);
    game.Script().Do([&] { result = GetParam().save ? SaveFileName(game.Main()) : OpenFileName(game.Main()); });
    game.Run();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::string(szFile), chosen);
    ASSERT_EQ(game.Record().FileDialogs().size(), 1u);
    const auto& req = game.Record().FileDialogs()[0].request;
    EXPECT_EQ(req.save, GetParam().save);
    EXPECT_EQ(req.flags, GetParam().flags);
    EXPECT_EQ(req.filterIndex, 1);
    ASSERT_EQ(req.filters.size(), 2u);
    EXPECT_EQ(req.filters[0].first, "Picture Files (*.QUI)");
    EXPECT_EQ(req.filters[0].second, "*.QUI");
    EXPECT_EQ(req.filters[1].first, "All Files (*.*)");
    EXPECT_EQ(req.filters[1].second, "*.*");
    EXPECT_TRUE(game.Record().MessageBoxes().empty());
}

// The dialogs start in the current folder when it holds a picture file. Else Open starts
// in the bundled pictures (so an installed game shows them at once) and Save As in the
// player's own picture folder, made for it; both offer the two folders beside the list.
TEST_P(FileDialogTest, StartsInThePictureFoldersUnlessTheCurrentFolderHasPictures) {
    HeadlessGame game;
    std::string data = game.PathOf("data");
    std::filesystem::create_directories(data + "/pictures");
    std::ofstream(data + "/pictures/SHAPES.QUI") << "QUIPICS";
    std::filesystem::create_directories(game.PathOf("work"));
    // Both variables are set before the run, so the program finds the bundled pictures in data and
    // builds the player's folder below home, here home/quiltoras/pictures.
    ScopedEnv dataDir("QUILTORA_DATA_DIR", data);
    ScopedEnv dataHome("XDG_DATA_HOME", game.PathOf("home"));
    const std::string own = game.PathOf("home") + "/quiltoras/pictures";
    game.DismissAbout();
    // Queues a cancelled dialog and the step that opens it. folder is copied because the parameter
    // is gone by the time the step runs; the rest can be held by reference, as the test body lasts
    // until Run is over.
    auto choose = [&](const char* folder) {
        game.Script().CancelFileDialog();
        game.Script().Do([&, folder] {
            if (chdir(game.PathOf(folder).c_str()) != 0) ADD_FAILURE() << "cannot enter " << folder;
            GetParam().save ? SaveFileName(game.Main()) : OpenFileName(game.Main());
        });
    };
    choose("work");                                      // no picture file here
    // The file is written in a step of its own, between the two dialogs. Written directly, it
    // would be there before Run and the first dialog would already find it.
    game.Script().Do([&] { std::ofstream(game.PathOf("work/mine.qui")) << "QUIPICS"; });
    choose("work");                                      // now there is one (any letter case)
    game.Run();
    ASSERT_EQ(game.Record().FileDialogs().size(), 2u);
    EXPECT_EQ(game.Record().FileDialogs()[0].request.initialDir, GetParam().save ? own : data + "/pictures");
    EXPECT_EQ(game.Record().FileDialogs()[1].request.initialDir, "");
    // Expected for Open as well: the player's folder is made there too, since it is offered as a
    // place.
    EXPECT_TRUE(std::filesystem::is_directory(own));
    for (const auto& shown : game.Record().FileDialogs())
        EXPECT_EQ(shown.request.places, (std::vector<std::string>{data + "/pictures", own}));
}

// A player's folder that cannot be made (its parent is a file) leaves Save As in the current
// folder, where saving can work, rather than in the read-only bundled one.
TEST(FileDialogSaveTest, AnOwnFolderThatCannotBeMadeLeavesSaveAsInTheCurrentFolder) {
    HeadlessGame game;
    std::string data = game.PathOf("data");
    std::filesystem::create_directories(data + "/pictures");
    std::ofstream(data + "/pictures/SHAPES.QUI") << "QUIPICS";
    game.WriteFile("blocked", "a file, not a folder");
    ScopedEnv dataDir("QUILTORA_DATA_DIR", data);
    ScopedEnv dataHome("XDG_DATA_HOME", game.PathOf("blocked"));
    game.DismissAbout();
    game.Script().CancelFileDialog();
    game.Script().Do([&] { SaveFileName(game.Main()); });
    game.Run();
    ASSERT_EQ(game.Record().FileDialogs().size(), 1u);
    EXPECT_EQ(game.Record().FileDialogs()[0].request.initialDir, "");
    // The folder that could not be made is not offered either, and the failure is passed over
    // without a message.
    EXPECT_EQ(game.Record().FileDialogs()[0].request.places, std::vector<std::string>{data + "/pictures"});
    EXPECT_TRUE(game.Record().MessageBoxes().empty());
}

TEST_P(FileDialogTest, CancelLeavesTheFileAsItWas) {
    HeadlessGame game;
    int result = -1;
    game.DismissAbout();
    game.Script().CancelFileDialog();
    game.Script().Do([&] {
        std::strcpy(szFile, "/old/file.qui");
        result = GetParam().save ? SaveFileName(game.Main()) : OpenFileName(game.Main());
    });
    game.Run();
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(szFile, "/old/file.qui");
    EXPECT_TRUE(game.Record().MessageBoxes().empty());
}

struct LengthCase {
    size_t length;
    bool accepted;
};

// 119 and 120 lie on either side of the limit; 255 and 300 go well beyond it. A refused path gives
// the same 0 as Cancel, keeps the old szFile, and adds one message that names the limit, three in
// all.
TEST_P(FileDialogTest, PathLongerThan119IsRefusedWithAMessage) {
    HeadlessGame game;
    const LengthCase cases[] = {{119, true}, {120, false}, {255, false}, {300, false}};
    int results[4] = {-1, -1, -1, -1};
    std::string files[4];
    game.DismissAbout();
    for (int i = 0; i < 4; ++i) {
        // The slash counts too: for length 120 it is followed by 119 letters.
        std::string path = "/" + std::string(cases[i].length - 1, 'd');
        game.Script().ChooseFile(path);
        // i is copied, as the loop is over when the steps run.
        game.Script().Do([&, i] {
            // Set anew for each length. Otherwise the accepted path of 119 characters would still
            // be in szFile and the later cases could not show that the old name was kept.
            std::strcpy(szFile, "/old/file.qui");
            results[i] = GetParam().save ? SaveFileName(game.Main()) : OpenFileName(game.Main());
            files[i] = szFile;
        });
    }
    game.Run();
    int refused = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].length);
        EXPECT_EQ(results[i], cases[i].accepted ? 1 : 0);
        if (cases[i].accepted) {
            EXPECT_EQ(files[i].size(), cases[i].length);
        } else {
            EXPECT_EQ(files[i], "/old/file.qui");
            ++refused;
        }
    }
    const auto& boxes = game.Record().MessageBoxes();
    ASSERT_EQ(int(boxes.size()), refused);
    for (const auto& b : boxes) {
        EXPECT_NE(b.text.find("too long"), std::string::npos) << b.text;
        EXPECT_NE(b.text.find("119"), std::string::npos) << b.text;
        EXPECT_EQ(b.style & MB_ICONSTOP, UINT(MB_ICONSTOP));
        EXPECT_EQ(b.owner, game.Main());
    }
}

INSTANTIATE_TEST_SUITE_P(Both, FileDialogTest,
                         testing::Values(FileDialogCase{"Open", false, 0x1810}, FileDialogCase{"Save", true, 0x2010}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Commands here ----------------------------------------------------------------------

TEST(CommandTest, UnknownAndMouseHelpNumbersDoNothing) {
    HeadlessGame game;
    game.DismissAbout();
    LRESULT results[3] = {-1, -1, -1};
    game.Script().Do([&] {
        // SendMessage hands back the answer of the window procedure, so 0 can be checked; the -1
        // set before would show a call that was not made.
        results[0] = SendMessage(game.Main(), WM_COMMAND, IDM_MOUSE_SELECT, 0);
        results[1] = SendMessage(game.Main(), WM_COMMAND, IDM_MOUSE_BLACK, 0);
        results[2] = SendMessage(game.Main(), WM_COMMAND, 999, 0);
    });
    game.Script().MenuCommand(IDM_MOUSE_ROTATE_RIGHT);
    game.Run();
    for (LRESULT r : results) EXPECT_EQ(r, 0);
    EXPECT_TRUE(IsWindow(game.Main()));
    EXPECT_TRUE(game.Record().MessageBoxes().empty());
    EXPECT_TRUE(game.Record().HelpRequests().empty());
    EXPECT_EQ(game.Record().DialogsOpened().size(), 1u);
}

TEST(CommandTest, CalibrationKeepsEveryPieceAPenAndBrushOfItsOwn) {
    HeadlessGame game;
    game.DismissAbout();
    game.Run();
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(SHAPE[i].hBrush, 0);
        EXPECT_NE(SHAPE[i].hPen, 0);
        // The high byte 2 marks a COLORREF as a palette-relative colour, the form PALETTERGB
        // makes.
        EXPECT_EQ(SHAPE[i].lShapeColor & 0xFF000000u, 0x02000000u);
        // Compares with the pieces before it, so each of the 21 pairs is looked at once.
        for (int j = 0; j < i; ++j) EXPECT_NE(SHAPE[i].lShapeColor, SHAPE[j].lShapeColor);
    }
}

// ---- Exit and clean-up ------------------------------------------------------------------

struct ExitCase {
    const char* name;
    int how;  // 0 menu Exit, 1 the window manager's close button
};

class ExitTest : public testing::TestWithParam<ExitCase> {};

// Both ways out have to end in the same clean state: windows, menus, procedure instances and GDI
// objects are counted, and both global regions are back to 0. Undeleted objects would show as a
// count above the one before the run.
TEST_P(ExitTest, ReleasesEverythingTheProgramMade) {
    HeadlessGame game;
    // Counted after HeadlessGame is made, so just what the run creates and fails to delete can
    // make a difference at the end.
    const int gdiBefore = platform::gdi::LiveGdiObjects();
    game.StartTrace();
    game.DismissAbout();
    game.Script().MenuCommand(IDM_HELP_INDEX);  // opens help, so the end has a help window to close
    if (GetParam().how == 0)
        game.Script().MenuCommand(IDM_EXIT);
    else
        game.Script().CloseMainWindow();
    bool stepAfterExitRan = false;
    game.Script().Do([&] { stepAfterExitRan = true; });
    int rc = game.Run();

    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(stepAfterExitRan);  // the loop ended with the quit message
    EXPECT_EQ(game.Main(), 0);
    EXPECT_GE(game.FindInTrace(WM_DESTROY), 0);
    EXPECT_EQ(platform::LiveWindowCount(), 0);
    EXPECT_EQ(platform::MenuCount(), 0u);
    EXPECT_EQ(platform::LiveProcInstances(), 0);
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), gdiBefore);
    EXPECT_EQ(hClipRgn, 0);
    EXPECT_EQ(hEntireRgn, 0);
    const auto& help = game.Record().HelpRequests();
    // The index request of the script and the quit request of the end. Help is told to quit on the
    // way out with the file it was opened with.
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help.back().command, UINT(HELP_QUIT));
    EXPECT_EQ(help.back().file, "quiltora.hlp");
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitTest,
                         testing::Values(ExitCase{"MenuExit", 0}, ExitCase{"CloseButton", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the class name before WINMAIN does. WINMAIN must then return 0, with no window made or
// shown and no GDI object left over. No script is queued, as no About box appears to be dismissed.
TEST(ExitTest, ClassRegistrationFailureEndsWithoutAWindow) {
    HeadlessGame game;
    RegisterQuiltorasResources();
    // Another class of the same name is there already: registration fails.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "QUILTORAs";
    ASSERT_TRUE(RegisterClass(&wc));
    int gdiBefore = platform::gdi::LiveGdiObjects();
    char cmd[] = "";
    EXPECT_EQ(WINMAIN(1, 0, cmd, SW_SHOWNORMAL), 0);
    EXPECT_EQ(platform::LiveWindowCount(), 0);
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), gdiBefore);
    EXPECT_TRUE(game.Record().EventsOf(Event::Kind::WindowShown).empty());
}
