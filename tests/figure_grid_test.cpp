// Figures drawn on a lattice: the search lays the seven pieces into exactly the drawn
// outline on either lattice, refuses drawings it cannot fill, and swings pieces by odd
// steps of 22.5 degrees while keeping them together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QUILTORA.h"
#include "tools/figures/figure_likeness.h"
#include "tools/figures/figure_source.h"

namespace {

// Turns small text drawings into figure source, parses them, and checks the piece placements that
// come back. Accepted drawings go on through BuildFigure to a board that SilhouetteOfBoard then
// reads, and that silhouette is compared with one made straight from the drawing's cells. The
// board is shared state, so a silhouette has to be taken before the next BuildFigure call. Refused
// drawings are judged by the parser's first error alone.
struct Drawing {
    const char* name;
    const char* lattice;  // "grid" or "grid45"
    std::vector<std::string> rows;
};

// Rows get the leading bar the source format uses, so Square becomes "figure Square", "grid",
// "|####", "|####", "end", each on its own line. The extra text lands between the last row and
// "end" and must bring its own newline.
std::string SourceOf(const Drawing& d, const std::string& extra = "") {
    std::string s = "figure " + std::string(d.name) + "\n" + d.lattice + "\n";
    for (const auto& r : d.rows) s += "|" + r + "\n";
    return s + extra + "end\n";
}

// The drawing itself as polygons: one triangle per filled quarter cell.
std::vector<std::vector<figures::PolyPt>> QuartersOf(const Drawing& d) {
    // The cell sizes give both lattices nearly the same total area: 8 cells of 44 cover 15488
    // square pixels, 16 cells of 31 cover 15376.
    double c = std::string(d.lattice) == "grid" ? 44 : 31;
    std::vector<std::vector<figures::PolyPt>> v;
    for (size_t r = 0; r < d.rows.size(); r++)
        for (size_t k = 0; k < d.rows[r].size(); k++) {
            char ch = d.rows[r][k];
            double x = k * c, y = r * c, m = c / 2;
            figures::PolyPt tl{x, y}, tr{x + c, y}, br{x + c, y + c}, bl{x, y + c}, mid{x + m, y + m};
            // The flags stand for the top, right, bottom and left quarters, with y growing
            // downwards. A letter fills two neighbouring quarters, so J (bottom and right) leaves
            // the top left corner empty. Any other character, such as a dot, fills nothing.
            bool n = false, e = false, s = false, w = false;
            if (ch == '#') n = e = s = w = true;
            if (ch == 'F') n = w = true;
            if (ch == '7') n = e = true;
            if (ch == 'J') s = e = true;
            if (ch == 'L') s = w = true;
            if (n) v.push_back({tl, tr, mid});
            if (e) v.push_back({tr, br, mid});
            if (s) v.push_back({br, bl, mid});
            if (w) v.push_back({bl, tl, mid});
        }
    return v;
}

class DrawnFigure : public ::testing::TestWithParam<Drawing> {};

TEST_P(DrawnFigure, IsLaidIntoExactlyTheDrawnOutline) {
    auto src = figures::ParseFigureSource(SourceOf(GetParam()), "t.txt");
    ASSERT_TRUE(src.errors.empty()) << src.errors.front();
    ASSERT_EQ(src.figures.size(), 1u);
    ASSERT_EQ(src.figures[0].pieces.size(), 7u);
    auto errs = figures::BuildFigure(src.figures[0]);
    EXPECT_TRUE(errs.empty()) << errs.front();
    // The expected side comes from the cells and not from the parsed pieces, so a wrong placement
    // cannot agree with itself.
    double f = figures::Difference(figures::SilhouetteOfBoard(), figures::SilhouetteOfPieces(QuartersOf(GetParam())));
    // Turned pieces are rounded to whole pixels; the outline is the drawing's within that.
    EXPECT_LT(f, 0.02);
}

// Each grid drawing fills 32 quarter cells and each grid45 drawing 64. Sail, for example, adds up
// row by row as 4 + 12 + 4 + 12.
INSTANTIATE_TEST_SUITE_P(
    Lattices, DrawnFigure,
    ::testing::Values(Drawing{"Square", "grid", {"####", "####"}},
                      Drawing{"Sail", "grid", {".JL.", "J##L", "..#.", "7##F"}},
                      Drawing{"Step", "grid", {"##..", "####", "..##"}},
                      Drawing{"Square45", "grid45", {"####", "####", "####", "####"}},
                      Drawing{"Diamond", "grid45", {".JL.", "J##L", "####", "####", "7##F", ".7F."}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::string text;
    const char* message;
};

class DrawingRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(DrawingRefused, WithAMessage) {
    auto src = figures::ParseFigureSource(GetParam().text, "t.txt");
    ASSERT_FALSE(src.errors.empty());
    EXPECT_NE(src.errors.front().find(GetParam().message), std::string::npos) << src.errors.front();
}

// TooSmall has seven full cells, hence 28 quarters. NoRoom has the right 32, so it passes the area
// count and fails only when the pieces are to be laid.
INSTANTIATE_TEST_SUITE_P(
    Faults, DrawingRefused,
    ::testing::Values(
        Refused{"TooSmall", "figure A\ngrid\n|####\n|###.\nend\n", "fills 28 quarter cells"},
        Refused{"WrongLattice", "figure A\ngrid45\n|####\n|####\nend\n", "fills 32 quarter cells, the seven pieces fill 64"},
        // A bar one cell high leaves no room for the large triangles.
        Refused{"NoRoom", "figure A\ngrid\n|########\nend\n", "cannot fill"},
        Refused{"UnknownCell", "figure A\ngrid\n|###x\n|####\nend\n", "unknown cell 'x'"},
        Refused{"RowOutsideAGrid", "figure A\n|####\nend\n", "outside a grid"},
        Refused{"PieceLinesToo", "figure A\ngrid\n|####\n|####\nL1 r0 at 0 0\nend\n", "no piece lines"},
        Refused{"SwingWithoutCells", "figure A\ngrid\n|####\n|####\nswing 1 about 0 0\nend\n", "expected"},
        Refused{"SwingOfNothing", "figure A\ngrid\n|####\n|####\nswing 1 about 0 0 cells 5 5\nend\n",
                "no piece covers cell"},
        Refused{"PivotNotOnThePiece", "figure A\ngrid\n|####\n|####\nswing 1 about 4 2 cells 0 0\nend\n",
                "corner on its pivot"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawnFigure, TheSameDrawingAlwaysGivesTheSamePlacements) {
    std::string text = SourceOf(Drawing{"Sail", "grid", {".JL.", "J##L", "..#.", "7##F"}});
    // Only the file label differs between the two parses. The loop compares index by index and
    // without tolerance, so the order of the pieces must repeat too.
    auto a = figures::ParseFigureSource(text, "a").figures.at(0).pieces;
    auto b = figures::ParseFigureSource(text, "b").figures.at(0).pieces;
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) {
        EXPECT_EQ(a[i].nPiece, b[i].nPiece);
        EXPECT_EQ(a[i].nRot, b[i].nRot);
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
}

struct SwingCase {
    const char* name;
    int nSteps;
};

class SwungPiece : public ::testing::TestWithParam<SwingCase> {};

// The sail's top: the pieces of the upper cells turn about the mast's top corner.
TEST_P(SwungPiece, TurnsByOddStepsAndStaysInTouch) {
    Drawing d{"Flag", "grid", {"##..", "####", "..##"}};
    // The line names one pivot, 2 2, and two cells, 0 0 and 0 1.
    std::string swing = "swing " + std::to_string(GetParam().nSteps) + " about 2 2 cells 0 0 0 1\n";
    auto src = figures::ParseFigureSource(SourceOf(d, swing), "t.txt");
    ASSERT_TRUE(src.errors.empty()) << src.errors.front();
    const auto& fig = src.figures.at(0);
    auto still = figures::ParseFigureSource(SourceOf(d), "t.txt").figures.at(0);
    int nTurned = 0;
    // An odd swing leaves an odd nRot, so a sum above zero shows that the swing reached a piece.
    for (const auto& pl : fig.pieces) nTurned += pl.nRot % 2;
    EXPECT_GT(nTurned, 0);
    auto errs = figures::BuildFigure(fig);
    EXPECT_TRUE(errs.empty()) << errs.front();
    // Taken before the unswung figure is built over it; afterwards both silhouettes would be the
    // same and the difference zero. The 0.03 asked for below lies above the 0.02 that DrawnFigure
    // allows for rounding.
    auto swung = figures::SilhouetteOfBoard();
    ASSERT_TRUE(figures::BuildFigure(still).empty());
    // The outline has changed where the pieces swung.
    EXPECT_GT(figures::Difference(swung, figures::SilhouetteOfBoard()), 0.03);
}

// The steps are -22.5 and -67.5 degrees.
INSTANTIATE_TEST_SUITE_P(Steps, SwungPiece,
                         ::testing::Values(SwingCase{"BackOne", -1}, SwingCase{"BackThree", -3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
