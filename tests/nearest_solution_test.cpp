// Play against every solution of a figure, headless with a bundled figure: a layout whose
// every piece lies a few pixels off a solution settles onto it by the Accuracy setting
// (and is refused at Exact, and beyond the setting's reach), congruent pieces swapped
// count, and the hint's ring of dark and light dashes stays after an unrelated click.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "game/accuracy.h"
#include "game/figure_solutions.h"
#include "game/hint_outline.h"
#include "game/nearest_solution.h"
#include "platform/message_queue.h"
#include "tests/play_scenarios.h"
#include "tests/support/case_name.h"

using namespace play_test;

namespace {

std::string FirstBundledFile() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures"))
        if (e.path().extension() == ".QUI") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files.front();
}

void OpenFirstFigure(HeadlessGame& game, UINT accuracy) {
    auto& s = game.Script();
    game.DismissAbout();
    s.MenuCommand(IDM_NOVICE);  // the silhouette on the board: the places are where it has them
    s.MenuCommand(accuracy);
    s.ChooseFile(FirstBundledFile());
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
}

// Every piece on its stored place (or, swapped, on its twin's), each moved `off` pixels in
// a direction of its own, so the figure as a whole is not a translation of the solution.
void LayOff(HeadlessGame& game, int off, bool bSwapTwins) {
    static const int dir[7][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 7; i++) {
        int slot = i;
        if (bSwapTwins && (i == 0 || i == 1)) slot = 1 - i;
        if (bSwapTwins && (i == 4 || i == 5)) slot = 9 - i;
        for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = Offset(ptSelect[slot][k], dir[i][0] * off, dir[i][1] * off);
        SHAPE[i].nShapeOnBoard = 1;
    }
    nAnyShapeOnBoard = 1;
    InvalidateRect(game.Main(), nullptr, TRUE);
    UpdateWindow(game.Main());
}

struct SettleCase {
    const char* name;
    UINT accuracy;
    int off;
    bool bSwap;
    bool bSettles;
};

void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class Settle : public ::testing::TestWithParam<SettleCase> {};

