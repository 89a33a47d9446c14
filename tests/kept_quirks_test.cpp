// Quirks of the original kept on purpose, each played where the player meets it and checked
// by the pixels or values that make it visible, so that "fixing" one fails here with a
// message that says which quirk went. (Quirks pinned beside their own code: the rounding
// rule in round_float_test and transforms_test, the first snap in transforms_test, the
// 294 after "+" in selpic_test, blocking sounds in sounds_test, the calibration inside
// the About box in shell_startup_test; docs/COMPATIBILITY.md names them all.)
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "QUILTORA.h"
#include "tests/play_scenarios.h"

using namespace play_test;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

void Play(const std::function<void(HeadlessGame&, HeadlessBackend&)>& scenario) {
    HeadlessGame game;
    game.DismissAbout();
    scenario(game, game.Script());
    game.Run();
    EXPECT_EQ(game.Script().PendingSteps(), 0u) << "the whole script was played";
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

// Rows of the board inside its border, where the centre line runs.
int RowsOfColour(HeadlessGame& game, int x, COLORREF colour) {
    int n = 0;
    for (int y = 104; y <= 426; ++y) n += game.Pixel(x, y) == colour;
    return n;
}

// At Expert the silhouette's area is cleared by a rectangle whose left border (column 315)
// stands beside the centre line (column 314): once a picture is shown the board has a
// double line there. Before any picture the centre line is single.
constexpr int kRows = 426 - 104 + 1;

TEST(KeptQuirk, AtExpertAShownPictureMakesTheCentreLineDouble) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(1));
        s.Do([&game] {
            ASSERT_EQ(nLevel, 3);
            EXPECT_EQ(RowsOfColour(game, 314, kBlack), kRows) << "the centre line";
            EXPECT_EQ(RowsOfColour(game, 315, kWhite), kRows) << "no second line before a picture";
        });
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.PressInDialog("SELPIC", IDOK);
        s.Do([&game] {
            ASSERT_EQ(nPicOnBoard, 1);
            EXPECT_EQ(RowsOfColour(game, 314, kBlack), kRows) << "the centre line";
            EXPECT_EQ(RowsOfColour(game, 315, kBlack), kRows) << "the clearing's left border beside it";
            EXPECT_EQ(RowsOfColour(game, 316, kWhite), kRows) << "and only one column of it";
            EXPECT_EQ(RowsOfColour(game, 313, kWhite), kRows);
            // A full repaint draws the same double line: it is the picture's, not a leftover.
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

// The window class asks for no double clicks, so the second click of a double click is a
// second press: a double click on a piece turns it twice, left counter-clockwise, right
// clockwise.
struct DoubleClickCase {
    const char* name;
    UINT down, doubleClick, up;
    WPARAM keys;
    int direction;  // RotateShapePoints: 1 counter-clockwise, 0 clockwise
};

class KeptDoubleClick : public ::testing::TestWithParam<DoubleClickCase> {};

TEST_P(KeptDoubleClick, OnAPieceTurnsItTwice) {
    const DoubleClickCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);  // the square, its centre at (182, 229)
        auto placed = std::make_shared<std::array<POINT, 6>>();
        s.Do([placed] { std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, placed->begin()); });
        s.Mouse(c.down, c.keys, 182, 229);
        s.Mouse(c.up, 0, 182, 229);
        s.Mouse(c.doubleClick, c.keys, 182, 229);
        s.Mouse(c.up, 0, 182, 229);
        s.Do([&game, placed, c] {
            POINT turned[6];
            std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, turned);
            // Two steps of the same turn from where it lay.
            std::copy(placed->begin(), placed->end(), SHAPE[3].ptcurr);
            RotateShapePoints(3, c.direction);
            POINT once[6];
            std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, once);
            RotateShapePoints(3, c.direction);
            EXPECT_TRUE(SamePoints(turned, SHAPE[3].ptcurr))
                << "turned to " << PointsText(turned) << ", twice would be " << PointsText(SHAPE[3].ptcurr)
                << ", once " << PointsText(once);
            std::copy(turned, turned + 6, SHAPE[3].ptcurr);
            EXPECT_EQ(nWhich, NO_PIECE);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, KeptDoubleClick,
    ::testing::Values(DoubleClickCase{"Left", WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, MK_LBUTTON, 1},
                      DoubleClickCase{"Right", WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP, MK_RBUTTON, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Save As adds no extension: a name typed without ".QUI" is the file that is written, and
// the caption shows it as typed.
TEST(KeptQuirk, SaveAsWritesANameTypedWithoutAnExtensionAsTyped) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.PathOf("mine");
        s.MenuCommand(IDM_NEW);
        PlaceAllSeven(s);
        s.ChooseFile(path);
        s.MenuCommand(IDM_SAVE);
        s.Do([&game, path] {
            ASSERT_EQ(game.Record().FileDialogs().size(), 1u);
            EXPECT_EQ(std::string(szFile), path);
            EXPECT_EQ(ReadWholeFile(path).substr(0, 7), "QUIPICS") << "the figure went into the name as typed";
            for (const char* ext : {".QUI", ".qui"})
                EXPECT_FALSE(std::filesystem::exists(path + ext)) << "an extension was added: " << ext;
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path));
        });
    });
}

// Points are stored in 16 bits: a move computed in int is stored back wrapping, as it did.
TEST(KeptQuirk, AMoveStoresThePointsBackIntoSixteenBitsWrapping) {
    for (int k = 0; k < 6; ++k) SHAPE[3].ptcurr[k] = POINT{int16_t(32760 + k), int16_t(-32760 - k)};
    OffsetShapePoints(3, 10, -10);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(SHAPE[3].ptcurr[k].x, -32766 + k) << "x of point " << k << " wraps past 32767";
        EXPECT_EQ(SHAPE[3].ptcurr[k].y, 32766 - k) << "y of point " << k << " wraps past -32768";
    }
}

}  // namespace
