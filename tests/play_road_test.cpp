// One whole game played headless from start-up on, as a player would: take a piece, drag
// it, drop it with a snap, rotate it both ways, flip the parallelogram, open a file,
// select a picture, Show Answer at each level, compose a figure in Save Mode and save it
// to a new file, load it again, then mark and delete pictures with /a.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "QUILTORA.h"
#include "tools/lib/png_writer.h"
#include "tests/play_scenarios.h"

using namespace play_test;

namespace {

// With QUILTORA_TEST_SHOTS set to a folder, each stage's screen is written there as PNG.
void Shot(HeadlessGame& game, const char* name) {
    if (const char* dir = std::getenv("QUILTORA_TEST_SHOTS"))
        tools::WritePng(*game.Screen(), std::string(dir) + "/" + name + ".png");
}

// The black pixels of an area, as a set of offsets from its corner.
std::vector<bool> BlackMask(HeadlessGame& game, int x0, int y0, int w, int h) {
    std::vector<bool> m(size_t(w) * size_t(h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) m[size_t(y) * w + x] = game.Pixel(x0 + x, y0 + y) == kBlack;
    return m;
}

TEST(PlayRoad, AWholeGameFromStartToDeletion) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string pics = game.WriteFile("animals.qui", PictureFileBytes(3));
    const std::string mine = game.PathOf("mine.qui");

    game.DismissAbout();
    s.MenuCommand(IDM_SOUND);  // sound on
    s.Do([&] {
        EXPECT_TRUE(game.Checked(IDM_EXPERT));
        EXPECT_TRUE(game.Checked(IDM_SNAP));
        EXPECT_TRUE(game.Checked(IDM_SOUND));
        EXPECT_TRUE(game.Grayed(IDM_SAVE) && game.Grayed(IDM_SHOW_ANSWER) && game.Grayed(IDM_CLOSE));
        EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs");
    });

    // 1. Take the square from the bar and drag it onto the board.
    PickFromBar(s, 3);
    s.Do([&] {
        EXPECT_EQ(SoundCount("snd4.wav"), 1);
        EXPECT_EQ(game.Pixel(32, 29), ShownColour(3));
        Shot(game, "01-staged");
    });
    s.LeftPress(32, 29);
    s.Move(90, 120, MK_LBUTTON);
    s.Move(182, 229, MK_LBUTTON);
    s.Do([&] {
        EXPECT_EQ(nDragOn, 1);
        Shot(game, "02-dragging");
    });
    s.LeftRelease(182, 229);

    // 2. The small triangle dropped 2 pixels off the square's corner snaps onto it.
    PlacePiece(s, 4, 196, 202);
    s.Do([&] {
        EXPECT_EQ(SoundCount("sndsnap.wav"), 1);
        EXPECT_EQ(SHAPE[4].ptcurr[0].x, 204);
        EXPECT_EQ(SHAPE[4].ptcurr[0].y, 207);
        EXPECT_EQ(game.Pixel(214, 217), ShownColour(4));
        Shot(game, "03-snapped");
    });

    // 3. Rotate it left, then right: back where it snapped.
    POINT snapped[6];
    s.Do([&] { std::copy(SHAPE[4].ptcurr, SHAPE[4].ptcurr + 6, snapped); });
    s.LeftClick(214, 217);
    s.Do([&] {
        EXPECT_FALSE(SamePoints(SHAPE[4].ptcurr, snapped));
        EXPECT_EQ(SoundCount("sndccw.wav"), 1);
        Shot(game, "04-rotated-left");
    });
    s.RightPress(218, 222);
    s.Do([&] {
        EXPECT_TRUE(SamePoints(SHAPE[4].ptcurr, snapped)) << PointsText(SHAPE[4].ptcurr);
        EXPECT_EQ(SoundCount("sndcw.wav"), 1);
    });

    // 4. Flip the parallelogram.
    PlacePiece(s, 6, 100, 300);
    s.MenuCommand(IDM_FLIP);
    s.Do([&] {
        EXPECT_EQ(SHAPE[6].ptcurr[0].x, 154);
        EXPECT_EQ(SHAPE[6].ptcurr[1].x, 110);
        EXPECT_EQ(game.Pixel(130, 315), ShownColour(6));
        EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        Shot(game, "05-flipped");
    });

    // 5. Open a picture file and choose its second picture.
    s.ChooseFile(pics);
    s.MenuCommand(IDM_OPEN);
    s.Do([&] {
        EXPECT_EQ(nPicCnt, 3);
        EXPECT_EQ(game.Record().DialogsOpened().back(), "SELPIC");
    });
    s.PressInDialog("SELPIC", 101);
    s.PressInDialog("SELPIC", IDOK);
    s.Do([&] {
        EXPECT_EQ(nPicOnBoard, 1);
        EXPECT_EQ(nSelectIndex, 1);
    });
    s.Do([&] {
        EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(pics));
        EXPECT_EQ(game.Pixel(353, 239), kBlack) << "the silhouette in the right half";
        EXPECT_FALSE(game.Grayed(IDM_SHOW_ANSWER));
        for (int i = 0; i < 7; i++) EXPECT_EQ(SHAPE[i].nShapeOnBoard, 0);
        Shot(game, "06-picture");
    });

