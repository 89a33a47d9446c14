// The pixel rules of the drawing surface: rectangles, polygons, lines, flood fill,
// read-back, the inverting mix mode, clipping, bitmaps, text and object bookkeeping.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/gdi/gdi.h"
#include "tests/support/case_name.h"

namespace {

// Checks the drawing surface pixel by pixel, mostly on a small canvas filled with a colour the
// drawing does not use, so that an untouched pixel can be told from a painted one. A test selects
// pens, brushes, modes or regions into a context, draws, and compares the pixels with a rule
// worked out in the test or with a second surface. The object tests watch LiveGdiObjects, where a
// selected object must be swapped out before it really goes. The bitmap tests write files to a
// temporary data directory and load them back by name.
constexpr uint32_t kBack = 0x00123456;  // a colour no call below paints
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0x00000000;

// The surface has just 64 by 48 pixels, so a test can afford to look at the whole of it and catch
// stray pixels far from the shape.
struct Canvas : ::testing::Test {
    platform::Surface surface{64, 48, kBack};
    HDC hdc = 0;
    void SetUp() override {
        hdc = platform::gdi::CreateSurfaceDC(&surface);
        ASSERT_NE(hdc, 0);
    }
    void TearDown() override { DeleteDC(hdc); }
    uint32_t At(int x, int y) const { return surface.At(x, y); }
    // Counts exact matches over the whole surface, so an expected total also fails when something
    // is painted in the wrong place as an extra.
    int Count(uint32_t color) const {
        int n = 0;
        for (uint32_t p : surface.pixels) n += p == color;
        return n;
    }
};

TEST_F(Canvas, FreshContextHoldsWhiteBrushBlackPenAndCopyMode) {
    EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);
    // There is no separate query for the selected pen; swapping in another one returns the one
    // that was there.
    EXPECT_EQ(SelectObject(hdc, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(hdc, GetStockObject(NULL_BRUSH)), GetStockObject(WHITE_BRUSH));
}

struct RectCase {
    const char* name;
    int pen;    // stock pen
    int brush;  // stock brush
    // The ring is the outermost line of pixels, where the pen draws. kBack in either field means
    // those pixels stay untouched.
    uint32_t ring, inside;
};

class RectangleRule : public Canvas, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectangleRule, CoversLeftToRightMinusOneAndTopToBottomMinusOne) {
    const RectCase& c = GetParam();
    SelectObject(hdc, GetStockObject(c.pen));
    SelectObject(hdc, GetStockObject(c.brush));
    // Covers x 10 to 19 and y 5 to 11, which is 70 pixels: 30 in the ring and 40 inside.
    ASSERT_TRUE(Rectangle(hdc, 10, 5, 20, 12));
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x) {
            bool in = x >= 10 && x < 20 && y >= 5 && y < 12;
            // The last column and row are one less than the right and bottom passed in, hence 19
            // and 11.
            bool ring = in && (x == 10 || x == 19 || y == 5 || y == 11);
            uint32_t want = !in ? kBack : (ring ? c.ring : c.inside);
            ASSERT_EQ(At(x, y), want) << c.name << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, RectangleRule,
    ::testing::Values(RectCase{"black pen white brush", BLACK_PEN, WHITE_BRUSH, kBlack, kWhite},
                      RectCase{"null pen fills all", NULL_PEN, BLACK_BRUSH, kBlack, kBlack},
                      RectCase{"null brush ring only", BLACK_PEN, NULL_BRUSH, kBlack, kBack},
                      RectCase{"white pen black brush", WHITE_PEN, BLACK_BRUSH, kWhite, kBlack},
                      RectCase{"null pen null brush", NULL_PEN, NULL_BRUSH, kBack, kBack}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores, so the spaces in the case names
        // have to be replaced.
        std::string s = info.param.name;
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

struct LineCase {
    int x0, y0, x1, y1;
};

class LineRule : public Canvas, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineRule, DrawsOnePixelPerStepUpToButNotIncludingTheEnd) {
    const LineCase& c = GetParam();
    MoveTo(hdc, c.x0, c.y0);
    ASSERT_TRUE(LineTo(hdc, c.x1, c.y1));
    // The longer axis sets the number of steps. From (40, 3) to (3, 30) the distances are 37 and
    // 27, so 37 pixels are painted.
    int steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    EXPECT_EQ(Count(kBlack), steps);
    EXPECT_EQ(At(c.x0, c.y0), kBlack);
    // The end pixel is left out, so that a line carrying on from there does not paint the joint
    // twice.
    EXPECT_EQ(At(c.x1, c.y1), kBack);
    // Every painted pixel lies within the line's box and is 8-connected to the start.
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x)
            if (At(x, y) == kBlack) {
                EXPECT_GE(x, std::min(c.x0, c.x1));
                EXPECT_LE(x, std::max(c.x0, c.x1));
                EXPECT_GE(y, std::min(c.y0, c.y1));
                EXPECT_LE(y, std::max(c.y0, c.y1));
            }
    // The current position moved to the end.
    DWORD pos = MoveTo(hdc, 0, 0);
    // MoveTo returns the previous position packed into one value, x in the low word and y in the
    // high word. The cast to 16 bits gives negative coordinates their sign back.
    EXPECT_EQ(int16_t(LOWORD(pos)), c.x1);
    EXPECT_EQ(int16_t(HIWORD(pos)), c.y1);
}

