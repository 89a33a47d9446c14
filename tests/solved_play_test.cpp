// The whole game, headless: a figure built with the mouse is noticed (the mark, the caption,
// the cue, the progress), moving a piece ends it, Show Answer makes it a seen one; Next,
// Previous and Next Unsolved; the resume at start-up; damaged and read-only progress.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "game/picture_nav.h"
#include "pictures/progress_store.h"
#include "game/solved_reaction.h"
#include "tests/play_scenarios.h"
#include "tests/support/scoped_env.h"

namespace {

using namespace play_test;
namespace fs = std::filesystem;

// Figure n of our test files: the pieces in their home shapes on a grid, the parallelogram
// 5n pixels lower, so that every figure has a silhouette of its own.
void GridFigure(int n, POINT out[7][6]) {
    // The qualifier matters: a plain GridFigure here would find this very function and recurse
    // without end.
    play_test::GridFigure(0, out);
    // Row 6 is the parallelogram, and its six points all drop by the same 5n, so its shape is kept
    // and just its place among the others changes. Figure 0 is the plain grid; figure 3 has the
    // piece 15 pixels lower.
    for (int k = 0; k < 6; k++) out[6][k].y = int16_t(out[6][k].y + 5 * n);
}

// Makes the bytes of a picture file with figures 0 to count - 1 in that order, so in these files
// the picture index equals the figure number. The records follow the header word directly, with
// nothing between them and no count field.
std::string FileBytes(int count) {
    std::string bytes = "QUIPICS";
    for (int n = 0; n < count; n++) {
        POINT fig[7][6];
        GridFigure(n, fig);
        bytes += PictureRecord(fig);
    }
    return bytes;
}

// Where piece k goes from its home, so that the seven form figure n (up to a translation).
POINT BuildOffset(int k, int n = 0) {
    // Columns come from k % 3 and rows from k / 3, 100 pixels apart. Piece 4 gets (105, 200);
    // piece 6 gets (5, 300) for figure 0 and (5, 305) for figure 1. The 5n term must match the one
    // in GridFigure, or the mouse would build a figure other than the one in the file.
    return POINT{int16_t(100 * (k % 3) + 5), int16_t(100 + 100 * (k / 3) + (k == 6 ? 5 * n : 0))};
}

// Builds figure n with the mouse; `swapped` lays each large and each small triangle where
// its twin belongs.
void BuildGridFigure(HeadlessBackend& s, bool swapped = false, int n = 0) {
    // Entries 0 and 1 trade places, as do 4 and 5; pieces 2, 3 and 6 map to themselves. The
    // silhouette is therefore the same with `swapped`, and since 6 stays 6, the 5n shift still
    // lands on the parallelogram.
    static const int kTwin[7] = {1, 0, 2, 3, 5, 4, 6};
    for (int k = 0; k < 7; k++) {
        POINT d = BuildOffset(swapped ? kTwin[k] : k, n);
        PlacePiece(s, k, d.x, d.y);
    }
}

// Opens the file through the menu and takes a picture in the SELPIC dialog. The file is named
// before IDM_OPEN so that the answer is ready when the command asks for it. The dialog starts at
// picture 0 and each press of button 101 goes one further, so nPlus = 2 chooses index 2.
void OpenAndChoose(HeadlessBackend& s, const std::string& path, int nPlus = 0) {
    s.ChooseFile(path);
    s.MenuCommand(IDM_OPEN);
    for (int i = 0; i < nPlus; i++) s.PressInDialog("SELPIC", 101);
    s.PressInDialog("SELPIC", IDOK);
}

// Progress is kept under a key computed from the figure's points, so the tests can look up a
// figure without knowing its file or its index.
uint64_t KeyOfGridFigure(int n) {
    POINT fig[7][6];
    GridFigure(n, fig);
    return ProgressKey(fig);
}

// The size test has to come first: with a shorter `s` the unsigned subtraction would wrap, and
// compare would throw for a position past the end.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr int kShadowX = 631, kShadowY = 300;  // in the board's right drop shadow

// One run of the solving test: the level command to send before the file is opened, and whether
// the twin triangles are laid in each other's places.
struct Level {
    const char* name;
    UINT command;  // 0: stay at Expert
    bool swapped;
};

class SolvingAtEachLevel : public ::testing::TestWithParam<Level> {};

// The script calls queue up steps that are carried out inside game.Run(), which is why values that
// change during play are caught by Do steps and checked after the run. The -1 starting values make
// a Do step that never ran fail the checks.
TEST_P(SolvingAtEachLevel, ShowsTheReactionAndRecordsTheProgress) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileBytes(2));
    game.DismissAbout();
    if (GetParam().command) s.MenuCommand(GetParam().command);
    s.MenuCommand(IDM_SOUND);  // Sound on
    OpenAndChoose(s, path);
    BuildGridFigure(s, GetParam().swapped);
    int bShownAfterBuild = -1;
    COLORREF rgbShadow = 0;
    std::string caption;
    // These three have to be read now, between the build and the drag below, because the drag
    // takes the shown state and the caption away again.
    s.Do([&] {
        bShownAfterBuild = SolvedShown();
        rgbShadow = game.Pixel(kShadowX, kShadowY);
        caption = game.Record().Captions().back();
    });
    // A full repaint shows the same: the mark belongs to the state, not to one drawing.
    int nUnlike = -1;
    s.Do([&] { nUnlike = PixelsUnlikeRepaint(game, RECT{0, 0, 640, 480}); });
    // Moving a piece ends the shown state; the progress keeps the solve.
    POINT p = Offset(HomeInterior(3), BuildOffset(3).x, BuildOffset(3).y);
    // The press lands inside the square where the build left it, and 20 pixels to the right is
    // enough to break the silhouette.
    s.LeftDrag(p.x, p.y, p.x + 20, p.y, 2);
    int bShownAfterMove = -1;
    std::string captionAfterMove;
    s.Do([&] {
        bShownAfterMove = SolvedShown();
        captionAfterMove = game.Record().Captions().back();
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();

    EXPECT_EQ(bShownAfterBuild, 1);
    EXPECT_EQ(rgbShadow, SOLVED_COLOR);
    EXPECT_TRUE(EndsWith(caption, " - Solved")) << caption;
    EXPECT_EQ(caption, "QUILTORAs - " + Upper(path) + " - Solved");
    EXPECT_EQ(nUnlike, 0);
    // Exactly one: neither the full repaint nor the drag that ends the solved state may play the
    // cue again.
    EXPECT_EQ(SoundCount("sndsolved.wav"), 1);
    EXPECT_TRUE(game.Record().MessageBoxes().empty());  // nothing interrupts the player
    EXPECT_EQ(bShownAfterMove, 0);
    EXPECT_EQ(captionAfterMove, "QUILTORAs - " + Upper(path));
    // Dropping what is held in memory makes the lookups below depend on what was written to the
    // progress file.
    ProgressReset();  // as the next run reads it
    EXPECT_EQ(ProgressOf(KeyOfGridFigure(0)).nSolved, 1);
    EXPECT_EQ(ProgressOf(KeyOfGridFigure(0)).nClean, 1);
    // Figure 1 differs from the built one by 5 pixels in a single piece, so this also shows that
    // the two get separate keys.
    EXPECT_FALSE(ProgressIsSolved(KeyOfGridFigure(1)));
}

// The two Expert rows differ in `swapped` alone, so a failure in just one of them points at how
// interchangeable pieces are treated.
INSTANTIATE_TEST_SUITE_P(Levels, SolvingAtEachLevel,
                         ::testing::Values(Level{"Expert", 0, false}, Level{"ExpertSwapped", 0, true},
                                           Level{"Novice", 93, false}, Level{"Beginner", 91, false}),
                         [](const ::testing::TestParamInfo<Level>& info) { return std::string(info.param.name); });

// After the figure is built, gestures and commands that change the pieces; the check runs
// after each of them, so the shown state follows the board.
struct AfterBuild {
    const char* name;
    // Runs once the figure is built and before the board is sampled; it adds its gestures to the
    // same script.
    std::function<void(HeadlessBackend&)> steps;
    int nExpected;  // SolvedShown() at the end
};

// The point to press for the square once figure 0 is built: its home interior moved by the same
// offset that the build used. A press has to hit the piece to act on it, so this must follow
// BuildOffset.
POINT SquareInterior() { return Offset(HomeInterior(3), BuildOffset(3).x, BuildOffset(3).y); }
POINT ParallelogramInterior() { return Offset(HomeInterior(6), BuildOffset(6).x, BuildOffset(6).y); }

// A row expects 1 when the silhouette on the board still matches at the end, whatever was done on
// the way, and 0 when a piece is out of place or the game was reset. The last two rows change how
// things are drawn but move no piece, so the state stays.
const AfterBuild kAfterBuild[] = {
    {"NothingMore", [](HeadlessBackend&) {}, 1},
    {"SquareTurnedAStep", [](HeadlessBackend& s) { s.RightPress(SquareInterior().x, SquareInterior().y); }, 0},
    {"SquareTurnedAQuarter",
     [](HeadlessBackend& s) {
         // One step leaves the square askew, as the row above shows, but four steps lay it on its
         // own outline again.
         for (int i = 0; i < 4; i++) s.RightPress(SquareInterior().x, SquareInterior().y);
     },
     1},
    {"SquareTurnedAndBack",
     [](HeadlessBackend& s) {
         // The left click and the right press turn the square in opposite directions, so the pair
         // cancels out.
         s.LeftClick(SquareInterior().x, SquareInterior().y);
         s.RightPress(SquareInterior().x, SquareInterior().y);
     },
     1},
    {"ParallelogramFlipped", [](HeadlessBackend& s) { s.MenuCommand(70); }, 0},
    {"ParallelogramFlippedTwice",
     [](HeadlessBackend& s) {
         // A single flip gives the mirror image, which does not fit; the second one restores the
         // first outline.
         s.MenuCommand(70);
         s.MenuCommand(70);
     },
     1},
    {"OnePiecePutBack",
     [](HeadlessBackend& s) { s.RightPress(ParallelogramInterior().x, ParallelogramInterior().y, MK_SHIFT); }, 0},
    {"AllPiecesPutBack", [](HeadlessBackend& s) { s.RightPress(300, 300, MK_CONTROL); }, 0},
    {"LevelChanged", [](HeadlessBackend& s) { s.MenuCommand(93); }, 0},
    {"ClearScreen", [](HeadlessBackend& s) { s.MenuCommand(90); }, 0},
    {"ShowAnswerOn", [](HeadlessBackend& s) { s.MenuCommand(80); }, 1},
    {"PiecesBlack", [](HeadlessBackend& s) { s.LeftClick(300, 300, MK_SHIFT); }, 1},
};

class AfterBuilding : public ::testing::TestWithParam<AfterBuild> {};

// Builds figure 0, applies the row's steps, then samples the board in two places and reads the
// caption. The mark and the caption have to agree with SolvedShown() in both directions: present
// when it is 1, and back to the ordinary colours and title when it is 0.
TEST_P(AfterBuilding, TheShownStateFollowsTheBoard) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileBytes(1));
    game.DismissAbout();
    OpenAndChoose(s, path);
    BuildGridFigure(s);
    GetParam().steps(s);
    int bShown = -1;
    COLORREF rgbShadow = 0, rgbBorder = 0;
    std::string caption;
    s.Do([&] {
        bShown = SolvedShown();
        rgbShadow = game.Pixel(kShadowX, kShadowY);
        rgbBorder = game.Pixel(rectLarge.right - 1, 300);  // the border beside the silhouette
        caption = game.Record().Captions().back();
    });
    s.MenuCommand(10);
    game.Run();
    EXPECT_EQ(bShown, GetParam().nExpected);
    // Without the mark the border is black and the drop shadow grey, so both pixels are checked
    // for having been put back, not merely for having lost the solved colour.
    EXPECT_EQ(rgbBorder, GetParam().nExpected ? SOLVED_COLOR : COLORREF(RGB(0, 0, 0)));
    EXPECT_EQ(rgbShadow, GetParam().nExpected ? SOLVED_COLOR : COLORREF(RGB(128, 128, 128)));
    EXPECT_EQ(EndsWith(caption, " - Solved"), GetParam().nExpected == 1) << caption;
    ProgressReset();
    // A lower bound, not an exact count: some rows break the figure and complete it again, and the
    // number of solves that makes is left open here.
    EXPECT_EQ(ProgressOf(KeyOfGridFigure(0)).nSolved >= 1, true) << "the first build counts in any case";
}

