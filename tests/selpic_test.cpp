// The Select Picture dialog: its template, leafing with "+" and "-" and the preview
// shifts, OK and Cancel with their results, and the Delete button with and without /a.
#include <gtest/gtest.h>

#include <memory>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/dialogs.h"
#include "platform/window_table.h"
#include "shell/resources.h"
#include "tests/play_scenarios.h"

using namespace play_test;

namespace {

// Runs one scenario in a fresh program. The scenario is called before Run and merely queues steps;
// they are played inside Run, once the About box of the start-up is dismissed. So state has to be
// read in a Do step: read directly in the scenario, it would be the state from before the program
// started.
void Play(const std::function<void(HeadlessGame&, HeadlessBackend&)>& scenario,
          const std::vector<std::string>& args = {}) {
    HeadlessGame game;
    game.DismissAbout();
    scenario(game, game.Script());
    game.Run(args);
    // A step that was never reached takes its expectations with it and would pass unnoticed, so
    // the queue has to be empty at the end.
    EXPECT_EQ(game.Script().PendingSteps(), 0u) << "the whole script was played";
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

// Gives 0 both when no dialog is active and when the active one comes from another template, so a
// 0 tells that the Select Picture dialog is not in front.
HWND OpenDialog() {
    HWND hdlg = platform::ActiveDialog();
    const platform::Window* w = platform::FindWindowRecord(hdlg);
    return (w && w->templateName == "SELPIC") ? hdlg : 0;
}

std::string NumberBox(HWND hdlg) {
    char text[16] = {};
    GetDlgItemText(hdlg, 104, text, sizeof text);
    return text;
}

// The first black column, right of the frame, in row y of the preview box.
int FirstBlackColumn(HWND hdlg, int y) {
    const platform::Surface* s = platform::GetWindowSurface(GetDlgItem(hdlg, 105));
    if (!s) return -1;
    // The frame's own columns, 0 and width - 1, are black in each row and are left out: in the box
    // 352 wide the scan covers x = 1 to 350.
    for (int x = 1; x < s->width - 1; x++)
        if (s->At(x, y) == kBlack) return x;
    return -1;
}

// ---- The template ------------------------------------------------------------------------

struct ControlSpec {
    int id;
    const char* className;
    const char* text;
    // In dialog units, not pixels: the preview's 176 by 160 here becomes a surface of 352 by 320
    // in the test of the opened dialog.
    int x, y, cx, cy;
    DWORD style;
};

// Compares the items by index, so the order of the table below is part of what is tested: in a
// dialog template it decides the order Tab follows.
TEST(SelectPictureTemplate, HoldsItsControlsInTabOrder) {
    RegisterQuiltorasResources();
    const platform::DialogTemplate* t = platform::FindDialogTemplate("SELPIC");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->style, DWORD(WS_POPUP | WS_VISIBLE | WS_DLGFRAME));
    EXPECT_EQ(t->x, 69);
    EXPECT_EQ(t->y, 15);
    EXPECT_EQ(t->cx, 188);
    EXPECT_EQ(t->cy, 234);  // 223 of old, and a line under the preview
    EXPECT_EQ(t->caption, "Select Picture");
    const DWORD kChild = WS_CHILD | WS_VISIBLE;
    const ControlSpec want[] = {
        {101, "BUTTON", "+", 106, 43, 13, 10, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {104, "EDIT", "", 86, 40, 15, 15, kChild | WS_BORDER | WS_TABSTOP | ES_CENTER},
        {200, "BUTTON", "Delete", 76, 5, 35, 14, kChild | BS_PUSHBUTTON | WS_DISABLED},
        {102, "BUTTON", "-", 68, 43, 13, 10, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {105, "STATIC", "", 6, 60, 176, 160, kChild | SS_BLACKFRAME | WS_GROUP},
        {IDOK, "BUTTON", "OK", 7, 5, 35, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {IDCANCEL, "BUTTON", "Cancel", 147, 5, 35, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        // Added after the controls of old, outside the tab order: the position, the progress
        {106, "STATIC", "", 7, 25, 60, 10, kChild | SS_LEFT},
        {107, "STATIC", "", 70, 25, 112, 10, kChild | SS_RIGHT},
        // and how many solutions the figure has.
        {108, "STATIC", "", 7, 45, 58, 10, kChild | SS_LEFT},
        // The figure's name, under the preview, where the dialog grew for it.
        {109, "STATIC", "", 6, 222, 176, 10, kChild | SS_CENTER},
    };
    ASSERT_EQ(t->items.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); i++) {
        const auto& item = t->items[i];
        SCOPED_TRACE("control " + std::to_string(want[i].id));
        EXPECT_EQ(item.id, want[i].id);
        EXPECT_EQ(item.className, want[i].className);
        EXPECT_EQ(item.text, want[i].text);
        EXPECT_EQ(item.x, want[i].x);
        EXPECT_EQ(item.y, want[i].y);
        EXPECT_EQ(item.cx, want[i].cx);
        EXPECT_EQ(item.cy, want[i].cy);
        EXPECT_EQ(item.style, want[i].style);
    }
}

TEST(SelectPictureDialog, OpensWithThePreviewBoxAndTheDeleteButtonDisabledWithoutSwitch) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(3));
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.Do([] {
            HWND hdlg = OpenDialog();
            ASSERT_NE(hdlg, 0);
            HWND box = GetDlgItem(hdlg, 105);
            const platform::Surface* surface = platform::GetWindowSurface(box);
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface->width, 352);
            EXPECT_EQ(surface->height, 320);
            EXPECT_EQ(surface->At(0, 0), kBlack) << "the frame";
            EXPECT_EQ(surface->At(5, 5), kWhite);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hdlg, 200)));
            EXPECT_EQ(NumberBox(hdlg), "1");
        });
        s.PressInDialog("SELPIC", 200);  // refused: the button is disabled
        s.Do([&game] {
            // The refused press is recorded as a script error. It is checked and then cleared,
            // because Play expects no script errors at the end of the run.
            EXPECT_EQ(game.Record().ScriptErrors().size(), 1u);
            game.Script().ClearRecord();
        });
        s.PressInDialog("SELPIC", IDCANCEL);
        s.Do([] {
            EXPECT_EQ(nDelFlag, 0);
            for (int i = 0; i < MAXPICS; i++) EXPECT_EQ(nDeleteFlag[i], 0);
        });
    });
}

