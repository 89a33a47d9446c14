// The bitmaps and the icon: the generator reproduces the committed files byte for byte
// (the desktop's icons: icons_test),
// they load by name with their sizes, and the shape bar has the geometry the board's
// drawing relies on (bevels, separators, closed piece outlines around the fill seeds).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "QUILTORA.h"
#include "platform/surface.h"
#include "shell/bitmap_art.h"
#include "tests/support/case_name.h"

namespace {

constexpr uint32_t kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128),
                   kFace = RGB(192, 192, 192);
const uint32_t kPieceColour[7] = {RGB(0, 0, 255), RGB(255, 0, 0),   RGB(128, 0, 128), RGB(128, 128, 0),
                                  RGB(128, 0, 0), RGB(0, 128, 0), RGB(255, 0, 255)};

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(Bitmaps, TheGeneratorReproducesTheCommittedFilesByteForByte) {
    if (!platform::gdi::UsingFreeTypeFont()) GTEST_SKIP() << "the label font is not installed";
    for (const std::string& name : shell::ResourceArtNames()) {
        std::string committed = ReadFile(std::filesystem::path(QUILTORA_SOURCE_DATA_DIR) / "bitmaps" / (name + ".bmp"));
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(platform::gdi::EncodeBmp4(shell::MakeResourceArt(name)) == committed) << name << " differs";
    }
}

struct SizeCase {
    const char* name;
    int width, height;
};

class BitmapSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BitmapSize, LoadsByNameWithItsSizeInTheSixteenColours) {
    HBITMAP bm = LoadBitmap(0, GetParam().name);
    ASSERT_NE(bm, 0);
    BITMAP info{};
    ASSERT_NE(GetObject(bm, sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, GetParam().width);
    EXPECT_EQ(info.bmHeight, GetParam().height);
    const platform::Surface* px = platform::gdi::BitmapSurface(bm);
    ASSERT_NE(px, nullptr);
    for (uint32_t p : px->pixels) {
        bool vga = false;
        for (COLORREF c : platform::gdi::kVgaPalette) vga |= p == c;
        ASSERT_TRUE(vga) << std::hex << p;
    }
    DeleteObject(bm);
}

INSTANTIATE_TEST_SUITE_P(All, BitmapSize,
                         ::testing::Values(SizeCase{"HORZPALLET", 512, 73}, SizeCase{"SAVEMODE", 117, 20},
                                           SizeCase{"SKILLLEVEL", 170, 20}, SizeCase{"SHAPEPALLET", 50, 351}),
                         quiltora_test::ByName());

TEST(Bitmaps, TheProgramIconLoadsByTheProgramName) {
    HICON icon = LoadIcon(0, szProgName);
    ASSERT_NE(icon, 0);
    const platform::Surface* px = platform::gdi::IconSurface(icon);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->width, 32);
    EXPECT_EQ(px->height, 32);
    EXPECT_EQ(px->At(0, 0), kWhite);    // the bevel at the top left
    EXPECT_EQ(px->At(31, 31), kGrey);   // and at the bottom right
    EXPECT_EQ(px->At(7, 7), RGB(255, 0, 0));   // the red triangle
    EXPECT_EQ(px->At(23, 12), RGB(0, 0, 255)); // the blue square
    EXPECT_EQ(px->At(17, 24), RGB(255, 0, 255));  // the magenta parallelogram
}

class ShapeBar : public ::testing::Test {
protected:
    platform::Surface bar = shell::MakeResourceArt("HORZPALLET");
    uint32_t At(int x, int y) const { return bar.At(x, y); }
};

TEST_F(ShapeBar, SeparatorColumnsAndFrameRowsAreBlack) {
    for (int k = 0; k <= 7; ++k)
        for (int y = 0; y < 73; ++y) EXPECT_EQ(At(73 * k, y), kBlack) << k << "," << y;
    for (int x = 0; x < 512; ++x) {
        EXPECT_EQ(At(x, 0), kBlack) << x;
        // The bottom row is black but where the first bevel line ends (one column per button).
        if ((x - 1) % 73 != 0) {
            EXPECT_EQ(At(x, 72), kBlack) << x;
        }
    }
}

TEST_F(ShapeBar, BevelsLieWhereInvertToolDrawsThem) {
    for (int k = 0; k < 7; ++k) {
        const int X = 1 + 73 * k;  // xToolCoord[k] - 116
        for (int i = 0; i < 3; ++i) {
            // White: the top rows 1..3 and the left columns, grey: the right columns and
            // the bottom rows 69..71 (inner ends of each line excepted).
            EXPECT_EQ(At(X + i, 40), kWhite) << k;
            EXPECT_EQ(At(X + 35, 1 + i), kWhite) << k;
            EXPECT_EQ(At(X + 71 - i, 40), kGrey) << k;
            EXPECT_EQ(At(X + 35, 71 - i), kGrey) << k;
        }
        EXPECT_EQ(At(X + 3, 40), kFace);
        EXPECT_EQ(At(X + 68, 40), kFace);
        EXPECT_EQ(At(X + 35, 4), kFace);
        EXPECT_EQ(At(X + 35, 68), kFace);
    }
}

