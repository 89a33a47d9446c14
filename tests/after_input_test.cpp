// The one path after every input: which steps run after each kind of input and in what
// order, that the files are written at the idle point after the frame is on the screen,
// and that nothing noted is lost when the game is closed before it went idle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/after_input.h"
#include "pictures/progress_store.h"
#include "platform/file_access.h"
#include "platform/input.h"
#include "tests/play_scenarios.h"
#include "tests/support/case_name.h"

namespace {

using namespace play_test;
using Steps = std::vector<std::string>;

constexpr int kShadowX = 631, kShadowY = 300;  // in the board's right drop shadow

// Where piece k goes from its home so that the seven form grid figure 0.
POINT BuildOffset(int k) { return POINT{int16_t(100 * (k % 3) + 5), int16_t(100 + 100 * (k / 3))}; }

// The parallelogram's place in the figure, and a spot 40 pixels below it.
POINT Place() { return Offset(HomeInterior(6), BuildOffset(6).x, BuildOffset(6).y); }
POINT Away() { return Offset(Place(), 0, 40); }

// Opens a file of one grid figure and builds it but for the parallelogram, which lies
// 40 pixels below its place.
void BuildAllButOne(HeadlessGame& game) {
    auto& s = game.Script();
    s.ChooseFile(game.WriteFile("grid.qui", PictureFileBytes(1)));
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
    for (int k = 0; k < 7; k++) PlacePiece(s, k, BuildOffset(k).x, BuildOffset(k).y + (k == 6 ? 40 : 0));
}

uint64_t FigureKey() {
    POINT fig[7][6];
    GridFigure(0, fig);
    return ProgressKey(fig);
}

// ---- The steps after each kind of input ------------------------------------------------

const Steps kChanging = {"undo note", "menu state", "solved check", "resume note"};
const Steps kChangingAfterHint = {"hint off", "undo note", "menu state", "solved check", "resume note"};
const Steps kChangingNothing = {"undo note", "menu state", "resume note"};
const Steps kMoving = {"mark off", "undo note", "menu state", "solved check", "resume note"};
const Steps kMovingNothing = {"mark off", "undo note", "menu state", "resume note"};

constexpr POINT kSquare{132, 229};  // inside the square, laid on the board by every case

struct InputCase {
    const char* name;
    std::function<void(HeadlessBackend&)> before;  // not traced
    std::function<void(HeadlessBackend&)> input;   // traced
    Steps expected;
};

const InputCase kInputs[] = {
    {"press", nullptr, [](HeadlessBackend& s) { s.LeftPress(kSquare.x, kSquare.y); }, kChangingAfterHint},
    {"release", [](HeadlessBackend& s) { s.LeftPress(kSquare.x, kSquare.y); },
     [](HeadlessBackend& s) { s.LeftRelease(kSquare.x, kSquare.y); }, kChanging},
    {"move during a drag",
     [](HeadlessBackend& s) {
         s.LeftPress(kSquare.x, kSquare.y);
         s.Move(kSquare.x + 5, kSquare.y, MK_LBUTTON);
     },
     [](HeadlessBackend& s) { s.Move(kSquare.x + 10, kSquare.y, MK_LBUTTON); }, kMoving},
    {"move with no piece held", nullptr, [](HeadlessBackend& s) { s.Move(300, 300); }, kMovingNothing},
    {"right press", nullptr, [](HeadlessBackend& s) { s.RightPress(kSquare.x, kSquare.y); }, kChangingAfterHint},
    {"right release", [](HeadlessBackend& s) { s.RightPress(kSquare.x, kSquare.y); },
     [](HeadlessBackend& s) { s.RightRelease(kSquare.x, kSquare.y); }, kChangingNothing},
    {"key of no command", nullptr, [](HeadlessBackend& s) { s.Key('Q'); }, kChangingNothing},
    {"key of a command", nullptr, [](HeadlessBackend& s) { s.Key('Z', MK_CONTROL); }, kChangingAfterHint},
    {"menu command", nullptr, [](HeadlessBackend& s) { s.MenuCommand(IDM_SOUND); }, kChangingAfterHint},
};

class AfterEachInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(AfterEachInput, TheStepsRunInTheirOrder) {
    HeadlessGame game;
    auto& s = game.Script();
    game.DismissAbout();
    PlacePiece(s, 3, kSquare.x - HomeInterior(3).x, kSquare.y - HomeInterior(3).y);
    if (GetParam().before) GetParam().before(s);
    Steps steps;
    s.Do([&] { SetStepTrace([&](const char* step) { steps.push_back(step); }); });
    GetParam().input(s);
    s.Do([&] { SetStepTrace(nullptr); });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(steps, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AfterEachInput, ::testing::ValuesIn(kInputs),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             return quiltora_test::TestName(info.param.name);
                         });

// ---- The writes ------------------------------------------------------------------------

// The drop that solves the figure: its steps, then the write of the progress at the idle
// point, when the green board is already on the surface.
TEST(AfterInput, TheSolvingDropsWriteComesAfterTheFrame) {
    HeadlessGame game;
    auto& s = game.Script();
    game.DismissAbout();
    BuildAllButOne(game);
    Steps steps;
    COLORREF rgbAtWrite = 0;
    int bShownAtWrite = -1, nRenames = 0;
    s.Do([&] {
        SetStepTrace([&](const char* step) { steps.push_back(step); });
        platform::SetFileCallObserver([&](platform::FileCall call) {
            if (call != platform::FileCall::Rename || nRenames++ > 0) return;
            rgbAtWrite = game.Pixel(kShadowX, kShadowY);
            bShownAtWrite = SolvedShown();
        });
    });
    s.LeftPress(Away().x, Away().y);
    s.Move(Place().x, Place().y, MK_LBUTTON);
    s.Do([&] { steps.clear(); });
    s.LeftRelease(Place().x, Place().y);
    FigureProgress onDisk;
    s.Do([&] {
        SetStepTrace(nullptr);
        platform::SetFileCallObserver(nullptr);
        ProgressReset();  // what the file holds now, as another copy would read it
        onDisk = ProgressOf(FigureKey());
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(steps, (Steps{"undo note", "menu state", "solved check", "resume note", "files written"}));
    EXPECT_GE(nRenames, 1) << "the progress file was not written";
    EXPECT_EQ(rgbAtWrite, SOLVED_COLOR) << "the file was written before the green board was drawn";
    EXPECT_EQ(bShownAtWrite, 1);
    EXPECT_EQ(onDisk.nSolved, 1) << "the idle point came between two inputs of the script";
}

// A solve and Exit taken from the queue with no idle point between them: the close writes
// what the solve noted.
TEST(AfterInput, NothingNotedIsLostAtExit) {
    HeadlessGame game;
    auto& s = game.Script();
    game.DismissAbout();
    BuildAllButOne(game);
    Steps steps;
    s.Do([&] {
        SetStepTrace([&](const char* step) { steps.push_back(step); });
        const HWND hwnd = game.Main();
        platform::PostMouseInput(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Away().x, Away().y);
        platform::PostMouseInput(hwnd, WM_MOUSEMOVE, MK_LBUTTON, Place().x, Place().y);
        platform::PostMouseInput(hwnd, WM_LBUTTONUP, 0, Place().x, Place().y);
        PostMessage(hwnd, WM_COMMAND, IDM_EXIT, 0);
    });
    game.Run();
    SetStepTrace(nullptr);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "solved check"), steps.end());
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "files written"), steps.end()) << "an idle point came first";
    ProgressReset();
    EXPECT_EQ(ProgressOf(FigureKey()).nSolved, 1);
    EXPECT_EQ(ProgressOf(FigureKey()).nClean, 1);
}

}  // namespace
