// The hint, played headless with bundled figures: after 0, 3 and 6 pieces in place at each
// level, the hint's outline shows a free place of the hinted piece's kind, and the piece,
// taken from the bar, turned with clicks and dragged onto the outline, is one more piece
// in place; the seventh completes the figure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "game/edit_commands.h"
#include "game/hint_outline.h"
#include "pictures/hint_progress.h"
#include "pictures/progress_store.h"
#include "platform/dialogs.h"
#include "tests/play_scenarios.h"

using namespace play_test;

namespace {

constexpr RECT kClient = {0, 0, 640, 480};
constexpr int kKind[7] = {0, 0, 1, 2, 3, 3, 4};  // congruent pieces share a kind

std::vector<std::string> BundledFiles() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures"))
        if (e.path().extension() == ".QUI") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Each corner of a lies within tol of a corner of b and the other way round.
bool SameCorners(const POINT* a, const POINT* b, int tol) {
    auto covered = [tol](const POINT* p, const POINT* q) {
        for (int k = 0; k < 4; k++) {
            bool found = false;
            for (int m = 0; m < 4; m++) found = found || (std::abs(p[k].x - q[m].x) <= tol && std::abs(p[k].y - q[m].y) <= tol);
            if (!found) return false;
        }
        return true;
    };
    return covered(a, b) && covered(b, a);
}

// The place of piece `slot` of the picture in play, moved by (dx, dy).
void PlaceOf(int slot, int dx, int dy, POINT out[6]) {
    for (int k = 0; k < 6; k++) out[k] = Offset(ptSelect[slot][k], dx, dy);
}

// The building area's frame of the solution: at Expert the left half, a few pixels off the
// Save Mode relation where the figure leaves room (so the hint must follow the pieces).
POINT BuildShift(bool off) {
    if (nLevel != 3) return POINT{0, 0};
    if (!off) return POINT{-313, 0};
    int xmin = 9999, xmax = -9999, ymin = 9999, ymax = -9999;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) {
            xmin = std::min<int>(xmin, ptSelect[i][k].x - 313);
            xmax = std::max<int>(xmax, ptSelect[i][k].x - 313);
            ymin = std::min<int>(ymin, ptSelect[i][k].y);
            ymax = std::max<int>(ymax, ptSelect[i][k].y);
        }
    const int dx = (xmin - 6 >= rectLeft.left + 2) ? -6 : (xmax + 6 <= rectLeft.right - 2) ? 6 : 0;
    const int dy = (ymax + 5 <= rectLeft.bottom - 3) ? 5 : (ymin - 5 >= rectLeft.top + 2) ? -5 : 0;
    return POINT{int16_t(-313 + dx), int16_t(dy)};
}

// Lays pieces into places (a fixture: the state, then a repaint).
void LayPieces(HeadlessGame& game, const std::vector<std::pair<int, int>>& pieceAtSlot, POINT d) {
    for (auto [piece, slot] : pieceAtSlot) {
        PlaceOf(slot, d.x, d.y, SHAPE[piece].ptcurr);
        SHAPE[piece].nShapeOnBoard = 1;
        nAnyShapeOnBoard = 1;
    }
    InvalidateRect(game.Main(), nullptr, TRUE);
    UpdateWindow(game.Main());
}

POINT Centroid(int k) {
    const POINT* p = SHAPE[k].ptcurr;
    const bool triangle = p[3].x == p[0].x && p[3].y == p[0].y;
    const int n = triangle ? 3 : 4;
    int x = 0, y = 0;
    for (int i = 0; i < n; i++) {
        x += p[i].x;
        y += p[i].y;
    }
    return POINT{int16_t(x / n), int16_t(y / n)};
}

// The script grows as the game runs: each step appends the next, so that a step can
// depend on where the last left the pieces.
using Then = std::function<void()>;