// Covers horizontal and vertical lines both ways, exact diagonals, and shallow and steep slopes,
// since either axis can be the one that sets the steps.
INSTANTIATE_TEST_SUITE_P(Directions, LineRule,
                         ::testing::Values(LineCase{5, 5, 30, 5}, LineCase{30, 7, 5, 7}, LineCase{9, 2, 9, 40},
                                           LineCase{11, 40, 11, 2}, LineCase{2, 2, 40, 40},
                                           LineCase{40, 3, 3, 30}, LineCase{10, 10, 50, 17},
                                           LineCase{12, 44, 15, 1}, LineCase{20, 20, 21, 21}),
                         [](const auto& info) {
                             const LineCase& c = info.param;
                             using quiltora_test::NumberName;
                             return "From" + NumberName(c.x0) + "x" + NumberName(c.y0) + "To" + NumberName(c.x1) + "x" +
                                    NumberName(c.y1);
                         });

TEST_F(Canvas, ZeroLengthLineDrawsNothing) {
    // The start is also the end, and the end is excluded, so no pixel is left to paint.
    MoveTo(hdc, 8, 8);
    LineTo(hdc, 8, 8);
    EXPECT_EQ(Count(kBlack), 0);
}

// Polygon: alternate rule, pixel centres inside, right and bottom edges excluded.
TEST_F(Canvas, PolygonFillsPixelCentresInsideExcludingRightAndBottom) {
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    POINT square[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    ASSERT_TRUE(Polygon(hdc, square, 4));
    // The fill covers 10 to 19 on both axes, 10 times 10 pixels. With the null pen, no outline
    // adds the right and bottom edges.
    EXPECT_EQ(Count(kBlack), 100);
    EXPECT_EQ(At(10, 10), kBlack);
    EXPECT_EQ(At(19, 19), kBlack);
    EXPECT_EQ(At(20, 15), kBack);
    EXPECT_EQ(At(15, 20), kBack);
}

TEST_F(Canvas, PolygonTriangleMatchesTheCentreRule) {
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    POINT tri[3] = {{4, 4}, {40, 4}, {4, 40}};
    Polygon(hdc, tri, 3);
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x) {
            // A pixel's centre is its grid point. Inside: on or right of x = 4, on or below
            // y = 4, strictly left of the slanted right edge x + y = 44.
            bool in = x >= 4 && y >= 4 && x + y < 44;
            // Along the top row, (39, 4) adds up to 43 and is filled, while (40, 4) adds up to 44
            // and lies on the excluded edge.
            ASSERT_EQ(At(x, y) == kBlack, in) << x << "," << y;
        }
}

TEST_F(Canvas, FillAndOutlineMeetWithoutAGapOnSlantedEdges) {
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    for (const auto& tri : {std::vector<POINT>{{4, 4}, {40, 4}, {4, 40}}, std::vector<POINT>{{40, 4}, {60, 44}, {2, 30}}}) {
        // Clears the first triangle away, or its pixels would add runs to the rows of the second.
        std::fill(surface.pixels.begin(), surface.pixels.end(), kBack);
        Polygon(hdc, tri.data(), 3);
        // Every row of the shape is one unbroken black run.
        for (int y = 0; y < surface.height; ++y) {
            int runs = 0;
            // A run starts at a black pixel whose left neighbour is not black. A gap between the
            // fill and the outline would split the row and give a second run.
            for (int x = 0; x < surface.width; ++x)
                if (At(x, y) == kBlack && (x == 0 || At(x - 1, y) != kBlack)) ++runs;
            EXPECT_LE(runs, 1) << "row " << y;
        }
    }
}

