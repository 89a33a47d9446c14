// Grading figures: a piece's edges inside the silhouette and pieces turned off the 45-degree
// grid make a figure harder; files are ordered from easy to hard.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/figures/figure_grade.h"
#include "tools/figures/figure_source.h"

namespace {

using Poly = std::vector<figures::PolyPt>;

Poly Square(double x, double y) { return {{x, y}, {x + 44, y}, {x + 44, y + 44}, {x, y + 44}}; }

struct Layout {
    const char* name;
    std::vector<Poly> pieces;
    double fInside;  // the share of the edges that two squares side by side hide
};

class InsideEdges : public ::testing::TestWithParam<Layout> {};

TEST_P(InsideEdges, AreTheShareOfEdgesBetweenPieces) {
    auto d = figures::GradePieces(GetParam().pieces, 0);
    EXPECT_NEAR(d.fInside, GetParam().fInside, 0.02);
    EXPECT_EQ(d.nScore, (int)std::lround(100 * d.fInside));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, InsideEdges,
    ::testing::Values(
        // Apart, or touching at a corner: every edge is outline.
        Layout{"Apart", {Square(0, 0), Square(100, 0)}, 0.0},
        Layout{"CornerToCorner", {Square(0, 0), Square(44, 44)}, 0.0},
        // Side by side: one edge of four on each.
        Layout{"SideBySide", {Square(0, 0), Square(44, 0)}, 0.25},
        // Four in a block: two edges of four on each.
        Layout{"Block", {Square(0, 0), Square(44, 0), Square(0, 44), Square(44, 44)}, 0.5},
        // Half an edge shared.
        Layout{"HalfShared", {Square(0, 0), Square(44, 22)}, 0.125}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Grade, EveryTurnedPieceAddsTenAndTheGradeFollowsTheScore) {
    std::vector<Poly> block = {Square(0, 0), Square(44, 0)};
    int nLast = figures::GradePieces(block, 0).nScore;
    int nGradeLast = figures::GradePieces(block, 0).nGrade;
    for (int n = 1; n <= 6; n++) {
        auto d = figures::GradePieces(block, n);
        EXPECT_EQ(d.nScore, nLast + 10);
        EXPECT_GE(d.nGrade, nGradeLast);
        EXPECT_EQ(d.nGrade, d.nScore < 20 ? 1 : d.nScore < 35 ? 2 : d.nScore < 45 ? 3 : d.nScore < 55 ? 4 : 5);
        nLast = d.nScore;
        nGradeLast = d.nGrade;
    }
    EXPECT_EQ(nGradeLast, 5);
}

// Three figures of the same seven pieces: the square (compact), a loose row, and the row
// again with a turned piece.
const char* const kFigures =
    "figure Square\ngrid\n|####\n|####\nend\n"
    "figure Step\ngrid\n|##..\n|####\n|..##\nend\n"
    "figure Step turned\ngrid\n|##..\n|####\n|..##\nswing -1 about 2 2 cells 0 0 0 1\nend\n"
    "figure Sail\ngrid\n|.JL.\n|J##L\n|..#.\n|7##F\nend\n";

TEST(Grade, FilesAreOrderedEasiestFirstKeepingTheOrderOfEqualScores) {
    auto src = figures::ParseFigureSource(kFigures, "t.txt");
    ASSERT_TRUE(src.errors.empty()) << src.errors.front();
    std::vector<figures::Figure> twice = src.figures;
    twice.insert(twice.end(), src.figures.begin(), src.figures.end());
    auto ordered = figures::EasiestFirst(twice);
    ASSERT_EQ(ordered.size(), twice.size());
    for (size_t i = 1; i < ordered.size(); i++)
        EXPECT_LE(figures::GradeFigure(ordered[i - 1]).nScore, figures::GradeFigure(ordered[i]).nScore);
    auto at = [&](const std::string& name) {
        for (size_t i = 0; i < ordered.size(); i++)
            if (ordered[i].name == name) return i;
        return ordered.size();
    };
    // The square hides more of its edges than the step and the sail; turning pieces of the
    // step makes it harder than the step.
    EXPECT_GT(at("Square"), at("Step"));
    EXPECT_GT(at("Square"), at("Sail"));
    EXPECT_GT(at("Step turned"), at("Step"));
    auto turned = figures::GradeFigure(src.figures[2]);
    EXPECT_GT(turned.nTurned, 0);
}

}  // namespace