// Plays piece k onto `target` as a player would: from the bar into the middle of the
// play area, turned there with left clicks (flipped first if it must be), then dragged
// onto the place. `then` runs when it is down.
void PlayPieceOnto(HeadlessBackend& s, int k, const POINT* target, Then then) {
    auto goal = std::make_shared<std::vector<POINT>>(target, target + 6);
    const POINT middle = nLevel == 3 ? POINT{156, 265} : POINT{314, 265};
    if (SHAPE[k].nShapeOnBoard != 1) {
        PickFromBar(s, k);
        const POINT from = HomeInterior(k);
        s.LeftDrag(from.x, from.y, from.x + middle.x - SHAPE[k].ptorg[5].x, from.y + middle.y - SHAPE[k].ptorg[5].y);
    }
    s.Do([&s, k, goal, then] {
        // Which flip and how many turns make it look like its place: tried on the piece's
        // points, which are then put back.
        POINT saved[6];
        std::copy(SHAPE[k].ptcurr, SHAPE[k].ptcurr + 6, saved);
        int nTurns = -1;
        bool bFlip = false;
        for (int flip = 0; flip < (k == 6 ? 2 : 1) && nTurns < 0; flip++) {
            std::copy(saved, saved + 6, SHAPE[k].ptcurr);
            if (flip)
                for (int i = 0; i < 5; i++) SHAPE[k].ptcurr[i].x = int16_t(2 * SHAPE[k].ptcurr[5].x - SHAPE[k].ptcurr[i].x);
            for (int n = 0; n < 16 && nTurns < 0; n++) {
                POINT there[6];
                for (int i = 0; i < 6; i++)
                    there[i] = Offset((*goal)[i], SHAPE[k].ptcurr[5].x - (*goal)[5].x, SHAPE[k].ptcurr[5].y - (*goal)[5].y);
                if (SameCorners(SHAPE[k].ptcurr, there, 1)) {
                    nTurns = n;
                    bFlip = flip == 1;
                } else {
                    RotateShapePoints(k, 1);
                }
            }
        }
        std::copy(saved, saved + 6, SHAPE[k].ptcurr);
        ASSERT_GE(nTurns, 0) << "no turn of piece " << k << " looks like the place shown";
        if (bFlip) s.MenuCommand(IDM_FLIP);
        auto turn = std::make_shared<std::function<void(int)>>();
        *turn = [&s, k, goal, then, turn](int left) {
            if (left > 0) {
                const POINT c = Centroid(k);
                s.LeftClick(c.x, c.y);
                s.Do([turn, left] { (*turn)(left - 1); });
                return;
            }
            const POINT c = Centroid(k);
            s.LeftDrag(c.x, c.y, c.x + (*goal)[5].x - SHAPE[k].ptcurr[5].x, c.y + (*goal)[5].y - SHAPE[k].ptcurr[5].y);
            s.Do(then);
        };
        s.Do([turn, nTurns] { (*turn)(nTurns); });
    });
}

// Opens the first figure of a picture file at a level.
void OpenFigure(HeadlessGame& game, HeadlessBackend& s, const std::string& file, UINT level) {
    game.DismissAbout();
    if (level != 92) s.MenuCommand(level);
    s.ChooseFile(file);
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
}

