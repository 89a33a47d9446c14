// Grading figures by what makes them hard for a person, measured with the solver on the
// silhouette alone: many arrangements and pieces the outline gives away make a figure
// easier, dead ends on the way harder; files are ordered from easy to hard.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "solver/figure_grade.h"
#include "tests/support/bundled_figures.h"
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

// A bundled figure by its name in its source, built.
figures::Figure FromLibrary(const std::string& file, const std::string& name) {
    const auto src = figures::ReadFigureSource(std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/src/" + file);
    return Named(src.figures, name);
}

struct FigureCase {
    const char* name;
    const char* file;
    const char* figure;
    int nSolutions;
    int nGivenAwayAtLeast, nGivenAwayAtMost;
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

class FigureGrades : public ::testing::TestWithParam<FigureCase> {};

// The parts as the solver finds them, and the score and grade made of them by the rule.
TEST_P(FigureGrades, CountTheArrangementsAndThePiecesGivenAway) {
    const FigureCase& c = GetParam();
    const solver::FigureGrade g = figures::GradeFigure(FromLibrary(c.file, c.figure));
    EXPECT_EQ(g.outcome, solver::Outcome::Solved);
    EXPECT_EQ(g.nSolutions, c.nSolutions);
    EXPECT_FALSE(g.bCapped);
    EXPECT_GE(g.nGivenAway, c.nGivenAwayAtLeast);
    EXPECT_LE(g.nGivenAway, c.nGivenAwayAtMost);
    EXPECT_GT(g.nDeadEnds, 0);
    EXPECT_EQ(g.nScore, solver::GradeScore(g.nSolutions, g.nGivenAway, g.nDeadEnds));
    EXPECT_EQ(g.nGrade, solver::GradeOfScore(g.nScore));
}

INSTANTIATE_TEST_SUITE_P(
    Library, FigureGrades,
    ::testing::Values(
        // One arrangement, its pieces sticking out one by one: the outline shows most.
        FigureCase{"RowerOneArrangement", "sport.txt", "Rower pulling", 1, 5, 7},
        // The square on its corner: its one dissection in the square's eight symmetries, no
        // piece in the same place in all of them.
        FigureCase{"SquareEightArrangements", "shapes.txt", "Square", 8, 0, 0},
        // The bar of 4 x 2 squares: 36 arrangements.
        FigureCase{"BarManyArrangements", "shapes.txt", "Rectangle", 36, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// What a player meets: a figure whose outline gives its pieces away is easier than the
// square, whose outline gives nothing of its inside away.
TEST(FigureGrades, PiecesShowingGradeEasierThanTheSquare) {
    const solver::FigureGrade rower = figures::GradeFigure(FromLibrary("sport.txt", "Rower pulling"));
    const solver::FigureGrade square = figures::GradeFigure(FromLibrary("shapes.txt", "Square"));
    EXPECT_LT(rower.nScore, square.nScore);
    EXPECT_LT(rower.nGrade, square.nGrade);
    EXPECT_LT(rower.nDeadEnds, square.nDeadEnds);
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

// ---- The bundled library: every figure is laid by the solver from its silhouette alone,
// and the way its pieces are stored is one of the arrangements counted.

int Kind(int nPiece) { return nPiece == 1 ? 0 : nPiece == 5 ? 4 : nPiece; }

std::vector<POINT> CornersOf(const POINT* pt) {
    std::vector<POINT> c;
    for (int k = 0; k < 4; k++) {
        bool dup = false;
        for (const POINT& q : c) dup |= q.x == pt[k].x && q.y == pt[k].y;
        if (!dup) c.push_back(pt[k]);
    }
    return c;
}

// Every stored piece has a piece of its kind in the arrangement on the same corners, a
// pixel or two of rounding apart; congruent pieces may have changed places.
bool LaysAsStored(const solver::Arrangement& a, const POINT stored[7][6]) {
    bool used[7] = {};
    for (int i = 0; i < 7; i++) {
        bool found = false;
        for (int j = 0; j < 7 && !found; j++) {
            if (used[j] || Kind(j) != Kind(i)) continue;
            const auto ci = CornersOf(stored[i]), cj = CornersOf(a.piece[j].pt);
            bool all = ci.size() == cj.size();
            for (const POINT& p : ci) {
                bool near = false;
                for (const POINT& q : cj) near |= std::abs(p.x - q.x) <= 3 && std::abs(p.y - q.y) <= 3;
                all &= near;
            }
            if (all) used[j] = found = true;
        }
        if (!found) return false;
    }
    return true;
}

class BundledFigures : public ::testing::TestWithParam<const char*> {};

TEST_P(BundledFigures, AreLaidFromTheSilhouetteAndTheStoredWayIsCounted) {
    const auto figs = quiltora_test::LoadBundledFile(GetParam());
    ASSERT_FALSE(figs.empty());
    for (size_t n = 0; n < figs.size(); n++) {
        const solver::Mask mask = solver::MaskFromPieces(figs[n].pt);
        const solver::Result solved = solver::Solve(mask, figures::GradeLimits());
        ASSERT_EQ(solved.outcome, solver::Outcome::Solved) << "figure " << n + 1 << ": " << solved.reason;
        EXPECT_TRUE(solver::CompareMasks(solver::MaskOfArrangement(solved.arrangement), mask).bMatch) << "figure " << n + 1;
        const solver::CountResult all = solver::CountSolutions(mask, 1000, figures::GradeLimits());
        ASSERT_EQ(all.outcome, solver::Outcome::Solved) << "figure " << n + 1 << ": " << all.reason;
        EXPECT_FALSE(all.bCapped) << "figure " << n + 1;
        size_t hits = 0;
        for (const auto& a : all.solutions) hits += LaysAsStored(a, figs[n].pt);
        EXPECT_EQ(hits, 1u) << "figure " << n + 1 << ": the stored way among " << all.nCount << " arrangements";
    }
}

INSTANTIATE_TEST_SUITE_P(Library, BundledFigures, ::testing::ValuesIn(quiltora_test::BundledFiles()),
                         [](const auto& info) { return quiltora_test::TestName(info.param); });

}  // namespace
