// The solved check against every figure of the bundled library: the stored solution laid
// on the board, changed in the ways a player's board differs from it. Changes that keep the
// silhouette (another place, congruent pieces swapped, a seam a pixel off, a symmetric piece
// turned to an equivalent position) are solved; a piece 4 pixels away, turned a step wrong,
// missing or far away, and the mirror image of an asymmetric figure are not. A small
// fixture of figures with one tall piece standing out of a low row checks the same for a
// move that the best shift can split between that piece and the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "QUILTORA.h"
#include "game/solved_check.h"
#include "tools/figures/figure_grade.h"
#include "tools/figures/figure_source.h"

namespace fs = std::filesystem;

namespace {

struct Figure {
    std::string where;  // "ANIMALS.QUI 3"
    std::string name;   // from the figure sources, when known
    POINT pts[7][6];
};

fs::path PictureDir() { return fs::path(QUILTORA_SOURCE_DATA_DIR) / "pictures"; }

// The names the sources give, by picture file and position (the generator stores each
// file's figures from easiest to hardest).
std::map<std::string, std::vector<std::string>> SourceNames() {
    std::map<std::string, std::vector<std::string>> names;
    for (const auto& e : fs::directory_iterator(PictureDir() / "src")) {
        if (e.path().extension() != ".txt") continue;
        figures::Source src = figures::ReadFigureSource(e.path().string());
        auto& v = names[figures::PictureFileFor(e.path().filename().string())];
        for (const auto& f : figures::EasiestFirst(src.figures)) v.push_back(f.name);
    }
    return names;
}

// Every figure of every bundled picture file, found by looking, not by a fixed list.
const std::vector<Figure>& BundledFigures() {
    static std::vector<Figure> all = [] {
        std::vector<Figure> v;
        auto names = SourceNames();
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(PictureDir()))
            if (e.path().extension() == ".QUI") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            if (!SetPictureFileName(f.c_str())) continue;
            int n = LoadPics();
            const std::string file = f.filename().string();
            for (int i = 0; i < n; i++) {
                Figure fig;
                fig.where = file + " " + std::to_string(i + 1);
                if (i < (int)names[file].size()) fig.name = names[file][i];
                std::copy(&ptPics[i][0][0], &ptPics[i][0][0] + 42, &fig.pts[0][0]);
                v.push_back(fig);
            }
        }
        return v;
    }();
    return all;
}

// Lays the figure's solution on the board at Expert, in the left half, as a player would
// have built it, with the picture in play.
void LayOut(const Figure& fig) {
    DefineTangShapes();
    nLevel = 3;
    nMakeMode = 0;
    nPicOnBoard = 1;
    for (int i = 0; i < 7; i++) {
        SHAPE[i].nShapeOnBoard = 1;
        for (int k = 0; k < 6; k++) {
            ptSelect[i][k] = fig.pts[i][k];
            SHAPE[i].ptcurr[k] = POINT{int16_t(fig.pts[i][k].x - 313), fig.pts[i][k].y};
        }
    }
}

void Move(int i, int dx, int dy) { OffsetShapePoints(i, dx, dy); }

void Turn(int i, int nSteps) {
    for (int s = 0; s < (nSteps < 0 ? -nSteps : nSteps); s++) RotateShapePoints(i, nSteps < 0 ? 1 : 0);
}

void SwapPoints(int a, int b) {
    for (int k = 0; k < 6; k++) std::swap(SHAPE[a].ptcurr[k], SHAPE[b].ptcurr[k]);
}

// Every piece mirrored about one vertical line: the figure's mirror image.
void Mirror() {
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k].x = int16_t(400 - SHAPE[i].ptcurr[k].x);
}

std::string Describe() {
    solved::Outline built, target;
    for (int i = 0; i < 7; i++) {
        built.piece[i] = SHAPE[i].ptcurr;
        target.piece[i] = ptSelect[i];
    }
    solved::Comparison c = solved::CompareSilhouettes(built, target);
    return "mismatch " + std::to_string(c.nMismatch) + ", blocks " + std::to_string(c.nBlocks) +
           " at shift " + std::to_string(c.dx) + "," + std::to_string(c.dy);
}

// One way of changing the laid-out solution; variant v runs from 0 to nVariants - 1.
struct Change {
    const char* name;
    int nVariants;
    std::function<void(int v)> apply;
    int nExpected;  // what PictureSolved must say
};

