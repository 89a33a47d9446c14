// Play against every solution of a figure, headless with a bundled figure: a layout whose
// every piece lies a few pixels off a solution settles onto it by the Accuracy setting
// (and is refused at Exact, and beyond the setting's reach), congruent pieces swapped
// count, and the hint's ring of dark and light dashes stays after an unrelated click. A figure
// with two dissections: a layout near the other one settles onto it and a hint follows it;
// a piece laid wrong among six in place is the one the hint names and rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "game/accuracy.h"
#include "game/figure_solutions.h"
#include "game/hint_outline.h"
#include "game/nearest_solution.h"
#include "pictures/progress_store.h"
#include "pieces/transforms.h"
#include "platform/message_queue.h"
#include "tests/play_scenarios.h"
#include "tests/support/bundled_by_name.h"
#include "tests/support/case_name.h"

using namespace play_test;

namespace {

// The bundled file of the classic figures, which holds the turtle of two dissections.
std::string FirstBundledFile() { return std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/ANIMALS.QUI"; }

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

// The Select Picture dialog names the figure's count once it is known, and the count is
// written with the figure's progress.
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
        // Kept with the figure's progress, for a later run to show without counting.
        ProgressWritePending();
        const std::string line = ProgressKeyText(ProgressKey(ptPics[nSelectIndex])) +
                                 " solved 0 seen 0 hints 0 clean 0 solutions " + std::to_string(n) + "\n";
        EXPECT_NE(ReadWholeFile(ProgressFilePath()).find(line), std::string::npos) << ReadWholeFile(ProgressFilePath());
    });
    s.PressInDialog("SELPIC", IDOK);
    s.MenuCommand(IDM_EXIT);
    game.Run();
}

// ---- Against another dissection -------------------------------------------------------------

// Pieces that may take each other's places share a kind.
constexpr int kKind[7] = {0, 0, 1, 2, 3, 3, 4};

bool SameCorners(const POINT* a, const POINT* b, int dx = 0, int dy = 0) {
    for (int k = 0; k < 4; k++)
        if (a[k].x != b[k].x + dx || a[k].y != b[k].y + dy) return false;
    return true;
}

// Whether a place of `l` (of piece i's kind) has the same outline as `pt`, `l` moved by dx, dy.
bool PlaceOfKind(const FigureLayout& l, int i, const POINT* pt, int dx = 0, int dy = 0) {
    for (int j = 0; j < 7; j++)
        if (kKind[j] == kKind[i] && SameCorners(pt, l[j].data(), dx, dy)) return true;
    return false;
}

// A way to lay the figure that is not the stored one with congruent pieces swapped: some
// piece's place there is no place of its kind in the stored one. -1 when there is none.
int OtherDissection(const std::vector<FigureLayout>& layouts) {
    for (size_t n = 1; n < layouts.size(); n++)
        for (int i = 0; i < 7; i++)
            if (!PlaceOfKind(layouts[0], i, layouts[n][i].data())) return int(n);
    return -1;
}

// A figure of the first bundled file with two dissections, found by its name there.
int TwoWayFigure() {
    static const int n = quiltora_test::BundledIndexOf(
        std::filesystem::path(FirstBundledFile()).stem().string(), "Turtle");
    return n;
}

void OpenTwoWayFigure(HeadlessGame& game, UINT accuracy, std::vector<FigureLayout>* layouts, int* nOther) {
    auto& s = game.Script();
    game.DismissAbout();
    s.MenuCommand(IDM_NOVICE);
    s.MenuCommand(accuracy);
    s.ChooseFile(FirstBundledFile());
    s.MenuCommand(IDM_OPEN);
    const int nTwoWay = TwoWayFigure();
    ASSERT_GE(nTwoWay, 0);
    for (int n = 0; n < nTwoWay; n++) s.PressInDialog("SELPIC", 101);  // the next picture
    s.PressInDialog("SELPIC", IDOK);
    s.Do([layouts, nOther] {
        RequestFigureSolutions(ptSelect);
        WaitForFigureSolutions();
        *layouts = FigureLayoutsAt(ptSelect);
        *nOther = OtherDissection(*layouts);
        ASSERT_GE(*nOther, 1) << "the figure has a second dissection";
    });
}

void Repaint(HeadlessGame& game) {
    nAnyShapeOnBoard = 1;
    InvalidateRect(game.Main(), nullptr, TRUE);
    UpdateWindow(game.Main());
}