INSTANTIATE_TEST_SUITE_P(Steps, AfterBuilding, ::testing::ValuesIn(kAfterBuild),
                         [](const ::testing::TestParamInfo<AfterBuild>& info) { return std::string(info.param.name); });

// IDM_SOUND is not sent here, in contrast to SolvingAtEachLevel, so sound keeps its starting
// state, off. The solved state must still appear; just the cue is missing.
TEST(SolvedPlay, WithSoundOffNoCuePlays) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileBytes(1));
    game.DismissAbout();
    OpenAndChoose(s, path);
    BuildGridFigure(s);
    int bShown = -1;
    s.Do([&] { bShown = SolvedShown(); });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(bShown, 1);
    EXPECT_EQ(SoundCount("sndsolved.wav"), 0);
}

// The answer is switched on and off before the first piece is placed, so the board itself shows no
// trace of it when the figure is completed. The figure must then be recorded as seen and not as
// solved.
TEST(SolvedPlay, BuiltAfterShowAnswerIsSeenNotSolved) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileBytes(1));
    game.DismissAbout();
    OpenAndChoose(s, path);
    s.MenuCommand(IDM_SHOW_ANSWER);  // Show Answer on ...
    s.MenuCommand(IDM_SHOW_ANSWER);  // ... and off again: the answer was seen all the same
    BuildGridFigure(s);
    s.MenuCommand(IDM_EXIT);
    game.Run();
    ProgressReset();
    EXPECT_EQ(ProgressOf(KeyOfGridFigure(0)).nSeen, 1);
    EXPECT_FALSE(ProgressIsSolved(KeyOfGridFigure(0)));
}