const POINT kEight[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
const POINT kFour[4] = {{4, 0}, {-4, 0}, {0, 4}, {0, -4}};

const Change kChanges[] = {
    {"AsStored", 1, [](int) {}, 1},
    {"AnywhereOnTheBoard", 4,
     [](int v) {
         const POINT d[4] = {{-150, 0}, {0, -90}, {100, 80}, {150, 1}};
         nLevel = 1;  // the whole board is the play area
         for (int i = 0; i < 7; i++) Move(i, d[v].x + 160, d[v].y);
     },
     1},
    {"CongruentPiecesSwapped", 3,
     [](int v) {
         if (v != 1) SwapPoints(0, 1);
         if (v != 0) SwapPoints(4, 5);
     },
     1},
    {"OnePieceOnePixelOff", 7 * 8, [](int v) { Move(v / 8, kEight[v % 8].x, kEight[v % 8].y); }, 1},
    {"SymmetricPieceTurnedToTheSamePlace", 4,
     [](int v) {
         if (v < 3)
             Turn(3, 4 * (v + 1));  // the square: a quarter, half or three-quarter turn
         else
             Turn(6, 8);  // the parallelogram: a half turn
     },
     1},
    {"OnePieceFourPixelsOff", 7 * 4, [](int v) { Move(v / 4, kFour[v % 4].x, kFour[v % 4].y); }, 0},
    {"OnePieceTurnedAStepWrong", 7 * 2, [](int v) { Turn(v / 2, v % 2 ? 1 : -1); }, 0},
    {"OnePieceMissing", 7, [](int v) { SHAPE[v].nShapeOnBoard = 0; }, 0},
    {"OnePieceFarAway", 7, [](int v) { Move(v, 0, SHAPE[v].ptcurr[5].y > 260 ? -150 : 150); }, 0},
};

class EveryBundledFigure : public ::testing::TestWithParam<Change> {};

TEST_P(EveryBundledFigure, IsSolvedOrNotAsTheChangeSays) {
    const Change& change = GetParam();
    ASSERT_GT(BundledFigures().size(), 20u);
    for (const Figure& fig : BundledFigures()) {
        for (int v = 0; v < change.nVariants; v++) {
            LayOut(fig);
            change.apply(v);
            EXPECT_EQ(PictureSolved(), change.nExpected)
                << fig.where << " (" << fig.name << "), variant " << v << ": " << Describe();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, EveryBundledFigure, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// Figures whose mirror image is another silhouette; found by name in the sources.
TEST(SolvedCheck, MirrorImageOfAnAsymmetricFigureIsNotSolved) {
    const char* const kAsymmetric[] = {"Cat", "Swan", "Kangaroo", "Running man", "Letter L", "Letter Z", "Camel"};
    int nFound = 0;
    for (const Figure& fig : BundledFigures()) {
        if (std::find(std::begin(kAsymmetric), std::end(kAsymmetric), fig.name) == std::end(kAsymmetric)) continue;
        nFound++;
        LayOut(fig);
        Mirror();
        EXPECT_EQ(PictureSolved(), 0) << fig.where << " (" << fig.name << "): " << Describe();
    }
    EXPECT_GE(nFound, 3);
}

// A symmetric figure is its own mirror image: mirrored, it is still solved.
TEST(SolvedCheck, MirrorImageOfASymmetricFigureIsSolved) {
    int nFound = 0;
    for (const Figure& fig : BundledFigures()) {
        if (fig.name != "Square" && fig.name != "Rectangle") continue;
        nFound++;
        LayOut(fig);
        Mirror();
        EXPECT_EQ(PictureSolved(), 1) << fig.where << " (" << fig.name << "): " << Describe();
    }
    EXPECT_GE(nFound, 2);
}

// Another figure's solution is not this figure's.
TEST(SolvedCheck, NextFigureOfTheFileIsNotSolvedByThisOne) {
    const auto& all = BundledFigures();
    for (size_t n = 0; n + 1 < all.size(); n++) {
        LayOut(all[n + 1]);
        for (int i = 0; i < 7; i++)
            for (int k = 0; k < 6; k++) ptSelect[i][k] = all[n].pts[i][k];
        EXPECT_EQ(PictureSolved(), 0) << all[n + 1].where << " built, " << all[n].where << " in play: " << Describe();
    }
}


// Figures with one piece sticking out: the other six pieces in a low row, each turned by a
// multiple of 45 degrees to lie as flat as it can, and the square, a small triangle or the
// parallelogram turned by an odd step of 22.5 degrees to stand as tall as it can on the
// row's right end. Along a row that low, a move of the tall piece is cheapest to meet
// halfway: the best shift moves the rest of the figure by half of it.
struct StickingOut {
    const char* name;
    int nPiece;
};
void PrintTo(const StickingOut& s, std::ostream* os) { *os << s.name; }
const StickingOut kStickingOut[] = {{"Square", 3}, {"SmallTriangle", 4}, {"Parallelogram", 6}};

struct Extent {
    int xmin = 32767, ymin = 32767, xmax = -32768, ymax = -32768;
};
Extent ExtentOf(int i) {
    Extent e;
    for (int k = 0; k < 4; k++) {
        e.xmin = std::min(e.xmin, int(SHAPE[i].ptcurr[k].x));
        e.xmax = std::max(e.xmax, int(SHAPE[i].ptcurr[k].x));
        e.ymin = std::min(e.ymin, int(SHAPE[i].ptcurr[k].y));
        e.ymax = std::max(e.ymax, int(SHAPE[i].ptcurr[k].y));
    }
    return e;
}

// Turns piece i by the steps of nFirst, nFirst + 2, ... that make it lowest (bTall false)
// or tallest.
void TurnFlatOrTall(int i, int nFirst, bool bTall) {
    POINT start[6];
    std::copy(SHAPE[i].ptcurr, SHAPE[i].ptcurr + 6, start);
    int nBest = nFirst, hBest = bTall ? -1 : 32767;
    for (int r = nFirst; r < 16; r += 2) {
        std::copy(start, start + 6, SHAPE[i].ptcurr);
        Turn(i, r);
        const Extent e = ExtentOf(i);
        const int h = e.ymax - e.ymin;
        if (bTall ? h > hBest : h < hBest) {
            hBest = h;
            nBest = r;
        }
    }
    std::copy(start, start + 6, SHAPE[i].ptcurr);
    Turn(i, nBest);
}

// Lays out that figure, board and picture in play alike.
void LayOutStickingOut(const StickingOut& s) {
    DefineTangShapes();
    nLevel = 3;
    nMakeMode = 0;
    nPicOnBoard = 1;
    int x = 20;  // where the next piece of the row starts, overlapping the last by 2 px
    const int yBase = 300;
    for (int j = 0; j < 7; j++) {
        SHAPE[j].nShapeOnBoard = 1;
        if (j == s.nPiece) continue;
        TurnFlatOrTall(j, 0, false);
        const Extent e = ExtentOf(j);
        Move(j, x - e.xmin, yBase - e.ymax);
        x += e.xmax - e.xmin - 2;
    }
    TurnFlatOrTall(s.nPiece, 1, true);
    int yTop = 32767;  // the row's top at its right end
    for (int j = 0; j < 7; j++)
        if (j != s.nPiece) {
            const Extent e = ExtentOf(j);
            if (e.xmax >= x - 10) yTop = std::min(yTop, e.ymin);
        }
    const Extent e = ExtentOf(s.nPiece);
    Move(s.nPiece, x - 20 - (e.xmin + e.xmax) / 2, yTop + 4 - e.ymax);
    for (int j = 0; j < 7; j++)
        for (int k = 0; k < 6; k++) ptSelect[j][k] = POINT{int16_t(SHAPE[j].ptcurr[k].x + 313), SHAPE[j].ptcurr[k].y};
}

struct PieceMove {
    const char* name;
    int dx, dy;
    int nExpected;
};
void PrintTo(const PieceMove& m, std::ostream* os) { *os << m.name; }
const PieceMove kPieceMoves[] = {
    {"Exact", 0, 0, 1},          {"OnePixelRight", 1, 0, 1},     {"OnePixelUp", 0, -1, 1},
    {"OnePixelDiagonally", 1, 1, 1}, {"FourPixelsLeft", -4, 0, 0}, {"FourPixelsRight", 4, 0, 0},
    {"FourPixelsUp", 0, -4, 0},  {"FourPixelsDown", 0, 4, 0},    {"FourPixelsDiagonally", 4, -4, 0},
    {"FourPixelsOtherDiagonal", -4, 4, 0}, {"ThreeEachWay", 3, 3, 0},
};

class PieceSticksOut : public ::testing::TestWithParam<std::tuple<StickingOut, PieceMove>> {};

TEST_P(PieceSticksOut, IsSolvedOrNotAsTheMoveSays) {
    const auto& [fig, move] = GetParam();
    LayOutStickingOut(fig);
    Move(fig.nPiece, move.dx, move.dy);
    EXPECT_EQ(PictureSolved(), move.nExpected) << Describe();
    // The rest of the figure moved instead of that piece, by the same amount, is no better.
    LayOutStickingOut(fig);
    for (int j = 0; j < 7; j++)
        if (j != fig.nPiece) Move(j, move.dx, move.dy);
    EXPECT_EQ(PictureSolved(), move.nExpected) << "the rest moved: " << Describe();
}

INSTANTIATE_TEST_SUITE_P(Figures, PieceSticksOut,
                         ::testing::Combine(::testing::ValuesIn(kStickingOut), ::testing::ValuesIn(kPieceMoves)),
                         [](const ::testing::TestParamInfo<std::tuple<StickingOut, PieceMove>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
