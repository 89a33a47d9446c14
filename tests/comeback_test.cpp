// The finish of a figure and coming back to one, headless through the real window: the
// solve shows on the whole board and offers the next unsolved figure on a line under it;
// a figure left keeps its pieces (Page Down and back, Undo, a restart); the very first
// start opens at Beginner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "state/game_state.h"
#include "game/finish_offer.h"
#include "pictures/progress_store.h"
#include "game/solved_reaction.h"
#include "game/undo_history.h"
#include "tests/play_scenarios.h"
#include "tests/support/child_process.h"

using namespace play_test;

namespace {

constexpr RECT kClient = {0, 0, 640, 480};
constexpr COLORREF kWindowGround = 0x00E0E0E0u;

// Figure n: the grid figure with the parallelogram 5n pixels lower, so that each figure
// of a file has a content (and a key) of its own.
void Figure(int n, POINT out[7][6]) {
    GridFigure(0, out);
    for (int k = 0; k < 6; k++) out[6][k].y = int16_t(out[6][k].y + 5 * n);
}

std::string FileOf(int count) {
    std::string bytes = "QUIPICS";
    for (int n = 0; n < count; n++) {
        POINT fig[7][6];
        Figure(n, fig);
        bytes += PictureRecord(fig);
    }
    return bytes;
}

uint64_t KeyOf(int n) {
    POINT fig[7][6];
    Figure(n, fig);
    return ProgressKey(fig);
}

// Lays the seven pieces out as figure n, in the left half.
void Build(HeadlessBackend& s, int n) {
    for (int k = 0; k < 7; k++)
        PlacePiece(s, k, 100 * (k % 3) + 5, 100 + 100 * (k / 3) + (k == 6 ? 5 * n : 0));
}

void OpenAndChoose(HeadlessBackend& s, const std::string& path, int nPlus = 0) {
    s.ChooseFile(path);
    s.MenuCommand(IDM_OPEN);
    for (int i = 0; i < nPlus; i++) s.PressInDialog("SELPIC", 101);
    s.PressInDialog("SELPIC", IDOK);
}

std::string Describe(const PiecesState& p) {
    std::string text;
    for (int i = 0; i < 7; i++) text += std::to_string(i) + (p.nOnBoard[i] ? ":" + PointsText(p.pt[i]) : ":home") + " ";
    return text;
}

void ExpectPieces(const PiecesState& want, const char* when) {
    PiecesState now;
    TakePiecesState(&now);
    EXPECT_TRUE(SamePiecesState(now, want)) << when << "\n now  " << Describe(now) << "\n want " << Describe(want);
}

// Where the screen differs from a full repaint (the first few places), "" when nowhere.
std::string UnlikeRepaint(HeadlessGame& game) {
    const platform::Surface before = *game.Screen();
    PixelsUnlikeRepaint(game, kClient);
    const platform::Surface& after = *game.Screen();
    std::string where;
    int n = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (before.At(x, y) != after.At(x, y) && n++ < 8)
                where += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    return n ? std::to_string(n) + " pixels: " + where : std::string();
}

// Pixels of the offer's line that are not the window's ground: its text.
int OfferInk(HeadlessGame& game) {
    int n = 0;
    for (int y = rectFinishOffer.top; y < rectFinishOffer.bottom; y++)
        for (int x = rectFinishOffer.left; x < rectFinishOffer.right; x++)
            if (game.Pixel(x, y) != kWindowGround) n++;
    return n;
}

// ---- The finish -------------------------------------------------------------------------------

struct Level {
    const char* name;
    UINT command;  // 0: Expert, as the game starts
};
void PrintTo(const Level& c, std::ostream* os) { *os << c.name; }

class FinishAtEachLevel : public ::testing::TestWithParam<Level> {};

// The ground of the whole board turns green (at Expert the silhouette too), the line under
// the board offers the next figure, and N goes to it: the line and the green go.
TEST_P(FinishAtEachLevel, FillsTheBoardOffersTheNextFigureAndNGoesThere) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileOf(3));
    game.DismissAbout();
    if (GetParam().command) s.MenuCommand(GetParam().command);
    OpenAndChoose(s, path);
    s.Do([&] {
        EXPECT_EQ(OfferInk(game), 0);
        EXPECT_EQ(game.Pixel(600, 420), kWhite);
    });
    s.Key('N');  // nothing is offered yet: nothing happens
    s.Do([&] { EXPECT_EQ(nSelectIndex, 0); });
    Build(s, 0);
    s.Do([&] {
        ASSERT_EQ(SolvedShown(), 1);
        EXPECT_EQ(game.Pixel(600, 420), SOLVED_FILL) << "the empty right of the board";
        EXPECT_EQ(game.Pixel(300, 420), SOLVED_FILL) << "the empty left of the board";
        if (nLevel == 3) EXPECT_EQ(game.Pixel(352, 239), SOLVED_COLOR) << "the silhouette's square";
        EXPECT_EQ(game.Pixel(631, 300), SOLVED_COLOR) << "the frame as before";
        EXPECT_EQ(std::string(FinishOfferText()), "Solved!  Press N for the next unsolved figure.");
        EXPECT_GT(OfferInk(game), 50) << "the line is drawn";
        EXPECT_EQ(UnlikeRepaint(game), "") << "a full repaint draws the same";
    });
    s.Key('N');
    s.Do([&] {
        EXPECT_EQ(nSelectIndex, 1) << "the next unsolved figure";
        EXPECT_EQ(SolvedShown(), 0);
        EXPECT_STREQ(FinishOfferText(), "");
        EXPECT_EQ(OfferInk(game), 0) << "the line went";
        EXPECT_EQ(game.Pixel(600, 420), kWhite);
        EXPECT_EQ(UnlikeRepaint(game), "");
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_TRUE(game.Record().MessageBoxes().empty()) << "no box interrupts the player";
}

INSTANTIATE_TEST_SUITE_P(Levels, FinishAtEachLevel,
                         ::testing::Values(Level{"Expert", 0}, Level{"Novice", IDM_NOVICE}, Level{"Beginner", IDM_BEGINNER}),
                         [](const ::testing::TestParamInfo<Level>& info) { return std::string(info.param.name); });

// Moving a piece of the solved figure ends the green and the line with the mark; the
// screen stays what a repaint draws.
TEST(Finish, AMoveEndsTheFillAndTheLine) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileOf(2));
    game.DismissAbout();
    OpenAndChoose(s, path);
    Build(s, 0);
    const POINT at = Offset(HomeInterior(3), 5, 200);
    s.LeftDrag(at.x, at.y, at.x + 30, at.y + 40, 3);
    s.Do([&] {
        EXPECT_EQ(SolvedShown(), 0);
        EXPECT_EQ(OfferInk(game), 0);
        EXPECT_EQ(game.Pixel(600, 420), kWhite);
        EXPECT_EQ(UnlikeRepaint(game), "");
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
}

// With every figure of the file solved, the line says so and N stays where it is.
TEST(Finish, TheLastUnsolvedFigureSaysEveryFigureIsSolved) {
    HeadlessGame game;
    ProgressRecordSolve(KeyOf(1), false, 0);
    ProgressReset();
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileOf(2));
    game.DismissAbout();
    OpenAndChoose(s, path);
    Build(s, 0);
    s.Do([&] { EXPECT_EQ(std::string(FinishOfferText()), "Solved!  Every figure in this file is solved."); });
    s.Key('N');
    s.Do([&] {
        EXPECT_EQ(nSelectIndex, 0);
        EXPECT_EQ(SolvedShown(), 1);
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_TRUE(game.Record().MessageBoxes().empty());
}

// ---- Coming back ------------------------------------------------------------------------------

// Page Down leaves figure 0 with some pieces on it; Page Up comes back to them; the
// pieces laid on figure 1 come back as well.
TEST(ComingBack, PageDownAndBackRestoresThePieces) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileOf(3));
    game.DismissAbout();
    OpenAndChoose(s, path);
    PlacePiece(s, 3, 40, 150);
    PlacePiece(s, 6, 120, 250);
    s.Do([] { ASSERT_EQ(SHAPE[6].nShapeOnBoard, 1); });
    PiecesState onFirst{}, onSecond{};
    s.Do([&] { TakePiecesState(&onFirst); });
    s.Key(VK_NEXT);
    s.Do([&] {
        EXPECT_EQ(nSelectIndex, 1);
        EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0) << "figure 1 has none of them";
    });
    PlacePiece(s, 0, 60, 120);
    s.Do([&] { TakePiecesState(&onSecond); });
    s.Key(VK_PRIOR);
    s.Do([&] {
        EXPECT_EQ(nSelectIndex, 0);
        ExpectPieces(onFirst, "back on figure 0");
        EXPECT_EQ(UnlikeRepaint(game), "");
    });
    s.Key(VK_NEXT);
    s.Do([&] { ExpectPieces(onSecond, "back on figure 1"); });
    s.MenuCommand(IDM_EXIT);
    game.Run();
}

