// How the 640 x 480 drawing is shown in a view of any size: the largest size with its
// 4:3 shape, centred; mouse positions mapped back to drawing pixels; and the scaled copy
// in the screen's format, exact at whole factors, crisp at any other size, and redrawn
// only where the drawing changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/scaled_copy.h"
#include "platform/scaling.h"

namespace {

using platform::ClientPoint;
using platform::Placement;
using platform::ScaledCopy;

constexpr int kW = 640, kH = 480;

struct FitCase {
    const char* name;
    int viewW, viewH;
    int x, y, width, height;
    int whole;  // the whole factor, 0 for none
};

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, LargestFourByThreeSizeCentred) {
    const FitCase& c = GetParam();
    Placement p = platform::FitDrawing(c.viewW, c.viewH, kW, kH);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.width * 3, p.height * 4) << "the board keeps its shape";
    EXPECT_EQ(p.WholeFactor(), c.whole);
}

INSTANTIATE_TEST_SUITE_P(
    Views, Fitting,
    ::testing::Values(FitCase{"ExactlyOneX", 640, 480, 0, 0, 640, 480, 1},
                      FitCase{"EightHundredBySixHundred", 800, 600, 0, 0, 800, 600, 0},
                      FitCase{"OneShortOfTwoX", 1270, 960, 1, 4, 1268, 951, 0},
                      FitCase{"ExactlyTwoX", 1280, 960, 0, 0, 1280, 960, 2},
                      FitCase{"FullHdHeightDecides", 1920, 1080, 240, 0, 1440, 1080, 0},
                      FitCase{"FullHdBelowAMenuBar", 1920, 1050, 260, 0, 1400, 1050, 0},
                      FitCase{"LaptopBelowAMenuBar", 1366, 738, 191, 0, 984, 738, 0},
                      FitCase{"QuadHdIsThreeX", 2560, 1440, 320, 0, 1920, 1440, 3},
                      FitCase{"TallViewWidthDecides", 2000, 5000, 0, 1750, 2000, 1500, 0},
                      FitCase{"SmallerThanTheBoard", 500, 300, 50, 0, 400, 300, 0},
                      FitCase{"Tiny", 2, 2, 0, 0, 4, 3, 0},
                      FitCase{"Empty", 0, 0, 0, 0, 4, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Placing, AtAFixedFactorCentredOrFromTheTopLeft) {
    Placement p = platform::PlaceAtFactor(800, 700, 176, 160, 2);
    EXPECT_EQ(p.width, 352);
    EXPECT_EQ(p.height, 320);
    EXPECT_EQ(p.x, 224);
    EXPECT_EQ(p.y, 190);
    EXPECT_EQ(p.WholeFactor(), 2);
    Placement big = platform::PlaceAtFactor(300, 200, 176, 160, 3);
    EXPECT_EQ(big.x, 0);
    EXPECT_EQ(big.y, 0);
}

struct FloorCase {
    int viewW, viewH;
    int floor;
};

class Flooring : public ::testing::TestWithParam<FloorCase> {};

TEST_P(Flooring, DialogsTakeTheScaleRoundedDown) {
    EXPECT_EQ(platform::FitDrawing(GetParam().viewW, GetParam().viewH, kW, kH).FloorFactor(), GetParam().floor);
}

INSTANTIATE_TEST_SUITE_P(Views, Flooring,
                         ::testing::Values(FloorCase{500, 300, 1}, FloorCase{800, 600, 1}, FloorCase{1280, 959, 1},
                                           FloorCase{1280, 960, 2}, FloorCase{1920, 1080, 2}, FloorCase{2560, 1440, 3}),
                         [](const auto& info) {
                             return std::to_string(info.param.viewW) + "x" + std::to_string(info.param.viewH);
                         });

struct MapCase {
    const char* name;
    int viewW, viewH;
    int vx, vy;
    int cx, cy;
};

class Mapping : public ::testing::TestWithParam<MapCase> {};

TEST_P(Mapping, ViewPositionToDrawingPixel) {
    const MapCase& c = GetParam();
    ClientPoint p = platform::ViewToClient(platform::FitDrawing(c.viewW, c.viewH, kW, kH), c.vx, c.vy);
    EXPECT_EQ(p.x, c.cx);
    EXPECT_EQ(p.y, c.cy);
}

INSTANTIATE_TEST_SUITE_P(
    Views, Mapping,
    ::testing::Values(MapCase{"TwoXFirstPixel", 1280, 960, 0, 0, 0, 0}, MapCase{"TwoXSamePixel", 1280, 960, 1, 1, 0, 0},
                      MapCase{"TwoXNextPixel", 1280, 960, 2, 3, 1, 1},
                      MapCase{"TwoXLastPixel", 1280, 960, 1279, 959, 639, 479},
                      MapCase{"TwoXJustBeyond", 1280, 960, 1280, 960, 640, 480},
                      MapCase{"TwoXJustBefore", 1280, 960, -1, -1, -1, -1},
                      MapCase{"FullHdFirstPixel", 1920, 1080, 240, 0, 0, 0},
                      MapCase{"FullHdStillFirst", 1920, 1080, 241, 1, 0, 0},
                      MapCase{"FullHdMostlySecond", 1920, 1080, 242, 2, 1, 1},
                      MapCase{"FullHdLeftMargin", 1920, 1080, 239, 540, -1, 240},
                      MapCase{"FullHdWindowEdge", 1920, 1080, 0, 1079, -107, 479},
                      MapCase{"FullHdRightMargin", 1920, 1080, 1919, 0, 746, 0},
                      MapCase{"SmallFirst", 500, 300, 50, 0, 0, 0}, MapCase{"SmallLast", 500, 300, 449, 299, 639, 479},
                      MapCase{"SmallBeyond", 500, 300, 451, 0, 642, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ViewSize {
    int w, h;
};

class RoundTrip : public ::testing::TestWithParam<ViewSize> {};

// At any scale of at least 1 the middle of a pixel's square maps back to that pixel.
TEST_P(RoundTrip, TheMiddleOfEachPixelMapsBackToIt) {
    Placement p = platform::FitDrawing(GetParam().w, GetParam().h, kW, kH);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            ClientPoint v = platform::ClientToView(p, x, y);
            ClientPoint back = platform::ViewToClient(p, v.x, v.y);
            wrong += back.x != x || back.y != y;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, RoundTrip,
                         ::testing::Values(ViewSize{640, 480}, ViewSize{800, 570}, ViewSize{1366, 738},
                                           ViewSize{1920, 1050}, ViewSize{1280, 960}, ViewSize{2560, 1440}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

TEST(Mapping, ARectangleCoversEveryViewPixelItsPixelsTouch) {
    Placement two = platform::FitDrawing(1280, 960, kW, kH);
    platform::ViewRect r = platform::ClientRectToView(two, 10, 20, 30, 40);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 60);
    EXPECT_EQ(r.bottom, 80);
    // 2.25: pixel 1 spans view columns 2.25 to 4.5, so columns 2 to 4 show some of it.
    Placement fullHd = platform::FitDrawing(1920, 1080, kW, kH);
    platform::ViewRect q = platform::ClientRectToView(fullHd, 1, 1, 2, 2);
    EXPECT_EQ(q.left, 240 + 2);
    EXPECT_EQ(q.right, 240 + 5);
    EXPECT_EQ(q.top, 2);
    EXPECT_EQ(q.bottom, 5);
}

struct BackCase {
    const char* name;
    int viewW, viewH;
    platform::ViewRect view, client;
};

class MappingBack : public ::testing::TestWithParam<BackCase> {};

// What a box covered on the screen, in drawing pixels: every pixel it hid part of.
TEST_P(MappingBack, AViewRectangleCoversEveryDrawingPixelItMeets) {
    const BackCase& c = GetParam();
    platform::ViewRect r = platform::ViewRectToClient(platform::FitDrawing(c.viewW, c.viewH, kW, kH), c.view.left,
                                                      c.view.top, c.view.right, c.view.bottom);
    EXPECT_EQ(r.left, c.client.left);
    EXPECT_EQ(r.top, c.client.top);
    EXPECT_EQ(r.right, c.client.right);
    EXPECT_EQ(r.bottom, c.client.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Views, MappingBack,
    ::testing::Values(BackCase{"TwoXWholePixels", 1280, 960, {20, 40, 60, 80}, {10, 20, 30, 40}},
                      BackCase{"TwoXHalfPixels", 1280, 960, {21, 41, 59, 79}, {10, 20, 30, 40}},
                      BackCase{"FullHdOneViewPixel", 1920, 1080, {243, 3, 244, 4}, {1, 1, 2, 2}},
                      BackCase{"FullHdAcrossAnEdge", 1920, 1080, {242, 2, 243, 3}, {0, 0, 2, 2}},
                      BackCase{"FullHdFromTheMargin", 1920, 1080, {0, 0, 250, 10}, {-107, 0, 5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The scaled copy ---------------------------------------------------------------------

uint32_t Argb(uint32_t colorref) {
    return 0xFF000000u | ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

// A drawing with a different colour in nearly every pixel.
std::vector<uint32_t> Pattern(int w, int h, uint32_t seed) {
    std::vector<uint32_t> p(size_t(w) * h);
    uint32_t v = seed;
    for (auto& c : p) {
        v = v * 1664525u + 1013904223u;
        c = (v >> 8) & 0xFFFFFF;
    }
    return p;
}

class WholeFactor : public ::testing::TestWithParam<int> {};

TEST_P(WholeFactor, EachPixelBecomesAnExactSquare) {
    int f = GetParam();
    std::vector<uint32_t> src = Pattern(kW, kH, 7);
    for (platform::PixelOrder order : {platform::PixelOrder::Argb32, platform::PixelOrder::Rgba8888}) {
        ScaledCopy copy(order);
        copy.Resize(kW, kH, kW * f, kH * f);
        copy.UpdateAll(src.data(), kW);
        int wrong = 0;
        for (int y = 0; y < kH * f; ++y)
            for (int x = 0; x < kW * f; ++x) {
                uint32_t c = src[size_t(y / f) * kW + x / f];
                uint32_t want = order == platform::PixelOrder::Argb32 ? Argb(c) : 0xFF000000u | c;
                wrong += copy.pixels()[size_t(y) * kW * f + x] != want;
            }
        EXPECT_EQ(wrong, 0) << (order == platform::PixelOrder::Argb32 ? "ARGB" : "RGBA");
    }
}

// Any rectangle of the view, starting and ending anywhere in a pixel's square and of any
// width (the wide instructions take eight drawing pixels at a time, the rest masked), is
// drawn exactly and nothing beside it is written; with the wide instructions and without.
TEST_P(WholeFactor, AnyRectangleIsDrawnExactlyAndNothingBesideIt) {
    const int f = GetParam();
    std::vector<uint32_t> src = Pattern(kW, kH, 9);
    for (bool wide : {true, false})
        for (platform::PixelOrder order : {platform::PixelOrder::Argb32, platform::PixelOrder::Rgba8888}) {
            ScaledCopy::UseWideInstructions(wide);
            ScaledCopy copy(order);
            copy.Resize(kW, kH, kW * f, kH * f);
            int wrong = 0, beside = 0;
            for (int left : {0, 1, f - 1, 7 * f + 1})
                for (int width : {1, 2, 3, 5, 8, 9, 15, 16, 17, 23, 24, 25, 31, 33, 64, 70, 8 * 9 * f + 3})
                    for (int top : {0, f - 1, 5})
                        for (int height : {1, f, f + 1, 2 * f + 1}) {
                            const platform::ViewRect r{left, top, left + width, top + height};
                            const int margin = 9, stride = width + 2 * margin, rows = height + 2 * margin;
                            const uint32_t mark = 0x0BADF00Du;
                            std::vector<uint32_t> buffer(size_t(stride) * rows, mark);
                            copy.Draw(src.data(), kW, r, buffer.data() + size_t(margin) * stride + margin, size_t(stride));
                            for (int y = 0; y < rows; ++y)
                                for (int x = 0; x < stride; ++x) {
                                    const int vx = left + x - margin, vy = top + y - margin;
                                    const uint32_t px = buffer[size_t(y) * stride + x];
                                    if (vx >= r.left && vx < r.right && vy >= r.top && vy < r.bottom) {
                                        const uint32_t c = src[size_t(vy / f) * kW + vx / f];
                                        wrong += px != (order == platform::PixelOrder::Argb32 ? Argb(c) : 0xFF000000u | c);
                                    } else {
                                        beside += px != mark;
                                    }
                                }
                        }
            EXPECT_EQ(wrong, 0) << (wide ? "wide" : "narrow") << (order == platform::PixelOrder::Argb32 ? " ARGB" : " RGBA");
            EXPECT_EQ(beside, 0) << (wide ? "wide" : "narrow") << (order == platform::PixelOrder::Argb32 ? " ARGB" : " RGBA");
        }
    ScaledCopy::UseWideInstructions(true);
}

INSTANTIATE_TEST_SUITE_P(Factors, WholeFactor, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "Times" + std::to_string(info.param); });

class AnySize : public ::testing::TestWithParam<ViewSize> {};

TEST_P(AnySize, APlainAreaKeepsItsExactColour) {
    std::vector<uint32_t> src(size_t(kW) * kH, 0x00336699u);
    ScaledCopy copy;
    copy.Resize(kW, kH, GetParam().w, GetParam().h);
    copy.UpdateAll(src.data(), kW);
    int wrong = 0;
    for (int i = 0; i < GetParam().w * GetParam().h; ++i) wrong += copy.pixels()[i] != Argb(0x00336699u);
    EXPECT_EQ(wrong, 0);
}

// A black and white edge blends into at most one column, which lies where the edge falls;
// everything left of it is black and everything right of it white.
TEST_P(AnySize, AnEdgeStaysCrisp) {
    const int w = GetParam().w, h = GetParam().h;
    for (int edge : {1, 101, 320, 333, 639}) {
        std::vector<uint32_t> src(size_t(kW) * kH, 0x00FFFFFFu);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < edge; ++x) src[size_t(y) * kW + x] = 0;
        ScaledCopy copy;
        copy.Resize(kW, kH, w, h);
        copy.UpdateAll(src.data(), kW);
        // The edge lies at view column edge * w / kW.
        long long at2 = 2LL * edge * w;  // twice the edge's position, in 1/kW units
        for (int y = 0; y < h; y += 7) {
            int blended = 0;
            for (int x = 0; x < w; ++x) {
                uint32_t c = copy.pixels()[size_t(y) * w + x] & 0xFFFFFF;
                bool left = 2LL * (x + 1) * kW <= at2, right = 2LL * x * kW >= at2;
                if (left) EXPECT_EQ(c, 0u) << "edge " << edge << " column " << x;
                else if (right) EXPECT_EQ(c, 0xFFFFFFu) << "edge " << edge << " column " << x;
                else ++blended;
            }
            EXPECT_LE(blended, 1) << "edge " << edge;
        }
    }
}

// Redrawing a changed rectangle gives what a whole new copy gives, and changes nothing
// outside the view pixels that show it.
TEST_P(AnySize, UpdatingAChangedRectangleEqualsACopyOfTheWhole) {
    const int w = GetParam().w, h = GetParam().h;
    std::vector<uint32_t> before = Pattern(kW, kH, 1), after = before, fresh = Pattern(kW, kH, 2);
    const int l = 101, t = 57, r = 233, b = 190;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) after[size_t(y) * kW + x] = fresh[size_t(y) * kW + x];
    ScaledCopy copy, whole;
    copy.Resize(kW, kH, w, h);
    copy.UpdateAll(before.data(), kW);
    std::vector<uint32_t> old(copy.pixels(), copy.pixels() + size_t(w) * h);
    platform::ViewRect changed = copy.Update(after.data(), kW, l, t, r, b);
    whole.Resize(kW, kH, w, h);
    whole.UpdateAll(after.data(), kW);
    Placement p;
    p.width = w;
    p.height = h;
    p.srcWidth = kW;
    p.srcHeight = kH;
    platform::ViewRect shows = platform::ClientRectToView(p, l, t, r, b);
    EXPECT_EQ(changed.left, shows.left);
    EXPECT_EQ(changed.top, shows.top);
    EXPECT_EQ(changed.right, shows.right);
    EXPECT_EQ(changed.bottom, shows.bottom);
    int wrong = 0, touchedOutside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * w + x;
            wrong += copy.pixels()[i] != whole.pixels()[i];
            bool inside = x >= shows.left && x < shows.right && y >= shows.top && y < shows.bottom;
            if (!inside) touchedOutside += copy.pixels()[i] != old[i];
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(touchedOutside, 0);
}

// A drag step: the outline of a square and a diagonal moved by a few pixels inside the
// box around them. Redrawing what changed gives what a whole new copy gives.
TEST_P(AnySize, AMovedOutlineEqualsACopyOfTheWhole) {
    const int w = GetParam().w, h = GetParam().h;
    auto drawn = [](int at) {
        std::vector<uint32_t> p = Pattern(kW, kH, 8);
        for (int i = 0; i < 45; ++i) {
            for (int k : {0, 44}) {
                p[size_t(200 + k) * kW + at + i] ^= 0xFFFFFF;
                p[size_t(200 + i) * kW + at + k] ^= 0xFFFFFF;
            }
            p[size_t(300 + i) * kW + at + i] ^= 0xFFFFFF;
        }
        return p;
    };
    ScaledCopy copy, whole;
    copy.Resize(kW, kH, w, h);
    copy.UpdateAll(drawn(160).data(), kW);
    for (int at : {166, 163, 170, 160}) {
        std::vector<uint32_t> now = drawn(at);
        copy.Update(now.data(), kW, 150, 190, 230, 360);
        whole.Resize(kW, kH, w, h);
        whole.UpdateAll(now.data(), kW);
        EXPECT_TRUE(std::equal(whole.pixels(), whole.pixels() + size_t(w) * h, copy.pixels())) << "at " << at;
    }
}

// Drawn straight into another buffer (a window's own), a rectangle of the view comes out
// as in the copy, and nothing beside it in that buffer is written.
TEST_P(AnySize, DrawingARectangleIntoAnotherBufferMatchesTheCopy) {
    const int w = GetParam().w, h = GetParam().h;
    std::vector<uint32_t> src = Pattern(kW, kH, 10);
    ScaledCopy copy, drawer;
    copy.Resize(kW, kH, w, h);
    copy.UpdateAll(src.data(), kW);
    drawer.Resize(kW, kH, w, h);
    const platform::ViewRect want{w / 5 + 1, h / 4 + 3, w / 5 + 1 + w / 3, h / 4 + 3 + h / 3};
    // The buffer is larger than the rectangle, with a margin of 7 pixels and a wider row.
    const int margin = 7, stride = (want.right - want.left) + 2 * margin + 5;
    const int rows = (want.bottom - want.top) + 2 * margin;
    const uint32_t mark = 0x0BADF00Du;
    std::vector<uint32_t> buffer(size_t(stride) * rows, mark);
    platform::ViewRect got =
        drawer.Draw(src.data(), kW, want, buffer.data() + size_t(margin) * stride + margin, size_t(stride));
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.bottom, want.bottom);
    int wrong = 0, outside = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < stride; ++x) {
            int vx = want.left + x - margin, vy = want.top + y - margin;
            bool inside = vx >= want.left && vx < want.right && vy >= want.top && vy < want.bottom;
            uint32_t px = buffer[size_t(y) * stride + x];
            if (inside)
                wrong += px != copy.pixels()[size_t(vy) * w + vx];
            else
                outside += px != mark;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(outside, 0);
}

// Each shown pixel is the average of the drawing under it, weighted by area, to within the
// rounding of the weights: computed here the long way, in floating point.
TEST_P(AnySize, EachPixelIsTheAreaWeightedAverageOfTheDrawingUnderIt) {
    const int w = GetParam().w, h = GetParam().h;
    std::vector<uint32_t> src = Pattern(kW, kH, 9);
    ScaledCopy copy;
    copy.Resize(kW, kH, w, h);
    copy.UpdateAll(src.data(), kW);
    // How much of shown pixel d (of shown) drawing pixel i (of n) covers, as a share of d.
    auto share = [](int d, int shown, int i, int n) {
        double from = double(d) * n / shown, to = double(d + 1) * n / shown;
        return std::max(0.0, std::min(to, i + 1.0) - std::max(from, double(i))) / (to - from);
    };
    int worst = 0;
    const int step = std::max(1, std::min(w, h) / 150);
    for (int y = 0; y < h; y += step)
        for (int x = 0; x < w; x += step) {
            double sum[3] = {0, 0, 0};
            for (int j = y * kH / h; j < kH && j * h < (y + 1) * kH; ++j)
                for (int i = x * kW / w; i < kW && i * w < (x + 1) * kW; ++i) {
                    double a = share(y, h, j, kH) * share(x, w, i, kW);
                    uint32_t c = src[size_t(j) * kW + i];
                    for (int k = 0; k < 3; ++k) sum[k] += a * ((c >> (8 * k)) & 0xFF);
                }
            uint32_t shown = copy.pixels()[size_t(y) * w + x];
            const int got[3] = {int((shown >> 16) & 0xFF), int((shown >> 8) & 0xFF), int(shown & 0xFF)};
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(got[k] - int(std::lround(sum[k]))));
        }
    // Weights are kept in 256ths a direction, so a blend may land one level off.
    EXPECT_LE(worst, 2);
}

// Enlargements and reductions by simple ratios (400 x 300, 100 x 75) make weights that
// come out exact; a reduction by an awkward ratio (532 x 399: 640 / 532, a shown pixel
// over two or three drawing pixels in 256ths that do not divide evenly) is the one
// that shows weights not adding up to 256.
INSTANTIATE_TEST_SUITE_P(Views, AnySize,
                         ::testing::Values(ViewSize{640, 480}, ViewSize{760, 570}, ViewSize{984, 738},
                                           ViewSize{1280, 960}, ViewSize{1400, 1050}, ViewSize{1920, 1440},
                                           ViewSize{400, 300}, ViewSize{2880, 2160}, ViewSize{2600, 1950},
                                           ViewSize{100, 75}, ViewSize{532, 399}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

// Between whole factors only what changed since the copy was last brought up to date is
// redrawn: a pixel of the copy that shows no changed drawing pixel is not written, even
// inside the rectangle.
TEST(ScaledCopy, RedrawsOnlyTheDrawingPixelsThatChanged) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1000, 750}, Case{1400, 1050}, Case{2600, 1950}}) {
        std::vector<uint32_t> src = Pattern(kW, kH, 5);
        ScaledCopy copy, whole;
        copy.Resize(kW, kH, c.w, c.h);
        copy.UpdateAll(src.data(), kW);
        // Mark the copy, then change two pixels far apart inside a large rectangle.
        const uint32_t mark = 0x12345678u;
        std::fill(copy.pixels(), copy.pixels() + size_t(c.w) * c.h, mark);
        src[size_t(40) * kW + 30] ^= 0xFFFFFF;
        src[size_t(300) * kW + 500] ^= 0xFFFFFF;
        platform::ViewRect r = copy.Update(src.data(), kW, 0, 0, kW, kH);
        whole.Resize(kW, kH, c.w, c.h);
        whole.UpdateAll(src.data(), kW);
        Placement p;
        p.width = c.w;
        p.height = c.h;
        p.srcWidth = kW;
        p.srcHeight = kH;
        platform::ViewRect a = platform::ClientRectToView(p, 30, 40, 31, 41), b = platform::ClientRectToView(p, 500, 300, 501, 301);
        EXPECT_EQ(r.left, a.left) << c.w;
        EXPECT_EQ(r.top, a.top) << c.w;
        EXPECT_EQ(r.right, b.right) << c.w;
        EXPECT_EQ(r.bottom, b.bottom) << c.w;
        int wrongInside = 0, writtenElsewhere = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                size_t i = size_t(y) * c.w + x;
                bool showsA = x >= a.left && x < a.right && y >= a.top && y < a.bottom;
                bool showsB = x >= b.left && x < b.right && y >= b.top && y < b.bottom;
                if (showsA || showsB)
                    wrongInside += copy.pixels()[i] != whole.pixels()[i];
                else
                    writtenElsewhere += copy.pixels()[i] != mark;
            }
        EXPECT_EQ(wrongInside, 0) << c.w;
        EXPECT_EQ(writtenElsewhere, 0) << c.w;
        // Nothing changed since: nothing is redrawn.
        platform::ViewRect none = copy.Update(src.data(), kW, 0, 0, kW, kH);
        EXPECT_EQ(none.right - none.left, 0) << c.w;
    }
}

// At whole factors the rectangle asked about is made again whole (cheaper than telling
// what changed there), and comes out the same.
TEST(ScaledCopy, AtWholeFactorsTheWholeRectangleIsRedrawn) {
    for (int f : {1, 2, 3, 4, 5}) {
        std::vector<uint32_t> src = Pattern(kW, kH, 13);
        ScaledCopy copy, whole;
        copy.Resize(kW, kH, kW * f, kH * f);
        copy.UpdateAll(src.data(), kW);
        src[size_t(50) * kW + 60] ^= 0xFFFFFF;
        platform::ViewRect r = copy.Update(src.data(), kW, 40, 40, 80, 70);
        EXPECT_EQ(r.left, 40 * f);
        EXPECT_EQ(r.top, 40 * f);
        EXPECT_EQ(r.right, 80 * f);
        EXPECT_EQ(r.bottom, 70 * f);
        whole.Resize(kW, kH, kW * f, kH * f);
        whole.UpdateAll(src.data(), kW);
        EXPECT_TRUE(std::equal(whole.pixels(), whole.pixels() + size_t(kW * f) * kH * f, copy.pixels())) << f;
    }
}

// A change outside the rectangle given is not looked at then, and is redrawn once a later
// rectangle takes it in.
TEST(ScaledCopy, AChangeOutsideTheRectangleWaitsForOneThatHoldsIt) {
    std::vector<uint32_t> src = Pattern(kW, kH, 6);
    ScaledCopy copy, whole;
    copy.Resize(kW, kH, 1000, 750);
    copy.UpdateAll(src.data(), kW);
    src[size_t(10) * kW + 10] = 0x00FF00FFu;
    platform::ViewRect r = copy.Update(src.data(), kW, 100, 100, 200, 200);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(copy.pixels()[size_t(16) * 1000 + 16], Argb(Pattern(kW, kH, 6)[size_t(10) * kW + 10]));
    copy.Update(src.data(), kW, 0, 0, 50, 50);
    whole.Resize(kW, kH, 1000, 750);
    whole.UpdateAll(src.data(), kW);
    EXPECT_TRUE(std::equal(whole.pixels(), whole.pixels() + 1000 * 750, copy.pixels()));
}

// Into a buffer of the caller's: a drawing pixel shown only in part by a paint is not
// taken as drawn, so that the next changes redraw the rest of its square, whether it
// stays or changes back (an inverted outline inverted again, say).
TEST(ScaledCopy, APixelPaintedInPartIsRedrawnWholeByTheNextChanges) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1920, 1440}, Case{1000, 750}})
      for (bool changesBack : {false, true}) {
        std::vector<uint32_t> src = Pattern(kW, kH, 11);
        ScaledCopy drawer, fresh;
        drawer.Resize(kW, kH, c.w, c.h);
        fresh.Resize(kW, kH, c.w, c.h);
        std::vector<uint32_t> buffer(size_t(c.w) * c.h), want(size_t(c.w) * c.h);
        drawer.Draw(src.data(), kW, platform::ViewRect{0, 0, c.w, c.h}, buffer.data(), size_t(c.w));
        // Pixel (100, 100) changes; a paint shows only the left part of its square.
        const uint32_t before = src[size_t(100) * kW + 100];
        src[size_t(100) * kW + 100] = 0x00FF00FFu;
        Placement p;
        p.width = c.w;
        p.height = c.h;
        p.srcWidth = kW;
        p.srcHeight = kH;
        platform::ViewRect square = platform::ClientRectToView(p, 100, 100, 101, 101);
        platform::ViewRect left{square.left, square.top, square.left + 1, square.bottom};
        drawer.Draw(src.data(), kW, left, buffer.data() + size_t(left.top) * c.w + left.left, size_t(c.w));
        // It stays or changes back, and the box around it is redrawn as changes.
        if (changesBack) src[size_t(100) * kW + 100] = before;
        drawer.DrawChanges(src.data(), kW, 90, 90, 110, 110, buffer.data(), size_t(c.w));
        fresh.Draw(src.data(), kW, platform::ViewRect{0, 0, c.w, c.h}, want.data(), size_t(c.w));
        EXPECT_EQ(buffer, want) << c.w << (changesBack ? ", changed back" : ", stayed");
      }
}