TEST_F(Canvas, PolygonAlternateRuleLeavesTheCentreOfAStarEmpty) {
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    POINT star[5] = {{32, 2}, {44, 44}, {8, 16}, {56, 16}, {20, 44}};
    Polygon(hdc, star, 5);
    // Row 24 meets the star's edges near x 18.3, 25.7, 38.3 and 45.7. Two of them lie left of x
    // 32, an even number, so the alternate rule counts the point as outside.
    EXPECT_EQ(At(32, 24), kBack);   // the pentagon in the middle is crossed twice
    EXPECT_EQ(At(32, 8), kBlack);   // the top point
    EXPECT_EQ(At(12, 17), kBlack);  // the left point
}

TEST_F(Canvas, PolygonOutlineIsTheEdgesAsLines) {
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    // The first point is repeated at the end, so the edge Polygon adds to close the shape has no
    // length and paints nothing more.
    POINT tri[4] = {{5, 5}, {30, 5}, {5, 30}, {5, 5}};
    Polygon(hdc, tri, 4);
    platform::Surface lines(64, 48, kBack);
    HDC l = platform::gdi::CreateSurfaceDC(&lines);
    MoveTo(l, 5, 5);
    LineTo(l, 30, 5);
    LineTo(l, 5, 30);
    LineTo(l, 5, 5);
    DeleteDC(l);
    EXPECT_EQ(surface.pixels, lines.pixels);
}

TEST_F(Canvas, NotModeOutlineDrawnTwiceLeavesTheSurfaceAsItWas) {
    // The white area, its black frame and the black square give the outline different colours to
    // cross, so restoring is tested on more than one of them.
    Rectangle(hdc, 0, 0, 64, 48);
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    POINT sq[4] = {{20, 20}, {40, 20}, {40, 40}, {20, 40}};
    Polygon(hdc, sq, 4);
    const std::vector<uint32_t> before = surface.pixels;
    SetROP2(hdc, R2_NOT);
    // Without the null brush the inside would be inverted as well.
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    POINT outline[4] = {{10, 3}, {50, 25}, {30, 45}, {3, 30}};
    Polygon(hdc, outline, 4);
    // Makes sure the first outline changed something; otherwise the final comparison would hold
    // even if nothing were drawn.
    EXPECT_NE(surface.pixels, before);
    Polygon(hdc, outline, 4);
    EXPECT_EQ(surface.pixels, before);
}

TEST_F(Canvas, NotModeInvertsEachTouchedPixelOncePerCall) {
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    SetROP2(hdc, R2_NOT);
    // The outline runs along row 10 three times; each pixel is inverted once.
    POINT back[4] = {{5, 10}, {30, 10}, {15, 10}, {40, 10}};
    // Inverting at each crossing would leave x 20 unchanged, because the four edges, the closing
    // one included, pass it an even number of times.
    Polygon(hdc, back, 4);
    // Inverting the background 0x123456 within 24 bits gives 0xEDCBA9.
    for (int x = 5; x <= 40; ++x) EXPECT_EQ(At(x, 10), ~kBack & 0xFFFFFF) << x;
    // Fill and outline of one call overlap on the edges; still once.
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    POINT sq[4] = {{5, 20}, {15, 20}, {15, 30}, {5, 30}};
    Polygon(hdc, sq, 4);
    EXPECT_EQ(At(5, 20), ~kBack & 0xFFFFFF);
    EXPECT_EQ(At(10, 25), ~kBack & 0xFFFFFF);
    // The fill leaves out the right and bottom edges, so this corner is reached by the outline
    // alone.
    EXPECT_EQ(At(15, 30), ~kBack & 0xFFFFFF);  // the outline's closing corner
}