struct ImageSpan {
    int x0, x1, y0, y1;  // inclusive, from the separator column and the bitmap's top row
};
const ImageSpan kSpans[7] = {{10, 62, 10, 62}, {10, 62, 10, 62}, {18, 55, 18, 55}, {24, 50, 23, 49},
                             {24, 50, 23, 49}, {24, 50, 23, 49}, {10, 62, 23, 49}};

TEST_F(ShapeBar, PieceImagesSpanTheirBoxesInTheirColoursAroundTheSeeds) {
    for (int k = 0; k < 7; ++k) {
        int minX = 999, maxX = -1, minY = 999, maxY = -1;
        for (int y = 4; y < 69; ++y)
            for (int x = 4; x < 69; ++x) {
                uint32_t p = At(73 * k + x, y);
                if (p == kFace) continue;
                EXPECT_TRUE(p == kBlack || p == kPieceColour[k]) << k << " " << x << "," << y;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        EXPECT_EQ(minX, kSpans[k].x0) << k;
        EXPECT_EQ(maxX, kSpans[k].x1) << k;
        EXPECT_EQ(minY, kSpans[k].y0) << k;
        EXPECT_EQ(maxY, kSpans[k].y1) << k;
        POINT seed{int16_t(ptToolShape[k].x - 116), int16_t(ptToolShape[k].y - 28)};
        EXPECT_EQ(At(seed.x, seed.y), kPieceColour[k]) << k;
    }
}

TEST_F(ShapeBar, EachOutlineIsClosedSoAFillFromTheSeedStaysInside) {
    HDC hdc = platform::gdi::CreateSurfaceDC(&bar);
    HBRUSH probe = CreateSolidBrush(RGB(0, 255, 255));
    SelectObject(hdc, probe);
    for (int k = 0; k < 7; ++k) {
        platform::Surface before = bar;
        ASSERT_TRUE(FloodFill(hdc, ptToolShape[k].x - 116, ptToolShape[k].y - 28, RGB(0, 0, 0)));
        for (size_t i = 0; i < bar.pixels.size(); ++i) {
            if (bar.pixels[i] == before.pixels[i]) continue;
            // Only the piece's own colour was replaced, inside its image box.
            int x = int(i % 512), y = int(i / 512);
            ASSERT_EQ(before.pixels[i], kPieceColour[k]);
            ASSERT_GE(x - 73 * k, kSpans[k].x0);
            ASSERT_LE(x - 73 * k, kSpans[k].x1);
            ASSERT_GE(y, kSpans[k].y0);
            ASSERT_LE(y, kSpans[k].y1);
        }
        // Every pixel of the piece colour is reached from the seed.
        for (int y = 0; y < 73; ++y)
            for (int x = 73 * k; x < 73 * k + 73; ++x) ASSERT_NE(bar.At(x, y), kPieceColour[k]) << k;
    }
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(probe);
    DeleteDC(hdc);
}

TEST(LabelPanels, FrameBevelAndAnEmptyRightPartForTheValue) {
    struct Panel {
        const char* name;
        int width, valueX;  // value text start inside the panel
    };
    for (const Panel& p : {Panel{"SAVEMODE", 117, 419 - 335}, Panel{"SKILLLEVEL", 170, 543 - 458}}) {
        platform::Surface s = shell::MakeResourceArt(p.name);
        EXPECT_EQ(s.At(0, 0), kBlack) << p.name;
        EXPECT_EQ(s.At(p.width - 1, 19), kBlack) << p.name;
        EXPECT_EQ(s.At(5, 1), kWhite) << p.name;
        EXPECT_EQ(s.At(1, 5), kWhite) << p.name;
        EXPECT_EQ(s.At(5, 18), kGrey) << p.name;
        EXPECT_EQ(s.At(p.width - 2, 5), kGrey) << p.name;
        int ink = 0;
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < p.width - 2; ++x) {
                uint32_t c = s.At(x, y);
                if (x >= p.valueX - 1) {
                    EXPECT_EQ(c, kFace) << p.name << " " << x << "," << y;  // free for the value
                } else {
                    EXPECT_TRUE(c == kFace || c == kBlack);
                    ink += c == kBlack;
                }
            }
        EXPECT_GT(ink, 50) << p.name;
    }
}

}  // namespace
