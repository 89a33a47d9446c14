// The desktop icons: the generator reproduces the committed theme icons, the 32-pixel one is
// the program's own icon, and every size is drawn at its own resolution from the same art.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "QUILTORA.h"
#include "platform/surface.h"
#include "platform/gdi/gdi.h"
#include "shell/icon_art.h"

namespace {

constexpr uint32_t kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128),
                   kFace = RGB(192, 192, 192), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255),
                   kMagenta = RGB(255, 0, 255);

const std::filesystem::path kTheme = std::filesystem::path(QUILTORA_SOURCE_DATA_DIR) / "icons" / "hicolor";

std::filesystem::path PngOf(int size) {
    std::string d = std::to_string(size) + "x" + std::to_string(size);
    return kTheme / d / "apps" / "quiltoras.png";
}

// The PNG's pixels as 0x00bbggrr words; an empty surface when it cannot be read.
platform::Surface ReadPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    platform::Surface s(int(image.width), int(image.height));
    for (size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = RGB(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return s;
}

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(DesktopIcons, TheGeneratorReproducesTheCommittedThemeIcons) {
    for (int size : shell::IconSizes()) {
        platform::Surface committed = ReadPng(PngOf(size));
        ASSERT_EQ(committed.width, size) << PngOf(size);
        ASSERT_EQ(committed.height, size) << PngOf(size);
        EXPECT_TRUE(committed.pixels == shell::MakeIcon(size).pixels) << size << " differs";
    }
    std::string svg = ReadText(kTheme / "scalable" / "apps" / "quiltoras.svg");
    ASSERT_FALSE(svg.empty());
    EXPECT_EQ(svg, shell::MakeIconSvg());
}

TEST(DesktopIcons, TheirThirtyTwoPixelIconIsTheProgramIcon) {
    const platform::Surface* program = platform::gdi::IconSurface(LoadIcon(0, szProgName));
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(ReadPng(PngOf(32)).pixels == program->pixels);
}

class IconAtSize : public ::testing::TestWithParam<int> {
protected:
    int n = GetParam();
    platform::Surface icon = shell::MakeIcon(GetParam());
    // A point of the 32-pixel art at this size.
    int At(double x32, double y32) const {
        return int(icon.At(int((x32 + 0.5) * n / 32), int((y32 + 0.5) * n / 32)));
    }
};

TEST_P(IconAtSize, UsesOnlyTheArtsColoursWithoutBlending) {
    ASSERT_EQ(icon.width, n);
    ASSERT_EQ(icon.height, n);
    for (uint32_t p : icon.pixels)
        ASSERT_TRUE(p == kBlack || p == kWhite || p == kGrey || p == kFace || p == kRed || p == kBlue ||
                    p == kMagenta)
            << std::hex << p;
}

TEST_P(IconAtSize, RaisedTileWithTheThreePiecesInTheirPlaces) {
    EXPECT_EQ(icon.At(0, 0), kWhite);
    EXPECT_EQ(icon.At(0, n - 2), kWhite);
    EXPECT_EQ(icon.At(n - 1, n - 1), kGrey);
    EXPECT_EQ(icon.At(n - 1, 2), kGrey);
    EXPECT_EQ(At(8, 8), kRed);        // inside the triangle
    EXPECT_EQ(At(23, 12), kBlue);     // the square's centre
    EXPECT_EQ(At(17.5, 23.5), kMagenta);  // the parallelogram's centre
    EXPECT_EQ(At(27, 4), kFace);      // the free corner at the top right
    EXPECT_EQ(At(5, 25), kFace);      // and at the bottom left
}

// Drawn at its own resolution, not scaled up: the triangle's slanted edge climbs one pixel a
// row at every size, and the outline is as thick as one pixel of the 32-pixel art.
TEST_P(IconAtSize, SlantedEdgesStepOnePixelARowAndOutlinesScale) {
    int previous = -1;
    const int top = (6 * n) / 32, bottom = (16 * n) / 32;
    for (int y = top; y < bottom; ++y) {
        int lastRed = -1;
        for (int x = 0; x < n; ++x)
            if (icon.At(x, y) == kRed) lastRed = x;
        ASSERT_GE(lastRed, 0) << "row " << y;
        if (previous >= 0) {
            EXPECT_LE(std::abs(lastRed - previous), 1) << "row " << y;
        }
        previous = lastRed;
    }
    // Down the middle of the square, through its top edge.
    const int x = (23 * n) / 32;
    int black = 0;
    for (int y = (6 * n) / 32; y < (12 * n) / 32; ++y) black += icon.At(x, y) == kBlack;
    const int expected = std::max(1, int(std::lround(n / 32.0)));
    EXPECT_GE(black, expected - 1);
    EXPECT_LE(black, expected + 1);
    EXPECT_GE(black, 1);
}

INSTANTIATE_TEST_SUITE_P(Theme, IconAtSize, ::testing::ValuesIn(shell::IconSizes()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Size" + std::to_string(info.param);
                         });

}  // namespace