// Whether a spot of the board lies outside the figure's box (a click there meets no piece).
bool OutsideFigure(int x, int y) {
    for (int i = 0; i < 7; i++) {
        int xmin = 9999, xmax = -9999, ymin = 9999, ymax = -9999;
        for (int k = 0; k < 4; k++) {
            xmin = std::min<int>(xmin, ptSelect[i][k].x), xmax = std::max<int>(xmax, ptSelect[i][k].x);
            ymin = std::min<int>(ymin, ptSelect[i][k].y), ymax = std::max<int>(ymax, ptSelect[i][k].y);
        }
        if (x >= xmin - 8 && x <= xmax + 8 && y >= ymin - 8 && y <= ymax + 8) return false;
    }
    return true;
}

// The other dissection laid with every piece 4 or 5 pixels off, each its own way: the
// settle lays it onto that dissection, not onto the stored one, and the figure is solved.
TEST(OtherDissection, ALayoutNearItSettlesOntoIt) {
    HeadlessGame game;
    auto& s = game.Script();
    std::vector<FigureLayout> layouts;
    int nOther = -1;
    OpenTwoWayFigure(game, IDM_ACCURACY_NORMAL, &layouts, &nOther);
    s.Do([&] {
        if (nOther < 1) return;
        static const int dir[7][2] = {{4, 0}, {-5, 0}, {0, 4}, {0, -5}, {4, 4}, {-5, -4}, {5, -4}};
        for (int i = 0; i < 7; i++) {
            for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = Offset(layouts[nOther][i][k], dir[i][0], dir[i][1]);
            SHAPE[i].nShapeOnBoard = 1;
        }
        Repaint(game);
        EXPECT_EQ(PictureSolved(), 0) << "not solved as it lies";
        ASSERT_TRUE(OutsideFigure(600, 420));
    });
    s.LeftClick(600, 420);  // an empty spot: the steps after an input run
    s.Do([&] {
        if (nOther < 1) return;
        EXPECT_FALSE(SettleUnderWay());
        EXPECT_EQ(PictureSolved(), 1);
        // Where the parallelogram (one of its kind) went says how far the whole moved.
        const int dx = SHAPE[6].ptcurr[0].x - layouts[nOther][6][0].x, dy = SHAPE[6].ptcurr[0].y - layouts[nOther][6][0].y;
        int nOnOther = 0, nOffStored = 0;
        for (int i = 0; i < 7; i++) {
            nOnOther += PlaceOfKind(layouts[nOther], i, SHAPE[i].ptcurr, dx, dy) ? 1 : 0;
            nOffStored += PlaceOfKind(layouts[0], i, SHAPE[i].ptcurr, dx, dy) ? 0 : 1;
        }
        EXPECT_EQ(nOnOther, 7) << "every piece on a place of the dissection it lay near";
        EXPECT_GT(nOffStored, 0) << "not moved onto the stored dissection";
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(s.PendingSteps(), 0u);
}

// With the pieces of the other dissection that the stored one lacks laid in place, the
// hint points at a place of the other dissection for a piece still to play.
TEST(OtherDissection, AHintFollowsItWhenPartOfItIsLaid) {
    HeadlessGame game;
    auto& s = game.Script();
    std::vector<FigureLayout> layouts;
    int nOther = -1;
    OpenTwoWayFigure(game, IDM_ACCURACY_NORMAL, &layouts, &nOther);
    std::vector<int> laid;
    s.Do([&] {
        if (nOther < 1) return;
        for (int i = 0; i < 7; i++)
            if (!PlaceOfKind(layouts[0], i, layouts[nOther][i].data())) laid.push_back(i);
        ASSERT_FALSE(laid.empty());
        ASSERT_LT(laid.size(), 7u);
        for (int i : laid) {
            for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = layouts[nOther][i][k];
            SHAPE[i].nShapeOnBoard = 1;
        }
        Repaint(game);
    });
    s.Key('H');
    s.Do([&] {
        if (nOther < 1) return;
        HintPlace h;
        ASSERT_TRUE(ShownHint(&h));
        EXPECT_EQ(std::count(laid.begin(), laid.end(), h.nPiece), 0) << "a piece still to play, not one in place";
        EXPECT_TRUE(PlaceOfKind(layouts[nOther], h.nPiece, h.pt)) << "a place of the dissection laid: " << PointsText(h.pt);
        for (int i : laid) EXPECT_FALSE(SameCorners(h.pt, SHAPE[i].ptcurr)) << "not a place already taken";
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(s.PendingSteps(), 0u);
}

// ---- A hint after a wrong placement ----------------------------------------------------------

// Six pieces on the stored dissection, the seventh on its place of the other one (which no
// solution keeps with those six), or turned a step off its own place: the hint names that
// piece, rings it where it lies, and shows its place in the stored dissection.
struct WrongCase {
    const char* name;
    bool bOtherPlace;  // else turned a step on its own place
};

void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name; }

class WrongPlacement : public ::testing::TestWithParam<WrongCase> {};

double SegmentDistance(double x, double y, POINT a, POINT b) {
    const double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
    double t = l2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / l2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    const double ex = a.x + t * vx - x, ey = a.y + t * vy - y;
    return std::sqrt(ex * ex + ey * ey);
}

// Points along piece i's sides, away from the sides of its kind's stored places, that have a
// light dash within two pixels: the ring round the piece itself, not the one on its place.
int RingedSidePoints(HeadlessGame& game, int i, const POINT* pt) {
    int n = 0;
    for (int k = 0; k < 4; k++) {
        const POINT a = pt[k], b = pt[(k + 1) & 3];
        if (a.x == b.x && a.y == b.y) continue;
        for (int t = 1; t < 10; t++) {
            const int x = a.x + (b.x - a.x) * t / 10, y = a.y + (b.y - a.y) * t / 10;
            bool bNearOther = false;
            for (int j = 0; j < 7; j++)
                for (int m = 0; m < 4 && kKind[j] == kKind[i]; m++)
                    bNearOther = bNearOther || SegmentDistance(x, y, ptSelect[j][m], ptSelect[j][(m + 1) & 3]) < 6;
            if (bNearOther) continue;
            bool bRing = false;
            for (int dy = -2; dy <= 2; dy++)
                for (int dx = -2; dx <= 2; dx++) {
                    const COLORREF p = game.Pixel(x + dx, y + dy);
                    bRing = bRing || p == RGB(255, 255, 255);
                }
            n += bRing ? 1 : 0;
        }
    }
    return n;
}

TEST_P(WrongPlacement, AHintNamesThatPiece) {
    const WrongCase c = GetParam();
    HeadlessGame game;
    auto& s = game.Script();
    std::vector<FigureLayout> layouts;
    int nOther = -1;
    OpenTwoWayFigure(game, IDM_ACCURACY_NORMAL, &layouts, &nOther);
    int nWrong = -1, nBefore = 0;
    POINT wrongAt[6] = {};
    s.Do([&] {
        if (nOther < 1) return;
        // The piece: a large triangle when the other dissection puts one elsewhere.
        for (int i = 0; i < 7 && nWrong < 0; i++)
            if (!PlaceOfKind(layouts[0], i, layouts[nOther][i].data())) nWrong = i;
        if (!c.bOtherPlace) nWrong = 0;
        ASSERT_GE(nWrong, 0);
        for (int i = 0; i < 7; i++) {
            for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = ptSelect[i][k];
            SHAPE[i].nShapeOnBoard = 1;
        }
        if (c.bOtherPlace)
            for (int k = 0; k < 6; k++) SHAPE[nWrong].ptcurr[k] = layouts[nOther][nWrong][k];
        else
            RotateShapePoints(nWrong, 0);
        for (int k = 0; k < 6; k++) wrongAt[k] = SHAPE[nWrong].ptcurr[k];
        Repaint(game);
        ASSERT_EQ(PictureSolved(), 0);
        nBefore = RingedSidePoints(game, nWrong, wrongAt);
    });
    s.Key('H');
    s.Do([&] {
        if (nWrong < 0) return;
        HintPlace h;
        ASSERT_TRUE(ShownHint(&h));
        EXPECT_EQ(h.nPiece, nWrong) << "the piece out of place";
        EXPECT_EQ(h.nInPlace, 6);
        EXPECT_TRUE(PlaceOfKind(layouts[0], nWrong, h.pt)) << "its place among the six: " << PointsText(h.pt);
        EXPECT_FALSE(SameCorners(h.pt, wrongAt)) << "not where it lies";
        EXPECT_GT(RingedSidePoints(game, nWrong, wrongAt), nBefore + 2) << "the piece itself is ringed where it lies";
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(s.PendingSteps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(OnePiece, WrongPlacement,
                         ::testing::Values(WrongCase{"OnAnotherDissectionsPlace", true},
                                           WrongCase{"LargeTriangleTurnedAStep", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