TEST(SelectPictureDialog, WithSwitchDeleteMarksTheShownPictureAndKeepsTheDialogOpen) {
    Play(
        [](HeadlessGame& game, HeadlessBackend& s) {
            const std::string path = game.WriteFile("pics.qui", PictureFileBytes(3));
            s.ChooseFile(path);
            s.MenuCommand(IDM_OPEN);
            s.Do([] { EXPECT_TRUE(IsWindowEnabled(GetDlgItem(OpenDialog(), 200))); });
            // From the first of three pictures "-" wraps round to index 2, which is why entry 2 is
            // the marked one and the number box reads 3.
            s.PressInDialog("SELPIC", 102);  // the last picture
            s.PressInDialog("SELPIC", 200);
            s.PressInDialog("SELPIC", 200);  // twice: still one mark
            s.Do([] {
                ASSERT_NE(OpenDialog(), 0) << "still open";
                EXPECT_EQ(nDelFlag, 1);
                EXPECT_EQ(nDeleteFlag[2], 1);
                EXPECT_EQ(nDeleteFlag[0] + nDeleteFlag[1], 0);
                EXPECT_EQ(NumberBox(OpenDialog()), "3") << "the preview does not change";
            });
            s.PressInDialog("SELPIC", IDOK);
            // OK after a mark brings up a message box, which has to be answered before the run can
            // go on; No is given here.
            s.AnswerMessageBox(IDNO);
            s.Do([] { EXPECT_EQ(nPicOnBoard, 0) << "OK after a mark does not put the picture on the board"; });
        },
        {"/a"});
}

// ---- Leafing and the preview shifts -------------------------------------------------------------

struct LeafCase {
    const char* name;
    std::vector<int> presses;  // 101 "+" and 102 "-"
    int wantIndex;
    // dx is 294 if the last press was "+" and 295 otherwise, opening included. It depends on the
    // last press alone and does not add up: two "+" give 330 + 2 - 294 = 38, "-" to the last
    // picture 330 + 2 - 295 = 37, "+" then "-" 330 + 0 - 295 = 35.
    int wantLeft;  // first black column of the square's row: 330 + index - dx
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const LeafCase& c, std::ostream* os) { *os << c.name; }

class Leaf : public ::testing::TestWithParam<LeafCase> {};