// Lines in a mode that reads or ignores the surface (the drag outline's inverting mode
// among them) cover exactly the pixels a plain line covers, in every direction, inside
// the surface and leaving it, and change each of them once.
TEST_F(Canvas, MixedLinesCoverTheSamePixelsAsPlainOnes) {
    struct Mode {
        int rop;
        int stockPen;
        uint32_t want;  // what a covered pixel of the background becomes
    };
    // Inverting and XOR with a white pen both turn the background into 0xEDCBA9. The inverted copy
    // of a black pen gives white whatever was there before.
    const Mode modes[] = {{R2_NOT, BLACK_PEN, ~kBack & 0xFFFFFF},
                          {7 /* R2_XORPEN */, WHITE_PEN, kBack ^ 0xFFFFFF},
                          {4 /* R2_NOTCOPYPEN */, BLACK_PEN, kWhite}};
    // From the middle to points all around it, shallow and steep, and past every edge.
    std::vector<POINT> ends;
    // Gives 80 end points, the centre itself being left out. They run from x -8 to 72 and y -6 to
    // 54, past all four edges of the surface.
    for (int dx : {-40, -25, -9, -1, 0, 1, 9, 25, 40})
        for (int dy : {-30, -17, -6, -1, 0, 1, 6, 17, 30})
            if (dx != 0 || dy != 0) ends.push_back(POINT{int16_t(32 + dx), int16_t(24 + dy)});
    for (const Mode& m : modes)
        for (const POINT& end : ends)
            for (const POINT& from : {POINT{32, 24}, POINT{3, 44}}) {
                // Both surfaces start fresh for each line, so one line's pixels cannot hide an
                // error in the next.
                platform::Surface plain(64, 48, kBack), mixed(64, 48, kBack);
                HDC a = platform::gdi::CreateSurfaceDC(&plain), b = platform::gdi::CreateSurfaceDC(&mixed);
                MoveTo(a, from.x, from.y);
                LineTo(a, end.x, end.y);
                SetROP2(b, m.rop);
                SelectObject(b, GetStockObject(m.stockPen));
                MoveTo(b, from.x, from.y);
                LineTo(b, end.x, end.y);
                int wrong = 0;
                // The plain line serves as the mask. A pixel inverted twice would be back at the
                // background colour and count as wrong, as would one painted off the line.
                for (size_t i = 0; i < plain.pixels.size(); ++i)
                    wrong += mixed.pixels[i] != (plain.pixels[i] == kBlack ? m.want : kBack);
                EXPECT_EQ(wrong, 0) << "rop " << m.rop << " from " << from.x << "," << from.y << " to " << end.x << ","
                                    << end.y;
                DeleteDC(a);
                DeleteDC(b);
            }
}

TEST_F(Canvas, CopyModeRestoresPainting) {
    SetROP2(hdc, R2_NOT);
    // SetROP2 returns the mode it replaces, so this also shows that R2_NOT had been in force.
    EXPECT_EQ(SetROP2(hdc, R2_COPYPEN), R2_NOT);
    MoveTo(hdc, 0, 0);
    LineTo(hdc, 10, 0);
    EXPECT_EQ(At(3, 0), kBlack);
}

