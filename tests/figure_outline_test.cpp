// Figures drawn as their outline: the solver fills the outline with the seven pieces and the
// figure is built like any other; an outline the pieces cannot fill is refused, with why.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "solver/solver.h"
#include "tests/support/case_name.h"
#include "tools/figures/figure_grade.h"
#include "tools/figures/figure_outline.h"
#include "tools/figures/figure_source.h"

namespace {

std::string Fixture() {
    std::ifstream f(std::string(QUILTORA_TEST_SOURCE_DIR) + "/fixtures/outline_rocket.txt");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The fixture's outline as the solver reads it.
solver::Mask RocketMask(double scale = 1) {
    std::vector<solver::Point> r = {{44, 0}, {88, 44}, {88, 176}, {66, 176}, {66, 220}, {22, 220}, {22, 176}, {0, 176}, {0, 44}};
    for (auto& p : r) p = {p.x * scale, p.y * scale};
    return solver::MaskFromPolygons({r});
}

TEST(OutlineFigure, IsFilledByTheSolverAndBuiltToTheOutline) {
    const std::string text = Fixture();
    ASSERT_FALSE(text.empty());
    const figures::Source src = figures::ParseFigureSource(text, "rocket.txt");
    ASSERT_TRUE(src.errors.empty()) << src.errors.front();
    ASSERT_EQ(src.figures.size(), 1u);
    const figures::Figure& fig = src.figures[0];
    EXPECT_EQ(fig.name, "Rocket");
    ASSERT_EQ(fig.pieces.size(), 7u);
    bool seen[7] = {};
    for (const auto& p : fig.pieces) seen[p.nPiece] = true;
    for (int i = 0; i < 7; i++) EXPECT_TRUE(seen[i]) << "piece " << i;
    const auto errs = figures::BuildFigure(fig);
    EXPECT_TRUE(errs.empty()) << errs.front();
    // Built and moved to the middle of the left half, it is the outline drawn.
    const solver::Comparison c = solver::CompareMasks(figures::MaskOfBuiltFigure(), RocketMask());
    EXPECT_TRUE(c.bMatch) << c.nBlocks << " blocks differ";
    // And it grades like any other figure.
    EXPECT_GT(figures::GradeFigure(fig).nGrade, 0);
}

TEST(OutlineFigure, IsLaidTheSameWayEveryTime) {
    const std::string text = Fixture();
    const figures::Source a = figures::ParseFigureSource(text, "rocket.txt");
    const figures::Source b = figures::ParseFigureSource(text, "rocket.txt");
    ASSERT_EQ(a.figures.size(), 1u);
    ASSERT_EQ(b.figures.size(), 1u);
    ASSERT_EQ(a.figures[0].pieces.size(), b.figures[0].pieces.size());
    for (size_t i = 0; i < a.figures[0].pieces.size(); i++) {
        const auto &p = a.figures[0].pieces[i], &q = b.figures[0].pieces[i];
        EXPECT_EQ(p.nPiece, q.nPiece);
        EXPECT_EQ(p.nRot, q.nRot);
        EXPECT_EQ(p.bFlip, q.bFlip);
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
    }
}

TEST(OutlineFigure, ScaleDrawsItToThePiecesArea) {
    // The rocket in units of the square's side, scaled up to the pieces' area.
    const char* text = "figure Small rocket\noutline scale\n2 0\n4 2\n4 8\n3 8\n3 10\n1 10\n1 8\n0 8\n0 2\nend\n";
    const figures::Source src = figures::ParseFigureSource(text, "small.txt");
    ASSERT_TRUE(src.errors.empty()) << src.errors.front();
    ASSERT_EQ(src.figures.size(), 1u);
    ASSERT_TRUE(figures::BuildFigure(src.figures[0]).empty());
    EXPECT_TRUE(solver::CompareMasks(figures::MaskOfBuiltFigure(), RocketMask()).bMatch);
}

TEST(OutlineFigure, AHoleIsTakenOffTheArea) {
    figures::OutlineDrawing d;
    d.rings = {{{0, 0}, {132, 0}, {132, 132}, {0, 132}}, {{44, 44}, {88, 44}, {88, 88}, {44, 88}}};
    EXPECT_DOUBLE_EQ(figures::OutlineArea(d), 132.0 * 132 - 44 * 44);
}

struct Refusal {
    const char* name;
    const char* text;
    const char* why;  // a part of the reason given
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class OutlineRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(OutlineRefused, WithItsReason) {
    const figures::Source src = figures::ParseFigureSource(GetParam().text, "bad.txt");
    ASSERT_FALSE(src.errors.empty());
    EXPECT_NE(src.errors.front().find(GetParam().why), std::string::npos) << src.errors.front();
    EXPECT_EQ(src.errors.front().rfind("bad.txt:", 0), 0u) << src.errors.front();
    for (const auto& f : src.figures) EXPECT_NE(f.pieces.size(), 7u) << f.name;
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, OutlineRefused,
    ::testing::Values(
        // The rocket drawn a fifth too large, and a square of 200: far more than the pieces.
        Refusal{"RocketTooLarge",
                "figure R\noutline\n52.8 0\n105.6 52.8\n105.6 211.2\n79.2 211.2\n79.2 264\n26.4 264\n26.4 211.2\n0 211.2\n0 52.8\nend\n",
                "the outline's area is 22303 square pixels, the seven pieces' 15474"},
        Refusal{"SquareOf200", "figure Q\noutline\n0 0\n200 0\n200 200\n0 200\nend\n", "add \"scale\""},
        // The right area, but a frame a square's side wide that no large triangle fits.
        Refusal{"FrameOfTheRightArea",
                "figure F\noutline\n0 0\n132 0\n132 132\n0 132\nhole\n44 44\n88 44\n88 88\n44 88\nend\n",
                "the pieces do not fill the outline"},
        Refusal{"HoleSwallowsIt", "figure H\noutline\n0 0\n10 0\n10 10\nhole\n0 0\n20 0\n20 20\n0 20\nend\n",
                "encloses no area"},
        Refusal{"TwoCorners", "figure T\noutline\n0 0\n100 0\nend\n", "at least three corners"},
        Refusal{"NotACorner", "figure N\noutline\n0 0\n100 zero\n100 100\nend\n", "expected a corner \"X Y\""},
        Refusal{"OutlineAndPieces", "figure P\nL1 r0 at 0 0\noutline\n0 0\n1 0\n1 1\nend\n", "either a drawing or piece lines"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