// After Forget (the buffer is a new one), everything asked about is redrawn.
TEST(ScaledCopy, AfterForgettingEverythingAskedAboutIsRedrawn) {
    std::vector<uint32_t> src = Pattern(kW, kH, 12);
    ScaledCopy drawer;
    drawer.Resize(kW, kH, 1000, 750);
    std::vector<uint32_t> buffer(size_t(1000) * 750);
    drawer.Draw(src.data(), kW, platform::ViewRect{0, 0, 1000, 750}, buffer.data(), 1000);
    std::vector<uint32_t> want = buffer;
    std::fill(buffer.begin(), buffer.end(), 0x12345678u);
    platform::ViewRect none = drawer.DrawChanges(src.data(), kW, 0, 0, kW, kH, buffer.data(), 1000);
    EXPECT_EQ(none.right - none.left, 0) << "nothing changed, nothing drawn";
    drawer.Forget();
    drawer.DrawChanges(src.data(), kW, 0, 0, kW, kH, buffer.data(), 1000);
    EXPECT_EQ(buffer, want);
}

TEST(ScaledCopy, WritesTheOrderTheScreenWants) {
    std::vector<uint32_t> src(4 * 3, 0x00112233u);  // red 0x33, green 0x22, blue 0x11
    ScaledCopy argb(platform::PixelOrder::Argb32), rgba(platform::PixelOrder::Rgba8888);
    argb.Resize(4, 3, 8, 6);
    rgba.Resize(4, 3, 6, 4);
    argb.UpdateAll(src.data(), 4);
    rgba.UpdateAll(src.data(), 4);
    EXPECT_EQ(argb.pixels()[0], 0xFF332211u);
    EXPECT_EQ(rgba.pixels()[0], 0xFF112233u);
    EXPECT_EQ(rgba.pixels()[6 * 4 - 1], 0xFF112233u);
}

TEST(ScaledCopy, AnEmptyOrOutsideRectangleChangesNothing) {
    std::vector<uint32_t> src = Pattern(kW, kH, 3);
    ScaledCopy copy;
    copy.Resize(kW, kH, 800, 600);
    copy.UpdateAll(src.data(), kW);
    std::vector<uint32_t> old(copy.pixels(), copy.pixels() + 800 * 600);
    std::vector<uint32_t> other = Pattern(kW, kH, 4);
    platform::ViewRect r1 = copy.Update(other.data(), kW, 700, 10, 800, 20);
    platform::ViewRect r2 = copy.Update(other.data(), kW, 30, 30, 30, 90);
    EXPECT_EQ(r1.right - r1.left, 0);
    EXPECT_EQ(r2.right - r2.left, 0);
    EXPECT_TRUE(std::equal(old.begin(), old.end(), copy.pixels()));
}

}  // namespace