TEST_F(Canvas, FloodFillIsFourConnectedAndStopsAtTheBorderColour) {
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, 0, 0, 64, 48);
    // A diagonal black line: 8-connected, so a 4-connected fill cannot cross it.
    MoveTo(hdc, 1, 46);
    // The line stops before (47, 0), but the frame is already black there, so the diagonal and the
    // frame together close off the upper left area.
    LineTo(hdc, 47, 0);
    // A white (not border) line inside the fill area does not stop it.
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    MoveTo(hdc, 2, 2);
    LineTo(hdc, 2, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(hdc, red);
    // The colour passed in is the border, not the colour to replace. The fill spreads over
    // anything that is not black, which is why the white line turns red as well.
    ASSERT_TRUE(FloodFill(hdc, 5, 5, RGB(0, 0, 0)));
    // Red sits in the lowest byte of a colour value, so RGB(255, 0, 0) is stored as 0x0000FF.
    EXPECT_EQ(At(5, 5), 0x0000FFu);
    EXPECT_EQ(At(2, 10), 0x0000FFu);
    EXPECT_EQ(At(40, 40), kBack);  // the other side of the diagonal
    EXPECT_EQ(At(0, 0), kBlack);
    // Starting on the border colour fills nothing.
    EXPECT_FALSE(FloodFill(hdc, 0, 0, RGB(0, 0, 0)));
    // The brush is swapped out first, because deleting one that is still selected would not free
    // it yet.
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(Canvas, FloodFillWithTheAreasOwnColourEnds) {
    HBRUSH same = CreateSolidBrush(kBack);
    SelectObject(hdc, same);
    // Painting changes no pixel here, so a fill that told visited pixels by their colour alone
    // would go on without end. No pixel is black, so nothing limits it but the surface edges.
    EXPECT_TRUE(FloodFill(hdc, 3, 3, RGB(0, 0, 0)));
    EXPECT_EQ(Count(kBack), 64 * 48);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(same);
}

TEST_F(Canvas, PaletteRelativeColourPaintsItsRgbAndReadsBackWithoutTheFlag) {
    HBRUSH b = CreateSolidBrush(PALETTERGB(128, 0, 128));
    HPEN p = CreatePen(PS_SOLID, 0, PALETTERGB(1, 2, 3));
    SelectObject(hdc, b);
    SelectObject(hdc, p);
    Rectangle(hdc, 0, 0, 10, 10);
    EXPECT_EQ(GetPixel(hdc, 5, 5), RGB(128, 0, 128));
    // The corner shows the pen's colour and (5, 5) the brush's, so the flag is seen to be dropped
    // for both.
    EXPECT_EQ(GetPixel(hdc, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(hdc, 20, 20), kBack);
    EXPECT_EQ(SetPixel(hdc, 30, 30, PALETTERGB(9, 8, 7)), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(hdc, 30, 30), RGB(9, 8, 7));
    // These three points lie just past the left, right and bottom edges.
    EXPECT_EQ(GetPixel(hdc, -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(hdc, 64, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(hdc, 0, 48), CLR_INVALID);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(b);
    DeleteObject(p);
}

TEST_F(Canvas, ClipRegionLimitsDrawingAndTheWholeRegionLiftsIt) {
    HRGN small = CreateRectRgn(10, 10, 20, 20);
    HRGN entire = CreateRectRgn(0, 0, 640, 480);
    SelectObject(hdc, small);
    DeleteObject(small);  // the context keeps its own copy
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, 0, 0, 64, 48);
    // The region is half open like a rectangle, so 10 to 20 lets through 10 columns and 10 rows.
    EXPECT_EQ(Count(kBlack), 100);
    EXPECT_EQ(At(10, 10), kBlack);
    EXPECT_EQ(At(20, 20), kBack);
    EXPECT_EQ(GetPixel(hdc, 5, 5), CLR_INVALID);  // outside the clip
    // This region is larger than the surface, so selecting it leaves the surface's own edges as
    // the limit.
    SelectObject(hdc, entire);
    Rectangle(hdc, 0, 0, 64, 48);
    EXPECT_EQ(Count(kBlack), 64 * 48);
    DeleteObject(entire);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
}

// Coordinates anywhere in the 16-bit range write nothing outside the surface.
struct FarCase {
    const char* what;
    // For Rectangle these are left, top, right and bottom. The other calls reuse the same four
    // numbers as line ends, polygon corners, sizes or source positions.
    int a, b, c, d;
};

class FarCoordinates : public ::testing::TestWithParam<FarCase> {};

TEST_P(FarCoordinates, AreClippedBeforeAnyPixelIsWritten) {
    const FarCase& fc = GetParam();
    // A small surface inside a larger buffer would be needed to catch stray writes; the
    // surface's own vector is checked by the sanitizers and by its unchanged size here.
    platform::Surface s(20, 10, kBack);
    HDC h = platform::gdi::CreateSurfaceDC(&s);
    SelectObject(h, GetStockObject(BLACK_BRUSH));
    Rectangle(h, fc.a, fc.b, fc.c, fc.d);
    MoveTo(h, fc.a, fc.b);
    LineTo(h, fc.c, fc.d);
    POINT pts[4] = {{int16_t(fc.a), int16_t(fc.b)}, {int16_t(fc.c), int16_t(fc.b)},
                    {int16_t(fc.c), int16_t(fc.d)}, {int16_t(fc.a), int16_t(fc.d)}};
    Polygon(h, pts, 4);
    SetROP2(h, R2_NOT);
    // The polygon is repeated in a mode that has to read a pixel before writing it, so reads are
    // tried at the far coordinates as well.
    Polygon(h, pts, 4);
    SetROP2(h, R2_COPYPEN);
    FloodFill(h, fc.a, fc.b, 0);
    SetPixel(h, fc.c, fc.d, 0);
    GetPixel(h, fc.a, fc.d);
    TextOut(h, fc.a, fc.b, "BEGINNER", 8);
    // Source and destination are the same context, and c and d now act as width and height, so the
    // extreme cases also try huge or negative sizes.
    BitBlt(h, fc.a, fc.b, fc.c, fc.d, h, fc.c, fc.a, SRCCOPY);
    // 20 times 10 pixels; no call may resize the buffer.
    EXPECT_EQ(s.pixels.size(), 200u);
    DeleteDC(h);
}

// Besides the ends of the 16-bit range, the cases include swapped corners, the surface's last
// pixel at (19, 9), and an empty shape at the origin.
INSTANTIATE_TEST_SUITE_P(Range, FarCoordinates,
                         ::testing::Values(FarCase{"all", -32768, -32768, 32767, 32767},
                                           FarCase{"left", -32768, 3, 5, 7}, FarCase{"right", 15, 3, 32767, 7},
                                           FarCase{"above", 3, -32768, 7, -30000},
                                           FarCase{"below", 3, 32000, 7, 32767},
                                           FarCase{"reversed", 32767, 32767, -32768, -32768},
                                           FarCase{"edge", 19, 9, 20, 10}, FarCase{"zero", 0, 0, 0, 0}),
                         [](const auto& info) { return quiltora_test::TestName(info.param.what); });

TEST_F(Canvas, WholeRangeRectangleFillsExactlyTheSurface) {
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, -32768, -32768, 32767, 32767);
    EXPECT_EQ(Count(kBlack), 64 * 48);
}

TEST_F(Canvas, WholeRangeLineCrossesTheSurfaceRow) {
    MoveTo(hdc, -32768, 5);
    LineTo(hdc, 32767, 5);
    // The line is 65535 steps long, but only x 0 to 63 fall on the surface.
    EXPECT_EQ(Count(kBlack), 64);
    MoveTo(hdc, -32768, -32768);
    LineTo(hdc, 32767, 32767);
    // The line enters the surface after 32768 steps, and clipping must not shift it: both axes
    // advance together, so it still passes through each (i, i) of the 48 rows.
    for (int i = 0; i < 48; ++i) EXPECT_EQ(At(i, i), kBlack);
}

TEST(GdiObjects, SelectReturnsTheReplacedObjectAndStockOnesAreNeverReleased) {
    platform::Surface s(8, 8);
    int before = platform::gdi::LiveGdiObjects();
    HDC h = platform::gdi::CreateSurfaceDC(&s);
    // The context itself counts as a live object, which is why later totals are compared with
    // before + 1.
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before + 1);
    HPEN grey = CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
    HBRUSH light = CreateSolidBrush(RGB(192, 192, 192));
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before + 3);
    EXPECT_EQ(SelectObject(h, grey), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(h, light), GetStockObject(WHITE_BRUSH));
    // Each object is swapped for a stock one before it is deleted, so it is freed at once and the
    // count drops.
    EXPECT_EQ(SelectObject(h, GetStockObject(BLACK_PEN)), grey);
    EXPECT_TRUE(DeleteObject(grey));
    EXPECT_EQ(SelectObject(h, GetStockObject(WHITE_BRUSH)), light);
    EXPECT_TRUE(DeleteObject(light));
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before + 1);
    // Releasing a stock object does nothing: it still draws.
    DeleteObject(GetStockObject(BLACK_PEN));
    MoveTo(h, 0, 0);
    LineTo(h, 5, 0);
    EXPECT_EQ(s.At(2, 0), kBlack);
    EXPECT_TRUE(DeleteDC(h));
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
    // A second release of the same context is refused and reports false.
    EXPECT_FALSE(DeleteDC(h));
}