TEST(SolvedPlay, AHintMakesTheSolveNoLongerClean) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileBytes(1));
    game.DismissAbout();
    OpenAndChoose(s, path);
    // The hint is noted after the picture is chosen and before it is built, so that it belongs to
    // this attempt. Earlier there would be no figure in play for it to count against.
    s.Do([] { NoteHintGiven(); });
    BuildGridFigure(s);
    s.MenuCommand(IDM_EXIT);
    game.Run();
    ProgressReset();
    // A hint does not cost the player the solve: nSolved still rises, but nClean stays at 0 where
    // an unaided build gives 1.
    FigureProgress p = ProgressOf(KeyOfGridFigure(0));
    EXPECT_EQ(p.nSolved, 1);
    EXPECT_EQ(p.nHints, 1);
    EXPECT_EQ(p.nClean, 0);
}

// ---- Next, Previous, Next Unsolved ------------------------------------------------------

struct Leaf {
    const char* name;
    int nStart;                   // picture chosen in Select Picture (0-based)
    std::vector<UINT> commands;   // then these; 0 stands for the Page Down key, 1 for Page Up
    std::vector<int> solved;      // figures recorded as solved before the run
    int nExpected;                // the picture in play at the end
};

// Each case starts from a chosen picture in a file of four, leafs on by command or key, and checks
// which picture ends up in play.
class Leafing : public ::testing::TestWithParam<Leaf> {};