TEST_P(Settle, APieceLayoutNearASolutionIsLaidOntoItBySetting) {
    const SettleCase c = GetParam();
    HeadlessGame game;
    auto& s = game.Script();
    OpenFirstFigure(game, c.accuracy);
    int nTimers = 0;
    platform::SetMessageObserver([&](HWND, UINT msg, WPARAM id, LPARAM) {
        if (msg == WM_TIMER && id == kSettleTimerId) nTimers++;
    });
    s.Do([&] {
        LayOff(game, c.off, c.bSwap);
        EXPECT_EQ(PictureSolved(), 0) << "the layout is not solved as it lies";
    });
    s.LeftClick(600, 420);  // an empty spot of the board: the steps after an input run
    s.Do([&] {
        EXPECT_FALSE(SettleUnderWay()) << "the settle ran to its end before the next input";
        EXPECT_EQ(PictureSolved(), c.bSettles ? 1 : 0);
        EXPECT_EQ(SolvedShown(), c.bSettles ? 1 : 0);
        EXPECT_EQ(nTimers, c.bSettles ? kSettleFrames : 0) << "a few frames, not a jump";
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    platform::SetMessageObserver(nullptr);
    EXPECT_EQ(s.PendingSteps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Accuracy, Settle,
                         ::testing::Values(SettleCase{"NormalFiveOff", IDM_ACCURACY_NORMAL, 5, false, true},
                                           SettleCase{"ExactFiveOff", IDM_ACCURACY_EXACT, 5, false, false},
                                           SettleCase{"NormalNineOff", IDM_ACCURACY_NORMAL, 9, false, false},
                                           SettleCase{"RelaxedNineOff", IDM_ACCURACY_RELAXED, 9, false, true},
                                           SettleCase{"NormalFiveOffTwinsSwapped", IDM_ACCURACY_NORMAL, 5, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The glide is part of the change that led to it: one Undo takes back both, Redo lays the
// pieces where the glide left them.
std::vector<POINT> PiecePoints() {
    std::vector<POINT> v;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) v.push_back(SHAPE[i].ptcurr[k]);
    return v;
}

bool SamePoints(const std::vector<POINT>& a, const std::vector<POINT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

TEST(SettleUndo, OneUndoTakesBackTheChangeAndItsGlide) {
    HeadlessGame game;
    auto& s = game.Script();
    OpenFirstFigure(game, IDM_ACCURACY_NORMAL);
    std::vector<POINT> before, settled;
    s.Do([&] {
        before = PiecePoints();
        LayOff(game, 5, false);
    });
    s.LeftClick(600, 420);
    s.Do([&] {
        ASSERT_EQ(PictureSolved(), 1);
        settled = PiecePoints();
    });
    s.MenuCommand(IDM_UNDO);
    s.Do([&] {
        EXPECT_TRUE(SamePoints(PiecePoints(), before)) << "back to before the change, not to the layout off the solution";
        EXPECT_EQ(PictureSolved(), 0);
    });
    s.MenuCommand(IDM_REDO);
    s.Do([&] {
        EXPECT_TRUE(SamePoints(PiecePoints(), settled)) << "where the glide left them";
        EXPECT_EQ(PictureSolved(), 1);
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(s.PendingSteps(), 0u);
}

// A glide begun by an input that moved no piece (the Accuracy loosened over a layout that
// lay near) is a step of its own: Undo takes back the glide alone.
TEST(SettleUndo, AGlideAfterAnAccuracyChangeIsAStepOfItsOwn) {
    HeadlessGame game;
    auto& s = game.Script();
    OpenFirstFigure(game, IDM_ACCURACY_EXACT);
    std::vector<POINT> off;
    s.Do([&] { LayOff(game, 5, false); });
    s.LeftClick(600, 420);  // the layout noted; at Exact it stays where it lies
    s.Do([&] {
        EXPECT_EQ(PictureSolved(), 0);
        off = PiecePoints();
    });
    s.MenuCommand(IDM_ACCURACY_NORMAL);
    s.Do([&] { ASSERT_EQ(PictureSolved(), 1); });
    s.MenuCommand(IDM_UNDO);
    s.Do([&] {
        EXPECT_TRUE(SamePoints(PiecePoints(), off)) << "back to the layout the glide began from";
        EXPECT_EQ(PictureSolved(), 0);
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(s.PendingSteps(), 0u);
}

// The ring: both of its colours on the place's side, at least two pixels deep, and still
// there after a click on an empty spot of the board.
TEST(HintRing, DarkAndLightDashesThatStayAfterAnUnrelatedClick) {
    HeadlessGame game;
    auto& s = game.Script();
    OpenFirstFigure(game, IDM_ACCURACY_NORMAL);
    auto ringColours = [&](int* nDark, int* nLight, int* nDeep) {
        HintPlace h;
        ASSERT_TRUE(ShownHint(&h));
        *nDark = *nLight = *nDeep = 0;
        // Along the inward normal from the middle of each side: the ring's run of pixels.
        int cx = 0, cy = 0;
        for (int k = 0; k < 4; k++) cx += h.pt[k].x, cy += h.pt[k].y;
        for (int k = 0; k < 4; k++) {
            const POINT a = h.pt[k], b = h.pt[(k + 1) & 3];
            if (a.x == b.x && a.y == b.y) continue;
            for (int t = 1; t < 8; t++) {  // several points along the side
                const int x = a.x + (b.x - a.x) * t / 8, y = a.y + (b.y - a.y) * t / 8;
                const int sx = 4 * x < cx ? 1 : 4 * x > cx ? -1 : 0, sy = 4 * y < cy ? 1 : 4 * y > cy ? -1 : 0;
                int run = 0;
                for (int d = 0; d < 3; d++) {
                    const COLORREF p = game.Pixel(x + d * sx, y + d * sy);
                    if (p == RGB(0, 0, 0)) ++*nDark, ++run;
                    if (p == RGB(255, 255, 255)) ++*nLight;
                    if (p == RGB(0, 0, 0) || p == RGB(255, 255, 255)) run += 0;
                }
                int ringPixels = 0;
                for (int d = 0; d < 3; d++) {
                    const COLORREF p = game.Pixel(x + d * sx, y + d * sy);
                    ringPixels += (p == RGB(0, 0, 0) || p == RGB(255, 255, 255)) ? 1 : 0;
                }
                if (ringPixels >= 2) ++*nDeep;
            }
        }
    };
    s.Key('H');
    int dark = 0, light = 0, deep = 0;
    s.Do([&] {
        ringColours(&dark, &light, &deep);
        EXPECT_GT(dark, 0);
        EXPECT_GT(light, 0);
        EXPECT_GT(deep, 12) << "the ring is at least two pixels deep along its sides";
    });
    s.LeftClick(600, 420);  // nothing there
    s.Do([&] {
        int d2 = 0, l2 = 0, deep2 = 0;
        ringColours(&d2, &l2, &deep2);
        EXPECT_EQ(d2, dark);
        EXPECT_EQ(l2, light);
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
}

// The Select Picture dialog names the figure's count once it is known.
TEST(SolutionCount, KnownForTheFirstBundledFigure) {
    HeadlessGame game;
    auto& s = game.Script();
    game.DismissAbout();
    s.ChooseFile(FirstBundledFile());
    s.MenuCommand(IDM_OPEN);
    s.Do([&] {
        WaitForFigureSolutions();
        int n = 0;
        EXPECT_EQ(FigureSolutionsState(ptPics[nSelectIndex], &n), SolutionsState::Known);
        EXPECT_GE(n, 1);
        EXPECT_NE(SolutionCountText(ptPics[nSelectIndex]).find("solution"), std::string::npos);
        EXPECT_GE(FigureLayoutsAt(ptPics[nSelectIndex]).size(), size_t(n) + 1);
    });
    s.PressInDialog("SELPIC", IDOK);
    s.MenuCommand(IDM_EXIT);
    game.Run();
}

}  // namespace