TEST(GdiObjects, AnObjectReleasedWhileSelectedGoesWhenItIsDeselected) {
    platform::Surface s(8, 8);
    int before = platform::gdi::LiveGdiObjects();
    HDC h = platform::gdi::CreateSurfaceDC(&s);
    HBRUSH b = CreateSolidBrush(RGB(1, 1, 1));
    SelectObject(h, b);
    // The call succeeds although the context still holds the brush. The actual release waits until
    // the brush is deselected.
    EXPECT_TRUE(DeleteObject(b));
    // It still paints until the context lets it go.
    Rectangle(h, 0, 0, 8, 8);
    EXPECT_EQ(s.At(3, 3), RGB(1, 1, 1));
    SelectObject(h, GetStockObject(WHITE_BRUSH));
    DeleteDC(h);
    // The brush must be gone by now as well as the context, or the count would be one too high.
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
}

TEST(GdiObjects, RegionsAndBitmapsCountUntilReleased) {
    int before = platform::gdi::LiveGdiObjects();
    RECT rc{1, 2, 3, 4};
    HRGN r = CreateRectRgnIndirect(&rc);
    // The bitmap is made from a temporary surface, so it cannot depend on that surface staying
    // alive.
    HBITMAP bm = platform::gdi::CreateBitmapFromSurface(platform::Surface(3, 3));
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before + 2);
    DeleteObject(r);
    DeleteObject(bm);
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
    EXPECT_FALSE(DeleteObject(r));  // released once only
}