// The shift is applied to ptSelect itself, so the test checks the painted preview and the points
// together, and then that OK brings the points back to the stored frame.
TEST_P(Leaf, ShowsThePictureShiftedBy295OrAfterPlusBy294) {
    const LeafCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(3));  // figure n moved n right
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        for (int id : c.presses) s.PressInDialog("SELPIC", id);
        s.Do([c] {
            HWND hdlg = OpenDialog();
            ASSERT_NE(hdlg, 0);
            EXPECT_EQ(nSelectIndex, c.wantIndex);
            EXPECT_EQ(NumberBox(hdlg), std::to_string(c.wantIndex + 1));
            EXPECT_EQ(FirstBlackColumn(hdlg, 130), c.wantLeft);
            EXPECT_EQ(ptSelect[3][0].y, 217 - 108);
        });
        s.PressInDialog("SELPIC", IDOK);
        s.Do([&game, c] {
            // On the board the picture is drawn unshifted.
            EXPECT_EQ(ptSelect[3][0].x, 330 + c.wantIndex);
            EXPECT_EQ(ptSelect[3][0].y, 217);
            // The left edge is at 330 + wantIndex: 352 + wantIndex lies 22 pixels inside the
            // square and 329 + wantIndex just outside it, so a picture that is off by one to the
            // left fails.
            EXPECT_EQ(game.Pixel(352 + c.wantIndex, 239), kBlack);
            EXPECT_EQ(game.Pixel(329 + c.wantIndex, 239), kWhite);
        });
    });
}

INSTANTIATE_TEST_SUITE_P(
    Presses, Leaf,
    ::testing::Values(LeafCase{"Opening", {}, 0, 35}, LeafCase{"Plus", {101}, 1, 37},
                      LeafCase{"PlusPlus", {101, 101}, 2, 38}, LeafCase{"MinusWrapsToLast", {102}, 2, 37},
                      LeafCase{"PlusPastLastWraps", {101, 101, 101}, 0, 36},
                      LeafCase{"MinusMinus", {102, 102}, 1, 36}, LeafCase{"PlusMinus", {101, 102}, 0, 35}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrapCase {
    const char* name;
    int count;
    int press;
    int wantIndex;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, GoesRoundTheFile) {
    const WrapCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(c.count));
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        if (c.press == 101) {  // start on the last picture
            // One "-" from index 0 reaches count - 1. In a file with one picture that is index 0
            // again, so both buttons stay on it.
            s.PressInDialog("SELPIC", 102);
            s.Do([c] { EXPECT_EQ(nSelectIndex, c.count - 1); });
        }
        s.PressInDialog("SELPIC", c.press);
        s.Do([c] {
            EXPECT_EQ(nSelectIndex, c.wantIndex);
            EXPECT_EQ(NumberBox(OpenDialog()), std::to_string(c.wantIndex + 1));
        });
        s.PressInDialog("SELPIC", IDCANCEL);
    });
}

INSTANTIATE_TEST_SUITE_P(Files, Wrap,
                         ::testing::Values(WrapCase{"OnePicturePlus", 1, 101, 0},
                                           WrapCase{"OnePictureMinus", 1, 102, 0},
                                           WrapCase{"FiftyPlusOnLast", 50, 101, 0},
                                           WrapCase{"FiftyMinusOnFirst", 50, 102, 49}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- How the dialog ends -------------------------------------------------------------------

struct EndCase {
    const char* name;
    bool saveMode;
    bool pictureOnBoard;  // a picture chosen before
    int press;            // IDOK, IDCANCEL, or VK_ESCAPE as a key
    int wantResult;
    int wantPicOnBoard;
    bool wantUnshifted;   // ptSelect holds picture 1 in the stored frame
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class End : public ::testing::TestWithParam<EndCase> {};

// Opens the dialog by a direct DialogBox call, since its return value cannot be seen through the
// menu. The file, the picture count and the modes are therefore set by hand first.
TEST_P(End, GivesItsResultAndLeavesPtSelect) {
    const EndCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(2));
        // The scripted steps run after this lambda has returned: keep the result alive.
        auto result = std::make_shared<int>(-1);
        // path is a local of the scenario and is gone when this step runs, so it is copied; game
        // belongs to Play and outlives the run.
        s.Do([&game, path, c] {
            SetPictureFileName(path.c_str());
            nPicCnt = int16_t(LoadPics());
            nPicOnBoard = c.pictureOnBoard ? 1 : 0;
            nMakeMode = c.saveMode ? 1 : 0;
        });
        // DialogBox returns only when the dialog has ended. This step therefore stays unfinished
        // while the next ones press buttons inside it, and the -1 remains if the dialog never
        // returns.
        s.Do([&game, result] { *result = DialogBox(hInstance, "SELPIC", game.Main(), SELPIC); });
        s.PressInDialog("SELPIC", 101);  // picture 2, then the dialog is ended
        if (c.press == VK_ESCAPE)
            s.Key(VK_ESCAPE);
        else
            s.PressInDialog("SELPIC", c.press);
        s.Do([result, c] {
            EXPECT_EQ(OpenDialog(), 0);
            EXPECT_EQ(*result, c.wantResult);
            EXPECT_EQ(nPicOnBoard, c.wantPicOnBoard);
            EXPECT_EQ(nSelectIndex, 1) << "the picture last shown";
            // Picture 2 has its first point at 330 + 1 = 331. Shifted by the 294 that follows "+",
            // it is 37, which is what Cancel leaves when no picture was on the board.
            EXPECT_EQ(ptSelect[3][0].x, c.wantUnshifted ? 331 : 331 - 294);
        });
    });
}