// Undo after Page Down puts figure 0 in play again with its pieces; Redo goes on to
// figure 1 again.
TEST(ComingBack, UndoAfterPageDownBringsBackTheFigureWithItsPieces) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileOf(3));
    game.DismissAbout();
    OpenAndChoose(s, path);
    PlacePiece(s, 2, 40, 150);
    PlacePiece(s, 4, 150, 200);
    PiecesState left{};
    s.Do([&] { TakePiecesState(&left); });
    s.Key(VK_NEXT);
    s.Key('Z', MK_CONTROL);
    s.Do([&] {
        EXPECT_EQ(nSelectIndex, 0);
        EXPECT_EQ(KeyOfPictureInPlay(), KeyOf(0)) << "figure 0's silhouette";
        ExpectPieces(left, "after Undo");
        EXPECT_FALSE(game.Grayed(IDM_REDO));
        EXPECT_EQ(UnlikeRepaint(game), "");
    });
    s.Key('Y', MK_CONTROL);
    s.Do([&] {
        EXPECT_EQ(nSelectIndex, 1);
        EXPECT_EQ(SHAPE[2].nShapeOnBoard, 0);
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
}

// Coming back to a figure left solved shows it solved, without a second solve or cue.
TEST(ComingBack, ASolvedFigureComesBackSolvedWithoutCountingAgain) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("grid.qui", FileOf(2));
    game.DismissAbout();
    s.MenuCommand(IDM_SOUND);
    OpenAndChoose(s, path);
    Build(s, 0);
    s.Key('N');
    s.Key(VK_PRIOR);
    s.Do([&] {
        EXPECT_EQ(nSelectIndex, 0);
        EXPECT_EQ(SolvedShown(), 1);
        EXPECT_GT(OfferInk(game), 0);
        EXPECT_EQ(UnlikeRepaint(game), "");
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(SoundCount("sndsolved.wav"), 1);
    ProgressReset();
    EXPECT_EQ(ProgressOf(KeyOf(0)).nSolved, 1);
}

// ---- A restart --------------------------------------------------------------------------------

// Points the game at a state folder as it is (the next run of the same player).
void UseStateFolderAsItIs(const std::string& folder) {
    setenv("HOME", (folder + "/home").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
}

std::string PiecesText(const PiecesState& p) { return Describe(p); }

struct RestartCase {
    const char* name;
    UINT level;          // the skill chosen in the first run
    bool bLeaveAndComeBack;  // Page Down and Page Up before the close
    int nExpectLevel;
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class Restart : public ::testing::TestWithParam<RestartCase> {};

// The first run (a process of its own) chooses a level and figure 2 and lays pieces on
// it; the second, with the same state folder, starts there with Save Mode off.
TEST_P(Restart, RestoresTheLevelTheFigureAndItsPieces) {
    const RestartCase c = GetParam();
    HeadlessGame game;
    const std::string path = game.WriteFile("grid.qui", FileOf(4));
    const std::string dump = game.PathOf("pieces-at-close");
    const int rc = child_test::RunInChild([&] {
        auto& s = game.Script();
        game.DismissAbout();
        s.MenuCommand(c.level);
        OpenAndChoose(s, path, 2);
        PlacePiece(s, 3, 40, 150);
        PlacePiece(s, 5, 150, 120);
        if (c.bLeaveAndComeBack) {
            s.Key(VK_NEXT);
            s.Key(VK_PRIOR);
        }
        s.MenuCommand(IDM_EXIT);
        game.Run();
        PiecesState p;
        TakePiecesState(&p);
        std::ofstream(dump) << PiecesText(p);
        return 0;
    });
    ASSERT_EQ(rc, 0);
    UseStateFolderAsItIs(game.Folder());
    const std::string atClose = ReadWholeFile(dump);
    ASSERT_NE(atClose.find(":("), std::string::npos) << atClose;
    game.DismissAbout();
    bool bChecked = false;
    game.Script().Do([&] { bChecked = game.Checked(c.level); });
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(nLevel, c.nExpectLevel);
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(nMakeMode, 0);
    EXPECT_EQ(std::string(szFile), path);
    EXPECT_EQ(nSelectIndex, 2);
    PiecesState now;
    TakePiecesState(&now);
    EXPECT_EQ(PiecesText(now), atClose);
}

INSTANTIATE_TEST_SUITE_P(Cases, Restart,
                         ::testing::Values(RestartCase{"Novice", IDM_NOVICE, false, 2},
                                           RestartCase{"Beginner", IDM_BEGINNER, false, 1},
                                           RestartCase{"ExpertAfterLeavingAndComingBack", IDM_EXPERT, true, 3}),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

// Save Mode on at the close: the next run starts with it off.
TEST(RestartSaveMode, StartsWithSaveModeOff) {
    HeadlessGame game;
    const std::string path = game.WriteFile("grid.qui", FileOf(2));
    const int rc = child_test::RunInChild([&] {
        auto& s = game.Script();
        game.DismissAbout();
        OpenAndChoose(s, path);
        s.MenuCommand(IDM_SAVE_MODE);
        s.MenuCommand(IDM_EXIT);
        game.Run();
        return nMakeMode == 1 ? 0 : 1;
    });
    ASSERT_EQ(rc, 0);
    UseStateFolderAsItIs(game.Folder());
    game.DismissAbout();
    bool bChecked = true;
    game.Script().Do([&] { bChecked = game.Checked(IDM_SAVE_MODE); });
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(nMakeMode, 0);
    EXPECT_FALSE(bChecked);
}

// ---- The first start --------------------------------------------------------------------------

TEST(FirstStart, OpensAtBeginnerAtTheFirstFigure) {
    HeadlessGame game;
    game.FirstStart();
    game.DismissAbout();
    bool bBeginner = false, bExpert = true;
    game.Script().Do([&] {
        bBeginner = game.Checked(IDM_BEGINNER);
        bExpert = game.Checked(IDM_EXPERT);
    });
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(nLevel, 1);
    EXPECT_TRUE(bBeginner);
    EXPECT_FALSE(bExpert);
    EXPECT_EQ(nPicOnBoard, 1);
    EXPECT_EQ(nSelectIndex, 0);
}

// A state folder of an earlier run (its resume file says no level) keeps the start at Expert.
TEST(FirstStart, AnOlderResumeFileStartsAtExpertAsBefore) {
    HeadlessGame game;
    const std::string path = game.WriteFile("grid.qui", FileOf(3));
    std::ofstream(game.StateFolder() + "/resume")
        << "quiltoras resume 1\nfile " << path << "\nfigure 1 " << ProgressKeyText(KeyOf(1)) << "\n";
    game.DismissAbout();
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(nLevel, 3);
    EXPECT_EQ(nSelectIndex, 1);
    EXPECT_EQ(SHAPE[0].nShapeOnBoard, 0);
}

// ---- The pieces file --------------------------------------------------------------------------

KeptPieces OnePieceAt(int x) {
    KeptPieces p;
    p.nLevel = 1;
    p.nOnBoard[2] = 1;
    for (int k = 0; k < 6; k++) p.pt[2][k] = POINT{int16_t(x + k), int16_t(200 + k)};
    return p;
}

// Past kKeptFigures figures the oldest go; what is kept survives a restart exactly.
TEST(PiecesFile, KeepsTheNewestFiguresAcrossARestart) {
    quiltora_test::UseFreshStateFolder();
    for (int n = 0; n < kKeptFigures + 5; n++) ProgressNotePieces(uint64_t(1000 + n), OnePieceAt(n));
    ProgressWritePending();
    ProgressReset();
    KeptPieces p;
    for (int n = 0; n < 5; n++) EXPECT_FALSE(ProgressPiecesOf(uint64_t(1000 + n), &p)) << n;
    for (int n = 5; n < kKeptFigures + 5; n++) {
        ASSERT_TRUE(ProgressPiecesOf(uint64_t(1000 + n), &p)) << n;
        EXPECT_TRUE(SameKeptPieces(p, OnePieceAt(n))) << n;
    }
}

// A resume file of this version holds the level and the pieces; one line that does not
// read leaves the rest readable.
TEST(PiecesFile, TheResumePointCarriesTheLevelAndThePieces) {
    quiltora_test::UseFreshStateFolder();
    ResumePoint w;
    w.bNothing = false;
    w.file = "/a/b.qui";
    w.nIndex = 3;
    w.key = 77;
    w.nLevel = 2;
    w.bPieces = true;
    w.pieces = OnePieceAt(40);
    ProgressSaveResume(w);
    ProgressReset();
    ResumePoint r;
    ASSERT_TRUE(ProgressLoadResume(&r));
    EXPECT_EQ(r.file, w.file);
    EXPECT_EQ(r.nIndex, 3);
    EXPECT_EQ(r.nLevel, 2);
    ASSERT_TRUE(r.bPieces);
    EXPECT_TRUE(SameKeptPieces(r.pieces, w.pieces));
    std::ofstream(ResumeFilePath()) << "quiltoras resume 1\nfile /a/b.qui\nfigure 3 000000000000004d\npieces 9 x\nlevel 1\n";
    ProgressReset();
    ResumePoint q;
    ASSERT_TRUE(ProgressLoadResume(&q));
    EXPECT_EQ(q.nLevel, 1);
    EXPECT_FALSE(q.bPieces);
}

}  // namespace