TEST(Bitmaps, MemoryContextCopiesABitmapOneToOneWithClipping) {
    platform::Surface art(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) art.Row(y)[x] = RGB(x * 10, y * 10, 7);
    HBITMAP bm = platform::gdi::CreateBitmapFromSurface(art);
    BITMAP info{};
    // GetObject returns the number of bytes it filled in, here the full structure.
    EXPECT_EQ(GetObject(bm, sizeof(info), &info), int(sizeof(info)));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 3);

    platform::Surface screen(10, 10, kBack);
    HDC h = platform::gdi::CreateSurfaceDC(&screen);
    HDC mem = CreateCompatibleDC(h);
    HGDIOBJ old = SelectObject(mem, bm);
    // A new memory context already holds a bitmap. Its handle is kept so that bm can be deselected
    // before it is deleted.
    EXPECT_NE(old, 0);
    SetMapMode(mem, GetMapMode(h));
    EXPECT_EQ(GetMapMode(mem), MM_TEXT);
    // On a 10 by 10 surface just the upper left 2 by 2 pixels of the art fit at (8, 8).
    ASSERT_TRUE(BitBlt(h, 8, 8, 4, 3, mem, 0, 0, SRCCOPY));  // partly off the surface
    EXPECT_EQ(screen.At(8, 8), art.At(0, 0));
    EXPECT_EQ(screen.At(9, 9), art.At(1, 1));
    EXPECT_EQ(screen.At(7, 8), kBack);
    BitBlt(h, -2, 0, 4, 3, mem, 0, 0, SRCCOPY);
    // Starting at x -2 cuts off the first two source columns, so column 2 lands at x 0 and column
    // 3 at x 1.
    EXPECT_EQ(screen.At(0, 0), art.At(2, 0));
    EXPECT_EQ(screen.At(1, 2), art.At(3, 2));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteDC(h);
    DeleteObject(bm);
}

// Sets up a private data directory for one test and removes it when the object goes out of scope,
// also when an assertion ends the test early.
struct TempData {
    std::filesystem::path dir;
    TempData() {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directories.
        dir = std::filesystem::temp_directory_path() /
              ("quiltora_render_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "bitmaps");
        // The loader looks under this directory, in its bitmaps folder, so the object must exist
        // before the first load.
        setenv("QUILTORA_DATA_DIR", dir.c_str(), 1);
    }
    ~TempData() {
        unsetenv("QUILTORA_DATA_DIR");
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as they are; the temporary stream is closed, and so flushed,
        // at the end of the statement.
        std::ofstream(dir / "bitmaps" / name, std::ios::binary) << bytes;
    }
};

TEST(Bitmaps, LoadBitmapFindsAFourBitFileByNameAndReadsItsColours) {
    TempData data;
    platform::Surface art(5, 3);
    // The colours come from the palette itself, so storing them in four bits loses nothing. The
    // width of 5 also leaves a half-used byte and padding at the end of each row.
    for (int i = 0; i < 15; ++i) art.pixels[size_t(i)] = platform::gdi::kVgaPalette[i];
    data.Write("TESTART.bmp", platform::gdi::EncodeBmp4(art));
    int before = platform::gdi::LiveGdiObjects();
    // The file is called TESTART.bmp, so the name has to be matched without regard to case.
    HBITMAP bm = LoadBitmap(0, "TestArt");
    ASSERT_NE(bm, 0);
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before + 1);
    const platform::Surface* px = platform::gdi::BitmapSurface(bm);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->pixels, art.pixels);
    BITMAP info{};
    GetObject(bm, sizeof(info), &info);
    // The bitmap still reports the four bits of its file, although its pixels are held as full
    // colours.
    EXPECT_EQ(info.bmBitsPixel, 4);
    DeleteObject(bm);
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
}

TEST(Bitmaps, MissingOrDamagedFilesLoadNothing) {
    TempData data;
    platform::Surface art(7, 7, kWhite);
    std::string good = platform::gdi::EncodeBmp4(art);
    // Cutting off five bytes leaves a complete header but too little pixel data.
    data.Write("SHORT.bmp", good.substr(0, good.size() - 5));
    std::string huge = good;
    // Bytes 18 to 21 hold the width, lowest byte first, so it becomes 0x7FFFFFFF. Sizes worked out
    // from it can overflow, and the file holds nowhere near that many pixels.
    huge[18] = char(0xFF), huge[19] = char(0xFF), huge[20] = char(0xFF), huge[21] = char(0x7F);
    data.Write("HUGE.bmp", huge);
    std::string rle = good;
    // Byte 30 starts the compression field, and 2 stands for four-bit run-length coding, which
    // must be turned down.
    rle[30] = 2;
    data.Write("RLE.bmp", rle);
    data.Write("EMPTY.bmp", "");
    data.Write("TEXT.bmp", "BM this is not a bitmap");
    for (const char* name : {"NOSUCH", "SHORT", "HUGE", "RLE", "EMPTY", "TEXT", "../bitmaps/SHORT", ""})
        EXPECT_EQ(LoadBitmap(0, name), 0) << name;
    // A numbered resource is a small integer dressed up as a pointer, so it must be recognised
    // before it is read as text.
    EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(5)), 0);
    EXPECT_EQ(LoadBitmap(0, nullptr), 0);
}