TEST_P(Leafing, ChoosesThePictureAsOkWould) {
    const Leaf& c = GetParam();
    HeadlessGame game;
    // The solves are recorded before the run and the memory then cleared, so the game has to learn
    // of them from the progress file, as after a real restart.
    for (int n : c.solved) ProgressRecordSolve(KeyOfGridFigure(n), false, 0);
    ProgressReset();
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileBytes(4));
    game.DismissAbout();
    OpenAndChoose(s, path, c.nStart);
    // One piece is put on the board before leafing. Without it the later check that piece 2 is off
    // the board would hold even if changing the picture cleared nothing.
    PlacePiece(s, 2, 50, 150);
    for (UINT cmd : c.commands) {
        if (cmd == 0)
            s.Key(VK_NEXT);
        else if (cmd == 1)
            s.Key(VK_PRIOR);
        else
            s.MenuCommand(cmd);
    }
    int nOnBoard = -1;
    // Taken inside the script, before IDM_EXIT, so that it shows what the leafing did to the piece
    // and not what closing might do.
    s.Do([&] { nOnBoard = SHAPE[2].nShapeOnBoard; });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(nSelectIndex, c.nExpected);
    EXPECT_EQ(nPicOnBoard, 1);
    POINT fig[7][6];
    GridFigure(c.nExpected, fig);
    // Comparing the points as well as the index catches a picture whose number changed while the
    // old figure stayed loaded.
    EXPECT_TRUE(SamePoints(ptSelect[0], fig[0])) << PointsText(ptSelect[0]);
    EXPECT_EQ(nOnBoard, 0);  // the pieces went back to the bar
    EXPECT_TRUE(game.Record().MessageBoxes().empty());
}

