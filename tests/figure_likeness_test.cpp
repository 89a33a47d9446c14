// When two figures are the same figure: a figure matches itself turned by 45 degrees,
// mirrored, moved, and with one piece moved; it differs from a figure of another outline;
// the library refuses such a pair unless it is a declared paradox pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cmath>

#include "tests/support/case_name.h"
#include "tools/figures/figure_likeness.h"

namespace {

using Poly = std::vector<figures::PolyPt>;
using Pieces = std::vector<Poly>;

// An L of three squares of 44 with a triangle on top: no symmetry of its own.
Pieces Base() {
    return {{{0, 0}, {44, 0}, {44, 44}, {0, 44}},
            {{0, 44}, {44, 44}, {44, 88}, {0, 88}},
            {{44, 44}, {88, 44}, {88, 88}, {44, 88}},
            {{0, 0}, {44, 0}, {0, -44}}};
}

struct Move {
    const char* name;
    figures::PolyPt (*f)(figures::PolyPt);
};

class SameSilhouette : public ::testing::TestWithParam<Move> {};

TEST_P(SameSilhouette, IsFoundAlike) {
    Pieces moved;
    for (const Poly& p : Base()) {
        Poly q;
        for (auto pt : p) q.push_back(GetParam().f(pt));
        moved.push_back(q);
    }
    double f = figures::Difference(figures::SilhouetteOfPieces(Base()), figures::SilhouetteOfPieces(moved));
    EXPECT_LT(f, 0.02);
    auto pairs = figures::FindLikePairs({figures::SilhouetteOfPieces(Base()), figures::SilhouetteOfPieces(moved)});
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].a, 0u);
    EXPECT_EQ(pairs[0].b, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SameSilhouette,
    ::testing::Values(Move{"Moved", [](figures::PolyPt p) { return figures::PolyPt{p.x + 101, p.y - 37}; }},
                      Move{"QuarterTurn", [](figures::PolyPt p) { return figures::PolyPt{-p.y, p.x}; }},
                      Move{"HalfTurn", [](figures::PolyPt p) { return figures::PolyPt{-p.x, -p.y}; }},
                      Move{"ThreeQuarters", [](figures::PolyPt p) { return figures::PolyPt{p.y, -p.x}; }},
                      Move{"Mirrored", [](figures::PolyPt p) { return figures::PolyPt{-p.x, p.y}; }},
                      Move{"UpsideDown", [](figures::PolyPt p) { return figures::PolyPt{p.x, -p.y}; }},
                      Move{"MirroredAndTurned", [](figures::PolyPt p) { return figures::PolyPt{p.y, p.x}; }},
                      Move{"APixelOff", [](figures::PolyPt p) { return figures::PolyPt{p.x + 1.4, p.y + 0.6}; }}),
    [](const auto& info) { return std::string(info.param.name); });

struct Change {
    const char* name;
    Pieces pieces;
};

class OtherSilhouette : public ::testing::TestWithParam<Change> {};

TEST_P(OtherSilhouette, IsTold) {
    double f = figures::Difference(figures::SilhouetteOfPieces(Base()), figures::SilhouetteOfPieces(GetParam().pieces));
    EXPECT_GT(f, 0.08);
    EXPECT_LT(figures::SharedShare(figures::SilhouetteOfPieces(Base()), figures::SilhouetteOfPieces(GetParam().pieces)),
              figures::kSameShare);
    EXPECT_TRUE(
        figures::FindLikePairs({figures::SilhouetteOfPieces(Base()), figures::SilhouetteOfPieces(GetParam().pieces)})
            .empty());
}