void RunToEnd(HeadlessGame& game) {
    game.Run();
    EXPECT_EQ(game.Script().PendingSteps(), 0u) << "the whole script was played";
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

// ---- After 0, 3 and 6 pieces in place ------------------------------------------------------

struct ProgressCase {
    const char* levelName;
    UINT level;
    int nPlaced;
    std::string file;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.levelName << c.nPlaced << " " << c.file; }

// Pieces already in place, as (piece, place): congruent pieces swapped in some of them.
std::vector<std::pair<int, int>> PlacedFor(int n) {
    if (n == 3) return {{1, 0}, {3, 3}, {5, 4}};
    if (n == 6) return {{1, 0}, {2, 2}, {3, 3}, {4, 5}, {5, 4}, {6, 6}};
    return {};
}

class HintAfterPieces : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(HintAfterPieces, PointsAtAPlaceThatTheHintedPieceFills) {
    const ProgressCase& c = GetParam();
    HeadlessGame game;
    auto& s = game.Script();
    const auto placed = PlacedFor(c.nPlaced);
    POINT d{};
    HintPlace hint;
    OpenFigure(game, s, c.file, c.level);
    s.Do([&] {
        ASSERT_EQ(nPicOnBoard, 1);
        d = BuildShift(c.nPlaced > 0);
        LayPieces(game, placed, d);
        EXPECT_EQ(PictureSolved(), 0);
    });
    s.Key('H');
    s.Do([&] {
        ASSERT_TRUE(ShownHint(&hint)) << "a hint is shown";
        bool bFree = true, bPlaced = false;
        for (auto [piece, slot] : placed) {
            bPlaced = bPlaced || piece == hint.nPiece;
            POINT taken[6];
            PlaceOf(slot, d.x, d.y, taken);
            bFree = bFree && !SameCorners(hint.pt, taken, 2);
        }
        EXPECT_FALSE(bPlaced) << "piece " << hint.nPiece << " is in place already";
        EXPECT_TRUE(bFree) << "the place shown is taken";
        bool bOfSolution = false;
        for (int slot = 0; slot < 7; slot++) {
            POINT place[6];
            PlaceOf(slot, d.x, d.y, place);
            bOfSolution = bOfSolution || (kKind[slot] == kKind[hint.nPiece] && SameCorners(hint.pt, place, 0));
        }
        EXPECT_TRUE(bOfSolution) << "the outline is a place of the piece's kind in the building area";
        // The ring is drawn along the outline in dashes of black and white, which no piece
        // has: along the middle of a side there is nothing else, and there are both.
        const POINT a = hint.pt[0], b = hint.pt[1];
        int nBlack = 0, nWhite = 0, nOther = 0;
        for (int t = 25; t <= 75; t++) {
            const COLORREF px = game.Pixel(a.x + (b.x - a.x) * t / 100, a.y + (b.y - a.y) * t / 100);
            nBlack += px == kBlack;
            nWhite += px == kWhite;
            nOther += px != kBlack && px != kWhite;
        }
        EXPECT_GT(nBlack, 0);
        EXPECT_GT(nWhite, 0);
        EXPECT_EQ(nOther, 0) << "of piece " << hint.nPiece << "'s colour " << ShownColour(hint.nPiece);

        PlayPieceOnto(s, hint.nPiece, hint.pt, [&] {
            EXPECT_EQ(SHAPE[hint.nPiece].nShapeOnBoard, 1);
            EXPECT_TRUE(SameCorners(SHAPE[hint.nPiece].ptcurr, hint.pt, 2))
                << "dropped on the outline: " << PointsText(SHAPE[hint.nPiece].ptcurr) << " vs " << PointsText(hint.pt);
            for (auto [piece, slot] : placed) {
                POINT place[6];
                PlaceOf(slot, d.x, d.y, place);
                EXPECT_TRUE(SameCorners(SHAPE[piece].ptcurr, place, 0)) << "piece " << piece << " stays in place";
            }
            if (c.nPlaced == 6) {
                EXPECT_EQ(PictureSolved(), 1) << "the seventh piece completes the figure";
            }
            s.MenuCommand(IDM_EXIT);
        });
    });
    RunToEnd(game);
}

std::vector<ProgressCase> ProgressCases() {
    std::vector<ProgressCase> cases;
    const struct {
        const char* name;
        UINT id;
    } levels[] = {{"Beginner", 91}, {"Novice", 93}, {"Expert", 92}};
    for (const auto& level : levels)
        for (int n : {0, 3, 6})
            for (const std::string& f : BundledFiles()) cases.push_back({level.name, level.id, n, f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HintAfterPieces, ::testing::ValuesIn(ProgressCases()),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) {
                             std::string name = std::string(info.param.levelName) + "After" +
                                                std::to_string(info.param.nPlaced) + "In" +
                                                std::filesystem::path(info.param.file).stem().string();
                             return name;
                         });

// ---- Which piece ------------------------------------------------------------------------------

struct WrongCase {
    const char* name;
    int nPiece;  // laid in its place, then moved or turned
    int dx, dy;
    int nTurns;
};

void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name; }

class HintWithAllOnTheBoard : public ::testing::TestWithParam<WrongCase> {};

// With every piece on the board and one of them out of place, the hint names that one
// and shows its place.
TEST_P(HintWithAllOnTheBoard, NamesThePieceOutOfPlace) {
    const WrongCase& c = GetParam();
    HeadlessGame game;
    auto& s = game.Script();
    OpenFigure(game, s, BundledFiles().front(), 92);
    POINT d{};
    s.Do([&] {
        d = BuildShift(true);
        LayPieces(game, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, d);
        OffsetShapePoints(c.nPiece, c.dx, c.dy);
        for (int n = 0; n < c.nTurns; n++) RotateShapePoints(c.nPiece, 0);
        InvalidateRect(game.Main(), nullptr, TRUE);
        UpdateWindow(game.Main());
    });
    s.MenuCommand(IDM_HINT);
    s.Do([&] {
        HintPlace hint;
        ASSERT_TRUE(ShownHint(&hint));
        EXPECT_EQ(hint.nPiece, c.nPiece);
        POINT place[6];
        PlaceOf(c.nPiece, d.x, d.y, place);
        EXPECT_TRUE(SameCorners(hint.pt, place, 0) ||
                    (kKind[c.nPiece] != kKind[c.nPiece ^ 1] ? false : [&] {
                        PlaceOf(c.nPiece ^ 1, d.x, d.y, place);
                        return SameCorners(hint.pt, place, 0);
                    }()));
    });
    s.MenuCommand(IDM_EXIT);
    RunToEnd(game);
}

const WrongCase kWrong[] = {
    {"SquareMovedAside", 3, 40, 0, 0},
    {"ParallelogramMovedDown", 6, 0, 30, 0},
    {"MediumTriangleTurned", 2, 0, 0, 1},
    {"SmallTriangleMovedFar", 5, -20, 60, 0},
};

INSTANTIATE_TEST_SUITE_P(OnePieceWrong, HintWithAllOnTheBoard, ::testing::ValuesIn(kWrong),
                         [](const ::testing::TestParamInfo<WrongCase>& info) { return std::string(info.param.name); });

// ---- What the hint leaves and says -------------------------------------------------------------

TEST(Hint, EveryPieceInPlaceIsSaidSo) {
    HeadlessGame game;
    auto& s = game.Script();
    OpenFigure(game, s, BundledFiles().front(), 93);
    s.Do([&] {
        LayPieces(game, {{0, 1}, {1, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, BuildShift(false));
        EXPECT_EQ(PictureSolved(), 1);
    });
    s.AnswerMessageBox(IDOK);
    s.MenuCommand(IDM_HINT);
    s.Do([&] {
        EXPECT_FALSE(ShownHint(nullptr));
        ASSERT_FALSE(game.Record().MessageBoxes().empty());
        EXPECT_EQ(game.Record().MessageBoxes().back().text, "Every piece is already in place.");
        EXPECT_EQ(game.Record().MessageBoxes().back().caption, "QUILTORAs");
    });
    s.MenuCommand(IDM_EXIT);
    RunToEnd(game);
}

// The outline goes at the next command, or once its piece moves, leaving what a full
// repaint draws; a press that leaves its piece where it was leaves it up, and a repaint then
// draws it too.
struct GoneCase {
    const char* name;
    UINT level;
    // Plays the next input, then calls then (which adds the steps that follow).
    using Next = std::function<void(HeadlessBackend&, const std::function<void()>& then)>;
    Next next;
    bool bGoes;
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class HintGoes : public ::testing::TestWithParam<GoneCase> {};

TEST_P(HintGoes, AtTheNextCommandOrWhenItsPieceMoves) {
    const GoneCase& c = GetParam();
    HeadlessGame game;
    auto& s = game.Script();
    OpenFigure(game, s, BundledFiles().front(), c.level);
    s.Do([&] { LayPieces(game, PlacedFor(3), BuildShift(true)); });
    std::vector<COLORREF> before;
    s.Do([&] {
        for (int y = rectLarge.top; y < rectLarge.bottom; y++)
            for (int x = rectLarge.left; x < rectLarge.right; x++) before.push_back(game.Pixel(x, y));
    });
    s.Key('H');
    s.Do([&] {
        ASSERT_TRUE(ShownHint(nullptr));
        int nChanged = 0;
        size_t i = 0;
        for (int y = rectLarge.top; y < rectLarge.bottom; y++)
            for (int x = rectLarge.left; x < rectLarge.right; x++) nChanged += game.Pixel(x, y) != before[i++];
        EXPECT_GT(nChanged, 0) << "the outline is on the screen";
    });
    c.next(s, [&] {
        s.Do([&] {
            EXPECT_EQ(ShownHint(nullptr), !c.bGoes);
            // The board: a piece picked from the bar waits in the staging box, which a paint empties.
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
        s.MenuCommand(IDM_EXIT);
    });
    RunToEnd(game);
}

// The hinted piece from the bar onto the right of the board, clear of the others.
void MoveTheHintedPiece(HeadlessBackend& s, const std::function<void()>& then) {
    s.Do([&s, then] {
        HintPlace hint;
        ASSERT_TRUE(ShownHint(&hint));
        const int k = hint.nPiece;
        ASSERT_NE(SHAPE[k].nShapeOnBoard, 1);
        PickFromBar(s, k);
        const POINT from = HomeInterior(k);
        s.LeftDrag(from.x, from.y, from.x + 540 - SHAPE[k].ptorg[5].x, from.y + 300 - SHAPE[k].ptorg[5].y);
        then();
    });
}

// An input of a single step, and what follows it.
GoneCase::Next OneStep(std::function<void(HeadlessBackend&)> input) {
    return [input](HeadlessBackend& s, const std::function<void()>& then) {
        input(s);
        then();
    };
}

const GoneCase kGone[] = {
    {"StaysAtAPressOnTheBoardAtExpert", 92, OneStep([](HeadlessBackend& s) { s.LeftClick(300, 420); }), false},
    {"StaysAtAPressOnTheBoardAtBeginner", 91, OneStep([](HeadlessBackend& s) { s.LeftClick(600, 420); }), false},
    {"StaysAtARightPressAtNovice", 93,
     OneStep([](HeadlessBackend& s) {
         s.RightPress(600, 420);
         s.RightRelease(600, 420);
     }),
     false},
    {"StaysAtAPressOnTheBarForAnotherPiece", 92, OneStep([](HeadlessBackend& s) { PickFromBar(s, 2); }), false},
    {"GoesWhenItsPieceIsDraggedOn", 91, MoveTheHintedPiece, true},
    {"GoesAtACommand", 92, OneStep([](HeadlessBackend& s) { s.MenuCommand(IDM_SNAP); }), true},
};

INSTANTIATE_TEST_SUITE_P(Next, HintGoes, ::testing::ValuesIn(kGone),
                         [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

// A place on the edge of the play area: the ring and its removal keep off the board's frame.
TEST(Hint, ARingOnTheEdgeOfThePlayAreaLeavesTheFrameWhole) {
    HeadlessGame game;
    auto& s = game.Script();
    OpenFigure(game, s, BundledFiles().front(), 92);
    s.Do([&] {
        int xmin = 9999, ymax = -9999, nLowest = 0;
        for (int i = 0; i < 7; i++)
            for (int k = 0; k < 4; k++) {
                xmin = std::min<int>(xmin, ptSelect[i][k].x);
                if (ptSelect[i][k].y > ymax) {
                    ymax = ptSelect[i][k].y;
                    nLowest = i;
                }
            }
        // The figure in the bottom left corner of the left half, all but its lowest piece.
        const POINT d{int16_t(rectLeft.left + 2 - xmin), int16_t(rectLeft.bottom - 3 - ymax)};
        std::vector<std::pair<int, int>> placed;
        for (int i = 0; i < 7; i++)
            if (i != nLowest) placed.push_back({i, i});
        LayPieces(game, placed, d);
    });
    s.Key('H');
    s.Do([&] {
        HintPlace hint;
        ASSERT_TRUE(ShownHint(&hint));
        int ymax = -9999;
        for (int k = 0; k < 4; k++) ymax = std::max<int>(ymax, hint.pt[k].y);
        EXPECT_EQ(ymax, rectLeft.bottom - 3) << "the place shown is on the edge";
        for (int x = rectLarge.left; x < rectLarge.right; x++)
            ASSERT_EQ(game.Pixel(x, rectLarge.bottom - 1), kBlack) << "the board's bottom line at " << x;
    });
    s.LeftClick(300, 110);
    s.Do([&] { EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0); });
    s.MenuCommand(IDM_EXIT);
    RunToEnd(game);
}

TEST(Hint, EachHintCountsWithTheFiguresProgress) {
    HeadlessGame game;
    auto& s = game.Script();
    OpenFigure(game, s, BundledFiles().front(), 92);
    uint64_t key = 0;
    s.Do([&] {
        key = ProgressKey(ptPics[nSelectIndex]);
        EXPECT_EQ(ProgressOf(key).nHints, 0);
    });
    for (int n = 1; n <= 3; n++) {
        s.MenuCommand(IDM_HINT);
        s.Do([&, n] { EXPECT_EQ(ProgressOf(key).nHints, n); });
    }
    s.MenuCommand(IDM_EXIT);
    RunToEnd(game);
}

// A figure finished after a hint is solved with hints; without one, without hints.
class HintedSolve : public ::testing::TestWithParam<bool> {};

TEST_P(HintedSolve, CountsWithTheFiguresProgress) {
    const bool bHint = GetParam();
    HeadlessGame game;
    auto& s = game.Script();
    OpenFigure(game, s, BundledFiles().front(), 93);
    POINT place[6];
    s.Do([&] {
        LayPieces(game, PlacedFor(6), BuildShift(true));
        PlaceOf(1, 0, 0, place);  // the one place left: the second large triangle's
    });
    if (bHint) s.Key('H');
    s.Do([&] {
        if (bHint) {
            HintPlace hint;
            ASSERT_TRUE(ShownHint(&hint));
            EXPECT_EQ(hint.nPiece, 0);
            EXPECT_TRUE(SameCorners(hint.pt, place, 0));
        }
        PlayPieceOnto(s, 0, place, [&] {
            ASSERT_EQ(PictureSolved(), 1);
            const FigureProgress p = ProgressOf(ProgressKey(ptPics[nSelectIndex]));
            EXPECT_EQ(p.nSolved, 1);
            EXPECT_EQ(p.nHints, bHint ? 1 : 0);
            EXPECT_EQ(p.nClean, bHint ? 0 : 1);
            EXPECT_EQ(HintProgressText(p), bHint ? "Solved with hints" : "Solved without hints");
            s.MenuCommand(10);
        });
    });
    RunToEnd(game);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, HintedSolve, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AfterAHint" : "WithoutAHint");
                         });

// The hints given show in the Select Picture dialog, with the figure's progress.
TEST(Hint, TheSelectPictureDialogShowsTheHintsGiven) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("one.qui", PictureFileBytes(1));
    game.DismissAbout();
    s.ChooseFile(path);
    s.MenuCommand(85);
    s.PressInDialog("SELPIC", IDOK);
    s.Key('H');
    s.Key('H');
    s.MenuCommand(40);
    std::string shown;
    s.Do([&] {
        char text[64] = {};
        GetDlgItemText(platform::ActiveDialog(), 107, text, sizeof text);
        shown = text;
    });
    s.PressInDialog("SELPIC", IDCANCEL);
    s.MenuCommand(10);
    RunToEnd(game);
    EXPECT_EQ(shown, "Not solved yet, 2 hints");
}

TEST(Hint, IsGreyedWithoutAPictureInPlay) {
    HeadlessGame game;
    auto& s = game.Script();
    game.DismissAbout();
    s.Do([&] { EXPECT_TRUE(game.Grayed(IDM_HINT)); });
    s.ChooseFile(BundledFiles().front());
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
    s.Do([&] { EXPECT_FALSE(game.Grayed(IDM_HINT)); });
    s.MenuCommand(IDM_SAVE_MODE);  // Save Mode: no picture in play
    s.Do([&] { EXPECT_TRUE(game.Grayed(IDM_HINT)); });
    s.MenuCommand(IDM_HINT);
    s.Do([&] { EXPECT_FALSE(ShownHint(nullptr)); });
    s.MenuCommand(IDM_EXIT);
    RunToEnd(game);
}

}  // namespace