// The indexes run from 0 to 3. With 1 and 2 solved, Next Unsolved goes from 0 straight to 3; from
// 2 with 3 solved it passes the end and lands on 0. The plain commands pay no heed to solves and
// wrap at both ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, Leafing,
    ::testing::Values(Leaf{"Next", 0, {IDM_NEXTPICTURE}, {}, 1}, Leaf{"NextWrapsAround", 3, {IDM_NEXTPICTURE}, {}, 0},
                      Leaf{"PreviousWrapsAround", 0, {IDM_PREVPICTURE}, {}, 3},
                      Leaf{"PageDownTwice", 1, {0, 0}, {}, 3}, Leaf{"PageUp", 2, {1}, {}, 1},
                      Leaf{"NextUnsolvedSkipsSolved", 0, {IDM_NEXTUNSOLVED}, {1, 2}, 3},
                      Leaf{"NextUnsolvedWraps", 2, {IDM_NEXTUNSOLVED}, {3}, 0}),
    [](const ::testing::TestParamInfo<Leaf>& info) { return std::string(info.param.name); });

// With all three figures solved, the search from index 1 has nowhere to go. It must come to an
// end, tell the player once, and leave the picture in play alone.
TEST(SolvedPlay, NextUnsolvedSaysSoWhenEveryPictureIsSolved) {
    HeadlessGame game;
    for (int n = 0; n < 3; n++) ProgressRecordSolve(KeyOfGridFigure(n), false, 0);
    ProgressReset();
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileBytes(3));
    game.DismissAbout();
    OpenAndChoose(s, path, 1);
    s.MenuCommand(IDM_NEXTUNSOLVED);
    s.MenuCommand(IDM_EXIT);
    game.Run();
    // An ASSERT, because the next line reads element 0 and must not be reached when no box was
    // shown.
    ASSERT_EQ(game.Record().MessageBoxes().size(), 1u);
    EXPECT_EQ(game.Record().MessageBoxes()[0].text, "Every picture in " + Upper(path) + " is solved!");
    EXPECT_EQ(nSelectIndex, 1);  // the picture in play stays
}

// The progress follows the figures, not the file: a renamed copy of the file, with its
// figures in another order, knows which are solved.
TEST(SolvedPlay, ProgressHoldsForARenamedReorderedCopy) {
    HeadlessGame game;
    // Solves are recorded before any picture file has been written, so they can be tied to nothing
    // but the figures' keys.
    ProgressRecordSolve(KeyOfGridFigure(0), false, 0);
    ProgressRecordSolve(KeyOfGridFigure(1), false, 0);
    ProgressReset();
    POINT a[7][6], b[7][6], c[7][6];
    GridFigure(2, a);
    GridFigure(0, b);
    GridFigure(1, c);
    const std::string path =
        game.WriteFile("renamed copy.qui", "QUIPICS" + PictureRecord(b) + PictureRecord(c) + PictureRecord(a));
    auto& s = game.Script();
    game.DismissAbout();
    OpenAndChoose(s, path);  // picture 1: figure 0, solved
    s.MenuCommand(IDM_NEXTUNSOLVED);
    s.MenuCommand(IDM_EXIT);
    game.Run();
    // The search starts at index 0, passes the solved figure at index 1 and stops at index 2, the
    // one figure with no solve.
    EXPECT_EQ(nSelectIndex, 2);
}

// ---- Resume -------------------------------------------------------------------------------

