// Grading figures by what makes them hard for a person, measured with the solver on the
// silhouette alone: many arrangements and pieces the outline gives away make a figure
// easier, dead ends on the way harder; files are ordered from easy to hard.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solver/figure_grade.h"
#include "tests/support/case_name.h"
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
    EXPECT_NEAR(figures::InsideShare(GetParam().pieces), GetParam().fInside, 0.02);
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

// ---- The score and the grade read off it.

struct ScoreCase {
    const char* name;
    int nSolutions, nGivenAway;
    long nDeadEnds;
    // ... against a figure that is harder in just that one respect
    int nSolutionsHarder, nGivenAwayHarder;
    long nDeadEndsHarder;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class GradeScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(GradeScore, RisesWithWhatMakesAFigureHarder) {
    const ScoreCase& c = GetParam();
    const int easy = solver::GradeScore(c.nSolutions, c.nGivenAway, c.nDeadEnds);
    const int hard = solver::GradeScore(c.nSolutionsHarder, c.nGivenAwayHarder, c.nDeadEndsHarder);
    EXPECT_LT(easy, hard);
    EXPECT_LE(solver::GradeOfScore(easy), solver::GradeOfScore(hard));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, GradeScore,
    ::testing::Values(ScoreCase{"FewerArrangements", 16, 0, 200, 2, 0, 200},
                      ScoreCase{"OneArrangementAgainstTwo", 2, 3, 100, 1, 3, 100},
                      ScoreCase{"FewerPiecesGivenAway", 1, 7, 40, 1, 2, 40},
                      ScoreCase{"MoreDeadEnds", 4, 1, 10, 4, 1, 1000},
                      ScoreCase{"DeadEndsFromNone", 1, 0, 0, 1, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GradeOfScore, GoesFromOneToFiveAndNeverDown) {
    int nLast = 1;
    for (int s = 0; s <= 200; s++) {
        const int g = solver::GradeOfScore(s);
        EXPECT_GE(g, nLast) << "score " << s;
        EXPECT_GE(g, 1);
        EXPECT_LE(g, 5);
        nLast = g;
    }
    EXPECT_EQ(solver::GradeOfScore(0), 1);
    EXPECT_EQ(nLast, 5);
}

// ---- Grades of figures.

// A bar of 4 x 2 squares (36 arrangements), the same bar as a step (fewer), and a figure
// whose pieces meet only at corners and edges that show every one.
const char* const kFigures =
    "figure Bar\ngrid\n|####\n|####\nend\n"
    "figure Step\ngrid\n|##..\n|####\n|..##\nend\n"
    "figure Sail\ngrid\n|.JL.\n|J##L\n|..#.\n|7##F\nend\n";

figures::Figure Named(const std::vector<figures::Figure>& figs, const std::string& name) {
    for (const auto& f : figs)
        if (f.name == name) return f;
    ADD_FAILURE() << name;
    return {};
}

TEST(GradeOfMask, CountsTheArrangementsAndGradesOnlyWhatItCouldSearch) {
    auto src = figures::ParseFigureSource(kFigures, "t.txt");
    ASSERT_TRUE(src.errors.empty()) << src.errors.front();
    const solver::FigureGrade bar = figures::GradeFigure(Named(src.figures, "Bar"));
    EXPECT_EQ(bar.nSolutions, 36);
    EXPECT_FALSE(bar.bCapped);
    EXPECT_GE(bar.nGrade, 1);
    // Cut off by its limit: no grade, and the count says so.
    ASSERT_TRUE(figures::BuildFigure(Named(src.figures, "Bar")).empty());
    solver::Limits tight;
    tight.nMaxNodes = 20;
    const solver::FigureGrade cut = solver::GradeOfMask(figures::MaskOfBuiltFigure(), tight);
    EXPECT_EQ(cut.nGrade, 0);
    EXPECT_EQ(cut.outcome, solver::Outcome::GaveUp);
    // Nothing to lay: no grade either.
    const solver::FigureGrade none = solver::GradeOfMask(solver::MaskFromPolygons({{{0, 0}, {50, 0}, {50, 50}, {0, 50}}}));
    EXPECT_EQ(none.nGrade, 0);
    EXPECT_EQ(none.nSolutions, 0);
}

TEST(EasiestFirst, OrdersByScoreKeepingTheOrderOfEqualScores) {
    auto src = figures::ParseFigureSource(kFigures, "t.txt");
    ASSERT_TRUE(src.errors.empty()) << src.errors.front();
    std::vector<figures::Figure> twice = src.figures;
    twice.insert(twice.end(), src.figures.begin(), src.figures.end());
    for (size_t i = src.figures.size(); i < twice.size(); i++) twice[i].name += " again";
    std::vector<solver::FigureGrade> grades;
    auto ordered = figures::EasiestFirst(twice, &grades);
    ASSERT_EQ(ordered.size(), twice.size());
    ASSERT_EQ(grades.size(), twice.size());
    for (size_t i = 1; i < ordered.size(); i++) EXPECT_LE(grades[i - 1].nScore, grades[i].nScore) << ordered[i].name;
    for (size_t i = 0; i < ordered.size(); i++) {
        EXPECT_EQ(grades[i].nScore, figures::GradeFigure(ordered[i]).nScore) << ordered[i].name;
        // A copy has its original's score and comes right after it.
        if (ordered[i].name.find(" again") == std::string::npos) {
            ASSERT_LT(i + 1, ordered.size());
            EXPECT_EQ(ordered[i + 1].name, ordered[i].name + " again");
        }
    }
}

}  // namespace