Pieces With(int i, Poly p) {
    Pieces v = Base();
    v[i] = p;
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OtherSilhouette,
    ::testing::Values(
        // The triangle moved from the top into the bend of the L.
        Change{"TriangleMoved", With(3, {{44, 0}, {88, 44}, {44, 44}})},
        // The foot's square stood on top instead: an I, not an L.
        Change{"SquareMoved", With(2, {{0, -44}, {44, -44}, {44, 0}, {0, 0}})}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Figures of the seven pieces, as the generator builds them. ---------------------------

// A hook of eight cells, with no symmetry of its own, laid by the drawing's search.
const char* const kHook = "figure Hook\ngrid\n|#...\n|####\n|###.\nend\n";
// Another outline: a step.
const char* const kStep = "figure Step\ngrid\n|##..\n|####\n|..##\nend\n";

Pieces Built(const char* source) {
    auto src = figures::ParseFigureSource(source, "t.txt");
    EXPECT_TRUE(src.errors.empty());
    EXPECT_EQ(src.figures.size(), 1u);
    EXPECT_TRUE(figures::BuildFigure(src.figures.at(0)).empty());
    Pieces v;
    for (int i = 0; i < 7; i++) v.push_back(figures::PiecePolygon(i));
    return v;
}

// The pieces turned by k times 45 degrees about (200, 300), mirrored first if asked, and
// rounded to whole pixels as the game rounds turned pieces.
Pieces Turned(const Pieces& pieces, int k, bool bMirror) {
    Pieces v;
    const double a = k * M_PI / 4;
    for (const Poly& p : pieces) {
        Poly q;
        for (auto pt : p) {
            double x = pt.x - 200, y = pt.y - 300;
            if (bMirror) x = -x;
            q.push_back({std::round(200 + x * std::cos(a) - y * std::sin(a)), std::round(300 + x * std::sin(a) + y * std::cos(a))});
        }
        v.push_back(q);
    }
    return v;
}

struct Position {
    const char* name;
    int nTurns;  // of 45 degrees
    bool bMirror;
};

class TurnedFigure : public ::testing::TestWithParam<Position> {};

// The turns by 45 degrees draw the turned polygons, so the silhouette keeps its area and
// every piece its place.
TEST_P(TurnedFigure, IsTheSameFigure) {
    Pieces hook = Built(kHook);
    auto a = figures::SilhouetteOfPieces(hook);
    auto b = figures::SilhouetteOfPieces(Turned(hook, GetParam().nTurns, GetParam().bMirror));
    EXPECT_NEAR(b.nArea, a.nArea, a.nArea * 0.02);
    auto like = figures::Compare(a, b);
    EXPECT_GE(like.fShared, 0.98);
    EXPECT_EQ(like.nSamePieces, 7);
    EXPECT_TRUE(like.bSame);
}

INSTANTIATE_TEST_SUITE_P(Positions, TurnedFigure,
                         ::testing::Values(Position{"Eighth", 1, false}, Position{"EighthMirrored", 1, true},
                                           Position{"ThreeEighthsMirrored", 3, true}, Position{"HalfMirrored", 4, true},
                                           Position{"SevenEighths", 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hook with its piece i moved by (dx, dy): six pieces stay in place, so it is the
// same figure even when the moved piece changes much of the outline.
struct PieceMove {
    const char* name;
    int nPiece;
    double dx, dy;
};

class OnePieceMoved : public ::testing::TestWithParam<PieceMove> {};

TEST_P(OnePieceMoved, IsTheSameFigure) {
    Pieces hook = Built(kHook);
    Pieces moved = Turned(hook, 2, true);
    for (auto& pt : moved[GetParam().nPiece]) pt.x += GetParam().dx, pt.y += GetParam().dy;
    auto like = figures::Compare(figures::SilhouetteOfPieces(hook), figures::SilhouetteOfPieces(moved));
    EXPECT_EQ(like.nSamePieces, 6);
    EXPECT_TRUE(like.bSame);
}

INSTANTIATE_TEST_SUITE_P(Pieces, OnePieceMoved,
                         ::testing::Values(PieceMove{"SmallTriangle", 4, 0, -88}, PieceMove{"LargeTriangle", 0, 132, 0},
                                           PieceMove{"Square", 3, -44, 44}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DifferentFigures, AreNotTheSameFigure) {
    auto like = figures::Compare(figures::SilhouetteOfPieces(Built(kHook)), figures::SilhouetteOfPieces(Built(kStep)));
    EXPECT_LT(like.fShared, figures::kSameShare);
    EXPECT_LT(like.nSamePieces, figures::kSamePieces);
    EXPECT_FALSE(like.bSame);
}

// ---- The library's check: paradox pairs declared in a source pass, nothing else does. ----

struct LibraryCase {
    const char* name;
    const char* paradoxOfFirst;   // the paradox line of each figure, "" for none
    const char* paradoxOfSecond;
    size_t nProblems;
    const char* problem;  // a part of the first problem's text
};

class LibraryPair : public ::testing::TestWithParam<LibraryCase> {};

// The hook, and the hook mirrored with its square moved, in two files.
TEST_P(LibraryPair, IsRefusedUnlessDeclared) {
    Pieces hook = Built(kHook);
    Pieces other = Turned(hook, 0, true);
    for (auto& pt : other[3]) pt.y += 44;
    std::vector<figures::LibraryFigure> all = {
        {"one.txt", "Hook", GetParam().paradoxOfFirst, figures::SilhouetteOfPieces(hook)},
        {"two.txt", "Hook with its square down", GetParam().paradoxOfSecond, figures::SilhouetteOfPieces(other)},
        {"two.txt", "Step", "", figures::SilhouetteOfPieces(Built(kStep))}};
    auto problems = figures::CheckLibraryLikeness(all);
    ASSERT_EQ(problems.size(), GetParam().nProblems);
    if (!problems.empty()) {
        EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Declarations, LibraryPair,
    ::testing::Values(
        LibraryCase{"Undeclared", "", "", 1, "one.txt \"Hook\" and two.txt \"Hook with its square down\" are the same figure"},
        LibraryCase{"DeclaredByTheFirst", "Hook with its square down", "", 0, ""},
        LibraryCase{"DeclaredByTheSecond", "", "Hook", 0, ""},
        LibraryCase{"DeclaredWithAnother", "Step", "", 1, "are the same figure"},
        LibraryCase{"NamingNoFigure", "Hook with its square up", "", 2, "no figure has that name"},
        LibraryCase{"NamingItself", "Hook", "", 2, "names itself"}),
    [](const auto& info) { return std::string(info.param.name); });

// The convex figures share much of their area and are each a figure of their own; a convex
// figure laid twice is still refused, and so is a figure not declared convex.
TEST(ConvexFigures, AreToldApartByTheirOutlinesButNotFromThemselves) {
    auto rectangle = figures::SilhouetteOfPieces({{{0, 0}, {176, 0}, {176, 88}, {0, 88}}});
    // The same area slanted by 44 pixels: 94 percent of it shared with the rectangle.
    auto slanted = figures::SilhouetteOfPieces({{{44, 0}, {220, 0}, {176, 88}, {0, 88}}});
    auto standing = figures::SilhouetteOfPieces({{{0, 0}, {88, 0}, {88, 176}, {0, 176}}});
    ASSERT_GE(figures::SharedShare(rectangle, slanted), figures::kSameShare);
    struct {
        const char* name;
        const figures::Silhouette& other;
        bool bConvex;
        size_t nProblems;
    } cases[] = {{"slanted", slanted, true, 0}, {"slanted, not convex", slanted, false, 1}, {"standing", standing, true, 1}};
    for (const auto& c : cases) {
        std::vector<figures::LibraryFigure> all = {{"a.txt", "Rectangle", "", rectangle, true},
                                                   {"b.txt", "Other", "", c.other, c.bConvex}};
        EXPECT_EQ(figures::CheckLibraryLikeness(all).size(), c.nProblems) << c.name;
    }
}

}  // namespace
