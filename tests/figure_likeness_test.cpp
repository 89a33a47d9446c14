// Telling figures apart by their silhouettes: a figure matches itself turned by quarter
// turns, mirrored and moved a little, and differs from a figure with one piece moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_GT(f, figures::kLikeLimit);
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
        Change{"SquareMoved", With(2, {{0, -44}, {44, -44}, {44, 0}, {0, 0}})},
        // The triangle turned on its corner.
        Change{"TriangleTurned", With(3, {{0, 0}, {44, 0}, {44, -44}})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
