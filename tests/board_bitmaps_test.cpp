// A bitmap of the board that is missing, unreadable or damaged: the game draws its own in
// its place, says once which file it replaced, and plays as usual; when not even that can
// be made, it says so in a message box and ends cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/file_access.h"
#include "shell/bitmap_art.h"
#include "platform/gdi/gdi.h"
#include "tests/support/headless_game.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using quiltora_test::HeadlessGame;
using quiltora_test::ScopedEnv;

// Where the board shows each bitmap, and how much of it is the bitmap's own (the label
// panels' right-hand parts hold the value texts).
struct Placed {
    const char* name;
    int x, y, width, height;
};
const Placed kPlaced[] = {{"HORZPALLET", 116, 28, 512, 73}, {"SAVEMODE", 335, 4, 80, 20}, {"SKILLLEVEL", 458, 4, 80, 20}};

std::string SmallValidBmp() { return platform::gdi::EncodeBmp4(platform::Surface(10, 10, 0xC0C0C0)); }

std::string RealBytes(const std::string& name) {
    std::ifstream in(std::string(QUILTORA_SOURCE_DATA_DIR) + "/bitmaps/" + name + ".bmp", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Damage {
    const char* name;
    const char* bitmap;
    std::string bytes;  // the file put in its place; "" with unreadable
    bool unreadable;    // the real bitmaps are there, but every file open fails while the game starts
    const char* says;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

const Damage kDamages[] = {
    {"BarGarbage", "HORZPALLET", "this is no bitmap", false, "is damaged or cannot be read"},
    {"BarCutShort", "HORZPALLET", RealBytes("HORZPALLET").substr(0, 400), false, "is damaged or cannot be read"},
    {"BarWrongSize", "HORZPALLET", SmallValidBmp(), false, "is damaged: 10 x 10 pixels, where the board needs 512 x 73"},
    {"SaveModeGarbage", "SAVEMODE", "BM", false, "is damaged or cannot be read"},
    {"SaveModeWrongSize", "SAVEMODE", SmallValidBmp(), false, "is damaged: 10 x 10 pixels"},
    {"SkillLevelCutShort", "SKILLLEVEL", RealBytes("SKILLLEVEL").substr(0, 60), false, "is damaged or cannot be read"},
    {"AllUnreadable", "HORZPALLET", "", true, "is damaged or cannot be read"},
};

class DamagedBitmap : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedBitmap, IsReplacedByTheGamesOwnDrawing) {
    const Damage& d = GetParam();
    HeadlessGame game;
    const fs::path data = fs::path(game.Folder()) / "data";
    fs::create_directories(data / "bitmaps");
    // Unreadable files are there all the same, in the test's own data folder: the game must
    // find them there whatever other data folders this build knows (a package's build knows
    // none but the one it installs to).
    if (d.unreadable) {
        for (const Placed& p : kPlaced)
            std::ofstream(data / "bitmaps" / (std::string(p.name) + ".bmp"), std::ios::binary) << RealBytes(p.name);
    } else {
        std::ofstream(data / "bitmaps" / (std::string(d.bitmap) + ".bmp"), std::ios::binary) << d.bytes;
    }
    ScopedEnv env("QUILTORA_DATA_DIR", data.string());

    std::vector<uint32_t> screen;
    int width = 0;
    COLORREF calibrated[7] = {};
    game.DismissAbout();
    game.Script().Do([&] {
        platform::ClearFileFaults();
        const platform::Surface* s = game.Screen();
        ASSERT_NE(s, nullptr);
        screen = s->pixels;
        width = s->width;
        for (int i = 0; i < 7; i++) calibrated[i] = SHAPE[i].lShapeColor;
    });
    game.Script().MenuCommand(10);
    if (d.unreadable) platform::SetFileFault(platform::FileCall::Open, 1, -1, true, platform::FileError::Missing);
    ::testing::internal::CaptureStderr();
    game.Run();
    const std::string told = ::testing::internal::GetCapturedStderr();
    platform::ClearFileFaults();

    EXPECT_NE(told.find(std::string("the bitmap ") + d.bitmap + " in " + (data / "bitmaps").string() + "/"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find(d.says), std::string::npos) << told;
    EXPECT_EQ(told.find(std::string("the bitmap ") + d.bitmap, told.find(d.bitmap) + 1), std::string::npos)
        << "told once: " << told;
    EXPECT_TRUE(game.Record().MessageBoxes().empty());
    ASSERT_FALSE(screen.empty());
    // The board shows the drawing, pixel for pixel, where the bitmap belongs.
    for (const Placed& p : kPlaced) {
        const platform::Surface art = shell::MakeResourceArt(p.name);
        int wrong = 0;
        for (int y = 0; y < p.height; y++)
            for (int x = 0; x < p.width; x++)
                wrong += (screen[size_t(p.y + y) * size_t(width) + size_t(p.x + x)] & 0xFFFFFF) !=
                         (art.At(x, y) & 0xFFFFFF);
        EXPECT_EQ(wrong, 0) << p.name;
    }
    // And the colour calibration found every piece in its button.
    for (int i = 0; i < 7; i++) {
        const uint32_t onScreen = screen[size_t(ptToolShape[i].y) * size_t(width) + size_t(ptToolShape[i].x)];
        EXPECT_EQ(calibrated[i] & 0xFFFFFF, onScreen & 0xFFFFFF) << "piece " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedBitmap, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardBitmaps, WithoutAnyWayToMakeThemTheGameSaysSoAndEnds) {
    HeadlessGame game;
    // No drawing object can be made any more: the GDI's handles are all taken.
    std::vector<HBRUSH> taken;
    for (HBRUSH h; (h = CreateSolidBrush(RGB(1, 2, 3))) != 0;) taken.push_back(h);
    ASSERT_GT(taken.size(), 1000u);
    platform::SetFileFault(platform::FileCall::Open, 1, -1, true, platform::FileError::Missing);
    const int rc = game.Run();
    platform::ClearFileFaults();
    for (HBRUSH h : taken) DeleteObject(h);

    EXPECT_EQ(rc, 0);
    EXPECT_EQ(game.Main(), 0) << "no window is left";
    const auto& boxes = game.Record().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The board's bitmaps could neither be loaded nor drawn.\nQUILTORAs cannot start.");
    EXPECT_EQ(boxes[0].caption, "!! ERROR !!");
}

}  // namespace