// Cancel takes the shift back only when a picture is on the board, which then shows the picture
// last seen. OK takes it back in save mode too, though nPicOnBoard stays 0 there.
INSTANTIATE_TEST_SUITE_P(
    Endings, End,
    ::testing::Values(EndCase{"Ok", false, false, IDOK, 1, 1, true},
                      EndCase{"OkInSaveMode", true, false, IDOK, 0, 0, true},
                      EndCase{"CancelWithoutPicture", false, false, IDCANCEL, 0, 0, false},
                      EndCase{"CancelWithPictureShowsTheLastSeen", false, true, IDCANCEL, 0, 1, true},
                      EndCase{"EscapeIsCancel", false, true, VK_ESCAPE, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ptSelect serves both the preview and the board, so after Cancel the board shows the picture
// leafed to last, not the one chosen with OK. The pieces lie where they were.
TEST(SelectPictureDialog, CancelAfterLeafingPutsThatPictureOnTheBoardAndKeepsThePieces) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(3));
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.PressInDialog("SELPIC", IDOK);
        PlacePiece(s, 3, 150, 200);
        s.MenuCommand(IDM_SELECT);
        s.PressInDialog("SELPIC", 101);
        s.PressInDialog("SELPIC", 101);
        s.PressInDialog("SELPIC", IDCANCEL);
        s.Do([&game] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1);
            // The next repaint draws picture 3 (moved 2 to the right).
            InvalidateRect(game.Main(), nullptr, TRUE);
            UpdateWindow(game.Main());
            // The first picture has its edge at 330 and would make 331 black. The third has it at
            // 332, so 331 white and 333 black tell the two apart.
            EXPECT_EQ(game.Pixel(331, 239), kWhite);
            EXPECT_EQ(game.Pixel(333, 239), kBlack);
            EXPECT_EQ(game.Pixel(182, 229), ShownColour(3));
        });
    });
}

// The number box was never read once; now a number typed there is taken at OK (cases of
// it in selpic_progress_test.cpp). Typing alone still does nothing until then.
TEST(SelectPictureDialog, TypingInTheNumberBoxIsTakenOnlyAtOk) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(3));
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.TypeInDialog("SELPIC", 104, "3");
        s.Do([] {
            EXPECT_EQ(nSelectIndex, 0);
            EXPECT_EQ(nPicOnBoard, 0);
        });
        s.PressInDialog("SELPIC", IDOK);
        s.Do([] {
            EXPECT_EQ(nSelectIndex, 2);
            EXPECT_EQ(nPicOnBoard, 1);
        });
    });
}

TEST(SelectPictureDialog, ThePreviewIsOneBlackSilhouette) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(1));
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.Do([] {
            HWND hdlg = OpenDialog();
            const platform::Surface* box = platform::GetWindowSurface(GetDlgItem(hdlg, 105));
            ASSERT_NE(box, nullptr);
            // Every piece of the grid figure is black inside, in the box's frame.
            for (int i = 0; i < 7; i++) {
                // Moves a point inside piece i to its cell of a grid three wide with a pitch of
                // 100, then into the box by the opening shift of 295 and 108. For i = 4 the offset
                // is 320 + 100 - 295 = 125 across and 110 + 100 - 108 = 102 down.
                POINT in = Offset(HomeInterior(i), 320 + 100 * (i % 3) - 295, 110 + 100 * (i / 3) - 108);
                EXPECT_EQ(box->At(in.x, in.y), kBlack) << "piece " << i;
            }
            EXPECT_EQ(box->At(20, 300), kWhite);
            EXPECT_EQ(box->At(351, 100), kBlack) << "right frame";
            EXPECT_EQ(box->At(100, 319), kBlack) << "bottom frame";
        });
        s.PressInDialog("SELPIC", IDCANCEL);
    });
}

}  // namespace