    // 6. Show Answer at Expert, then Novice, then Beginner.
    s.MenuCommand(IDM_SHOW_ANSWER);
    s.Do([&] {
        EXPECT_EQ(game.Pixel(353, 239), ShownColour(3));
        Shot(game, "07-answer-expert");
    });
    s.MenuCommand(IDM_NOVICE);
    s.Do([&] {
        EXPECT_EQ(nLevel, 2);
        EXPECT_TRUE(game.Checked(IDM_SHOW_ANSWER)) << "the answer stays shown at Novice";
        EXPECT_EQ(game.Pixel(353 - 156, 239), kWhite) << "as outlines";
        EXPECT_EQ(game.Pixel(331 - 156 + 10, 217), kBlack);
        EXPECT_EQ(game.Pixel(314, 300), kWhite) << "no centre line";
        Shot(game, "08-answer-novice");
    });
    s.MenuCommand(IDM_SHOW_ANSWER);
    s.Do([&] {
        EXPECT_EQ(game.Pixel(353 - 156, 239), kBlack) << "solid again";
    });
    s.MenuCommand(IDM_SHOW_ANSWER);
    s.MenuCommand(IDM_BEGINNER);
    s.Do([&] {
        EXPECT_TRUE(game.Grayed(IDM_SHOW_ANSWER));
        EXPECT_FALSE(game.Checked(IDM_SHOW_ANSWER));
        EXPECT_EQ(nSelectColor, 0);
        EXPECT_EQ(game.Pixel(353 - 156, 239), kWhite) << "outlines at Beginner";
        Shot(game, "09-beginner");
    });
    s.MenuCommand(IDM_EXPERT);

    // 7. New...: compose a figure in Save Mode and save it to a new file.
    s.MenuCommand(IDM_NEW);
    PlaceAllSeven(s);
    std::vector<bool> copy;
    s.Do([&] {
        EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - (Untitled)");
        EXPECT_FALSE(game.Grayed(IDM_SAVE));
        copy = BlackMask(game, 320, 104, 270, 262);  // around the figure's copy
        Shot(game, "10-save-mode");
    });
    s.ChooseFile(mine);
    s.MenuCommand(IDM_SAVE);
    POINT shift = {0, 0};
    s.Do([&] {
        EXPECT_EQ(ReadWholeFile(mine).size(), 7u + 294u);
        EXPECT_EQ(nPicCnt, 1);
        EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(mine));
        CenterPic();
        shift = POINT{int16_t(ptSave[0][0].x - SHAPE[0].ptcurr[0].x), int16_t(ptSave[0][0].y - SHAPE[0].ptcurr[0].y)};
    });

    // 8. Load it again: the silhouette is the Save Mode copy, centred.
    s.MenuCommand(IDM_SAVE_MODE);  // Save Mode off: the board is emptied
    s.MenuCommand(IDM_CLOSE);
    s.ChooseFile(mine);
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
    s.Do([&] {
        EXPECT_EQ(nPicOnBoard, 1);
        // The copy stood at x + 313; the stored picture at x + shift.x, y + shift.y.
        std::vector<bool> loaded = BlackMask(game, 320 + shift.x - 313, 104 + shift.y, 270, 262);
        int differ = 0;
        for (size_t i = 0; i < copy.size(); i++) differ += copy[i] != loaded[i];
        EXPECT_EQ(differ, 0);
        Shot(game, "11-reloaded");
    });

    // 9. With /a: mark the first and the third picture of the other file and delete them.
    s.ChooseFile(pics);
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", 200);
    s.PressInDialog("SELPIC", 101);
    s.PressInDialog("SELPIC", 101);
    s.PressInDialog("SELPIC", 200);
    s.AnswerMessageBox(IDYES);
    s.PressInDialog("SELPIC", IDOK);
    s.Do([&] {
        const auto& box = game.Record().MessageBoxes().back();
        EXPECT_EQ(box.text, "Selected pictures in " + Upper(pics) + "\nwill be deleted!");
        EXPECT_EQ(ReadWholeFile(pics), "QUIPICS" + PictureFileBytes(3).substr(7 + 294, 294));
    });
    s.MenuCommand(IDM_SELECT);
    s.Do([&] {
        EXPECT_EQ(nPicCnt, 1);
        Shot(game, "12-after-delete");
    });
    s.PressInDialog("SELPIC", IDOK);
    s.Do([&] { EXPECT_EQ(ptSelect[0][0].x, 331) << "the picture that was second"; });
    s.MenuCommand(IDM_EXIT);

    EXPECT_EQ(game.Run({"/a"}), 0);
    EXPECT_EQ(s.PendingSteps(), 0u);
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

}  // namespace