// A new player starts in the file made for a first game.
TEST(Resume, FirstStartOpensTheFirstBundledFileAtItsFirstFigure) {
    HeadlessGame game;
    game.FirstStart();
    game.DismissAbout();
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(nPicOnBoard, 1);
    EXPECT_EQ(nSelectIndex, 0);
    ASSERT_TRUE(fs::exists(fs::path(QUILTORA_SOURCE_DATA_DIR) / "pictures" / "FIRSTSTEPS.QUI"));
    EXPECT_EQ(fs::path(szFile).filename().string(), "FIRSTSTEPS.QUI");
    EXPECT_TRUE(game.Record().MessageBoxes().empty());
    // The figure's name after the file's: every bundled figure has one.
    const std::string name = FigureName(0);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(EndsWith(game.Record().Captions().back(), "FIRSTSTEPS.QUI - " + name))
        << game.Record().Captions().back();
}

struct FirstFileCase {
    const char* name;
    std::vector<const char*> files;  // the bundled picture folder
    const char* expected;
};

class FirstStartFile : public ::testing::TestWithParam<FirstFileCase> {};

// The file of first steps when the folder holds it, wherever it sorts; else the first
// picture file by name.
TEST_P(FirstStartFile, OpensTheFileOfFirstStepsElseTheFirstByName) {
    HeadlessGame game;
    game.FirstStart();
    const std::string data = game.PathOf("data");
    fs::create_directories(data + "/pictures");
    for (const char* f : GetParam().files) std::ofstream(data + "/pictures/" + f, std::ios::binary) << FileBytes(2);
    quiltora_test::ScopedEnv dataDir("QUILTORA_DATA_DIR", data);
    game.DismissAbout();
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(fs::path(szFile).filename().string(), GetParam().expected);
    EXPECT_EQ(nPicOnBoard, 1);
    EXPECT_EQ(nSelectIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStartFile,
    ::testing::Values(FirstFileCase{"FirstStepsBeforeOthers", {"ANIMALS.QUI", "FIRSTSTEPS.QUI", "ZOO.QUI"}, "FIRSTSTEPS.QUI"},
                      FirstFileCase{"FirstStepsInLowerCase", {"ANIMALS.QUI", "firststeps.qui"}, "firststeps.qui"},
                      FirstFileCase{"WithoutItTheFirstByName", {"ZOO.QUI", "BIRDS.QUI", "CATS.QUI"}, "BIRDS.QUI"}),
    [](const ::testing::TestParamInfo<FirstFileCase>& info) { return std::string(info.param.name); });

// One saved resume point and the index it should lead to, with the file either as it was or with
// its figures reversed.
struct ResumeCase {
    const char* name;
    bool bReorder;  // the file's figures reordered since: found by content
    int nSaved;     // the figure index the resume file names
    int nExpected;
};

class Resuming : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(Resuming, OpensTheFigureInPlayAtTheLastClose) {
    HeadlessGame game;
    std::string bytes = FileBytes(4);
    if (GetParam().bReorder) {
        POINT f[4][7][6];
        for (int n = 0; n < 4; n++) GridFigure(n, f[n]);
        // Reversed, the file holds figures 3, 2, 1, 0. A resume point saved for index 2 carries
        // the key of figure 2, which now stands at index 1, so the key has to win over the saved
        // index.
        bytes = "QUIPICS" + PictureRecord(f[3]) + PictureRecord(f[2]) + PictureRecord(f[1]) + PictureRecord(f[0]);
    }
    const std::string path = game.WriteFile("resume.qui", bytes);
    ResumePoint p;
    p.bNothing = false;
    p.file = path;
    p.nIndex = GetParam().nSaved;
    p.key = KeyOfGridFigure(GetParam().nSaved);
    ProgressSaveResume(p);
    int nDuringAbout = -1;
    // Queued ahead of DismissAbout, so it runs while the box is still up. The picture must not be
    // on the board yet; it is resumed once the box is closed.
    game.Script().Do([&] { nDuringAbout = nPicOnBoard; });  // the About box is open here
    game.DismissAbout();
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(nDuringAbout, 0);
    EXPECT_EQ(std::string(szFile), path);
    EXPECT_EQ(nPicOnBoard, 1);
    EXPECT_EQ(nSelectIndex, GetParam().nExpected);
    EXPECT_FALSE(game.Grayed(IDM_CLOSE));  // Close, as after Open
}

INSTANTIATE_TEST_SUITE_P(Cases, Resuming,
                         ::testing::Values(ResumeCase{"SameFile", false, 2, 2}, ResumeCase{"ReorderedFile", true, 2, 1}),
                         [](const ::testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });

TEST(Resume, AGoneFileLeavesTheBoardEmptyWithoutAMessage) {
    HeadlessGame game;
    ResumePoint p;
    p.bNothing = false;
    // PathOf gives a name in the test's folder without creating the file, so the resume point
    // leads nowhere.
    p.file = game.PathOf("gone.qui");
    ProgressSaveResume(p);
    game.DismissAbout();
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(nPicOnBoard, 0);
    EXPECT_EQ(szFile[0], '\0');
    EXPECT_TRUE(game.Record().MessageBoxes().empty());
    EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs");
}

TEST(Resume, ChoosingAPictureIsWhatTheNextStartResumes) {
    HeadlessGame game;
    const std::string path = game.WriteFile("grid.qui", FileBytes(3));
    game.DismissAbout();
    // Two presses of 101 choose index 2, the last of three pictures. Nothing is built afterwards:
    // choosing alone must be enough to save the resume point.
    OpenAndChoose(game.Script(), path, 2);
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    ProgressReset();
    ResumePoint p;
    // Loading has to succeed before the fields mean anything, hence the ASSERT; the point is read
    // back after a reset, as a new start would read it.
    ASSERT_TRUE(ProgressLoadResume(&p));
    EXPECT_FALSE(p.bNothing);
    EXPECT_EQ(p.file, path);
    EXPECT_EQ(p.nIndex, 2);
    EXPECT_EQ(p.key, KeyOfGridFigure(2));
}

// ---- A damaged or read-only progress file never stops the game ------------------------

struct BadFile {
    const char* name;
    bool bReadOnly;
    // Text looked for on standard error, where it must occur exactly once.
    const char* told;
};

class BadProgressFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadProgressFile, IsToldOnceAndTheGameGoesOn) {
    HeadlessGame game;
    const std::string file = game.StateFolder() + "/progress";
    const std::string before = GetParam().bReadOnly ? "quiltoras progress 1\n" : "garbage\x01\x02\n";
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the mode is changed and before the game reads it.
    std::ofstream(file) << before;
    if (GetParam().bReadOnly) chmod(file.c_str(), 0444);
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileBytes(2));
    game.DismissAbout();
    OpenAndChoose(s, path);
    BuildGridFigure(s);
    s.MenuCommand(IDM_NEXTPICTURE);
    // A second figure is solved so that progress has to be saved again. A complaint made at every
    // save would then turn up twice and fail the count below.
    BuildGridFigure(s, false, 1);
    int bShown = -1;
    s.Do([&] { bShown = SolvedShown(); });
    s.MenuCommand(IDM_EXIT);
    // Capturing starts right before Run because the queued steps, and so the messages, happen
    // inside it.
    testing::internal::CaptureStderr();
    game.Run();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bShown, 1);
    size_t n = 0;
    for (size_t at = err.find(GetParam().told); at != std::string::npos; at = err.find(GetParam().told, at + 1)) n++;
    EXPECT_EQ(n, 1u) << err;
    // A file that cannot be written must keep its bytes unchanged. A damaged one is set aside
    // under a new name, and a fresh file takes its place that already holds the solve from this
    // run.
    if (GetParam().bReadOnly) {
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    } else {
        EXPECT_TRUE(fs::exists(file + ".damaged"));
        ProgressReset();
        EXPECT_TRUE(ProgressIsSolved(KeyOfGridFigure(0)));
    }
    // Gives back the write permission taken away for the read-only case, so the file can be
    // handled normally afterwards.
    chmod(file.c_str(), 0644);
}

INSTANTIATE_TEST_SUITE_P(Files, BadProgressFile,
                         ::testing::Values(BadFile{"Damaged", false, "is damaged"},
                                           BadFile{"ReadOnly", true, "cannot write"}),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