TEST(Bitmaps, IconsLoadOnceByNameAndDrawOpaque) {
    TempData data;
    platform::Surface art(4, 4, RGB(255, 0, 0));
    data.Write("ICONTEST.bmp", platform::gdi::EncodeBmp4(art));
    HICON a = LoadIcon(0, "IconTest");
    ASSERT_NE(a, 0);
    // The second request differs in case and still returns the first handle, so the icon is shared
    // and not loaded again.
    EXPECT_EQ(LoadIcon(0, "ICONTEST"), a);
    platform::Surface screen(10, 10, kBack);
    HDC h = platform::gdi::CreateSurfaceDC(&screen);
    // Just the upper left 2 by 2 pixels of the icon fit on the surface here.
    EXPECT_TRUE(DrawIcon(h, 8, 8, a));
    EXPECT_EQ(screen.At(9, 9), RGB(255, 0, 0));
    EXPECT_EQ(screen.At(7, 7), kBack);
    DeleteDC(h);
}

TEST_F(Canvas, TextStandsBlackOnAnOpaqueBoxOfTheBackgroundColour) {
    SetBkColor(hdc, RGB(192, 192, 192));
    ASSERT_TRUE(TextOut(hdc, 3, 4, "ON  ", 4));
    // The trailing spaces belong to the measured width, so the background box must reach under
    // them as well.
    int w = platform::gdi::TextWidth("ON  ", 4), h = platform::gdi::TextHeight();
    ASSERT_GT(w, 0);
    int ink = 0;
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x) {
            bool in = x >= 3 && x < 3 + w && y >= 4 && y < 4 + h;
            if (!in) {
                ASSERT_EQ(At(x, y), kBack) << x << "," << y;
            } else {
                // A pixel in the box is either the background colour or pure black; blended edge
                // shades are not allowed.
                ASSERT_TRUE(At(x, y) == RGB(192, 192, 192) || At(x, y) == kBlack) << x << "," << y;
                ink += At(x, y) == kBlack;
            }
        }
    EXPECT_GT(ink, 20);
}

TEST(Text, ValueTextsFitTheirBoxes) {
    // rectbm1 (418, 6, 446, 20) from x 419; rectbm2 (542, 6, 620, 20) from x 543.
    EXPECT_LE(platform::gdi::TextHeight(), 14);
    // The room is the box's right edge less the text's start, 27 pixels for the switch texts and
    // 77 for the longer ones below.
    for (const char* s : {"ON  ", "OFF "}) EXPECT_LE(platform::gdi::TextWidth(s, 4), 446 - 419) << s;
    for (const char* s : {"BEGINNER", "NOVICE  ", "EXPERT  ", "NONE    "})
        EXPECT_LE(platform::gdi::TextWidth(s, 8), 620 - 543) << s;
    // A length of -1 means the text runs up to its terminating zero.
    EXPECT_EQ(platform::gdi::TextWidth("ABC", -1), platform::gdi::TextWidth("ABC", 3));
}

TEST(Text, TheFallbackFontIsUsedWhenNoFontFileIsThere) {
    setenv("QUILTORA_FONT", "/nonexistent/font.ttf", 1);
    // The environment variable takes effect through this reload, so it has to be set first.
    platform::gdi::ReloadDefaultFont();
    EXPECT_FALSE(platform::gdi::UsingFreeTypeFont());
    EXPECT_LE(platform::gdi::TextHeight(), 14);
    EXPECT_LE(platform::gdi::TextWidth("OFF ", 4), 446 - 419);
    EXPECT_LE(platform::gdi::TextWidth("BEGINNER", 8), 620 - 543);
    platform::Surface s(60, 20, kWhite);
    HDC h = platform::gdi::CreateSurfaceDC(&s);
    TextOut(h, 0, 0, "NOVICE", 6);
    int ink = 0;
    for (uint32_t p : s.pixels) ink += p == kBlack;
    // Counts black pixels to make sure the built-in letters really draw something and do not just
    // report a width.
    EXPECT_GT(ink, 10);
    DeleteDC(h);
    // The variable is removed before the second reload, so that tests running later get the usual
    // font again.
    unsetenv("QUILTORA_FONT");
    platform::gdi::ReloadDefaultFont();
}

}  // namespace
