// Picture, Browse Figures...: the grid of the open file's figures with their texts, the keys
// that move its selection, choosing a figure (which must leave the game as Select Picture's
// OK leaves it), and the states in which it is refused as Select Picture is.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "pictures/figure_names.h"
#include "game/figure_grades.h"
#include "game/figure_solutions.h"
#include "pictures/progress_store.h"
#include "platform/dialogs.h"
#include "platform/figure_grid.h"
#include "platform/window_table.h"
#include "tests/play_scenarios.h"
#include "solver/figure_grade.h"
#include "tests/support/bundled_figures.h"
#include "tests/support/case_name.h"

using namespace play_test;

namespace {

// Gives the active dialog only when its template is BROWSEPIC. With no dialog open, or another one
// active, the result is 0, so a test can tell the browse window from Select Picture or a message.
HWND BrowseDialog() {
    HWND hdlg = platform::ActiveDialog();
    const platform::Window* w = platform::FindWindowRecord(hdlg);
    return (w && w->templateName == "BROWSEPIC") ? hdlg : 0;
}

// Control 110 of the browse window is the grid. The handle is looked up afresh on each call and is
// of use only while the window is open, so the tests ask for it inside a script step.
HWND Grid() { return GetDlgItem(BrowseDialog(), 110); }

// Figure n of the test file: a grid of the pieces, the square 4n pixels lower, so that each
// has a silhouette (and a progress) of its own.
void Figure(int n, POINT out[7][6]) {
    GridFigure(0, out);
    // All six points move together, the repeated corner and the centre as well as the polygon, so
    // the square stays whole. For n = 2 each y grows by 8. The sum is an int and is cast back to
    // the 16 bits a POINT holds.
    for (int k = 0; k < 6; k++) out[3][k].y = int16_t(out[3][k].y + 4 * n);
}

// The signature and then one record for each figure. FileBytes(3, 20) holds figures 20, 21 and 22,
// which lets a test use figures that no other case here has in its file.
std::string FileBytes(int count, int nFirst = 0) {
    std::string bytes = "QUIPICS";
    for (int n = nFirst; n < nFirst + count; n++) {
        POINT fig[7][6];
        Figure(n, fig);
        bytes += PictureRecord(fig);
    }
    return bytes;
}

// The key comes from the same points that FileBytes writes, so progress recorded under KeyOf(n)
// belongs to the figure the game later reads from the file.
uint64_t KeyOf(int n) {
    POINT fig[7][6];
    Figure(n, fig);
    return ProgressKey(fig);
}

std::vector<std::string> Lines(const std::string& text) {
    // Starts with one empty line, so a text without a newline gives one line and an empty text
    // gives one empty line. A newline at the very end would add an empty line after it.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Opens the file through File, Open (which plays its first figure by Select Picture's OK).
void OpenFile(HeadlessGame& game, const std::string& path) {
    auto& s = game.Script();
    s.ChooseFile(path);
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
}

// Lets the solver's workers finish and the dialog's timer look at what they found.
void LetTheFactsArrive(HeadlessBackend& s) {
    // The order matters: the workers must be done before the wait starts, so that the dialog's
    // timer finds finished results when it next looks within the 200.
    s.Do([] {
        WaitForFigureSolutions();
        WaitForFigureGrades();
    });
    s.Wait(200);
}

TEST(BrowseFigures, ListsEveryFigureWithItsSilhouetteNumberAndProgress) {
    HeadlessGame game;
    ProgressRecordSolve(KeyOf(1), false, 0);  // clean
    ProgressRecordHint(KeyOf(2));
    ProgressRecordSolve(KeyOf(2), false, 1);  // with a hint
    ProgressRecordSolve(KeyOf(3), true, 0);   // after Show Answer
    // Forgets the progress held in memory, so the texts the window shows are read back from the
    // progress file.
    ProgressReset();
    auto& s = game.Script();
    const std::string path = game.WriteFile("five.qui", FileBytes(5));
    game.DismissAbout();
    OpenFile(game, path);
    s.Key('B', MK_CONTROL);
    std::vector<std::string> texts;
    std::vector<platform::GridItem> items;
    // No grid index is ever -2, so the check on the selection fails if the step below did not get
    // as far as filling it in.
    int nSelected = -2;
    s.Do([&] {
        // A failed ASSERT here leaves only the lambda. The script runs on, and the size check
        // after Run stops the test before it indexes an empty vector.
        ASSERT_NE(BrowseDialog(), HWND(0));
        const platform::GridModel* g = platform::GridOf(Grid());
        ASSERT_NE(g, nullptr);
        // Copied, because the grid and its model are looked at again only after the window has
        // been closed by Escape.
        items = g->items;
        nSelected = g->selection;
        for (const auto& item : g->items) texts.push_back(item.text);
    });
    // The texts are taken twice, before and after the solver has reported, so the loop below can
    // tell what may change from what must stay.
    LetTheFactsArrive(s);
    std::vector<std::string> later;
    s.Do([&] {
        for (const auto& item : platform::GridOf(Grid())->items) later.push_back(item.text);
    });
    s.Key(VK_ESCAPE);
    s.MenuCommand(IDM_EXIT);
    game.Run();

    ASSERT_EQ(texts.size(), 5u) << "one item for every figure of the file";
    EXPECT_EQ(nSelected, 0) << "the figure in play is selected";
    // In file order. Figures 1 and 5 have no record; figures 2, 3 and 4 are KeyOf(1), KeyOf(2) and
    // KeyOf(3), since the shown numbers start at 1.
    const char* progress[] = {"Not solved yet", "Solved", "Solved with hints", "Seen with the answer",
                              "Not solved yet"};
    for (int n = 0; n < 5; n++) {
        SCOPED_TRACE("figure " + std::to_string(n + 1));
        const auto lines = Lines(texts[n]);
        // The four lines are the numbered name, the grade, the solution count and the progress.
        ASSERT_EQ(lines.size(), 4u) << texts[n];
        // No names file lies beside five.qui and these figures are made up for the test, so the
        // name falls back to the number: "1. Figure 1".
        EXPECT_EQ(lines[0], std::to_string(n + 1) + ". Figure " + std::to_string(n + 1));
        EXPECT_EQ(lines[3], progress[n]);
        // The silhouette: the figure's seven pieces, moved as one into the grid's frame.
        POINT fig[7][6];
        Figure(n, fig);
        ASSERT_EQ(items[n].outlines.size(), 7u);
        // Taken from the first corner of piece 0 and then demanded of every corner of all seven
        // pieces. The silhouette may lie anywhere in its frame, but a piece moved by itself or
        // drawn at another scale fails.
        const POINT shift{int16_t(items[n].outlines[0][0].x - fig[0][0].x),
                          int16_t(items[n].outlines[0][0].y - fig[0][0].y)};
        for (int i = 0; i < 7; i++) {
            ASSERT_EQ(items[n].outlines[i].size(), 4u);
            for (int k = 0; k < 4; k++) {
                EXPECT_EQ(items[n].outlines[i][k].x, fig[i][k].x + shift.x);
                EXPECT_EQ(items[n].outlines[i][k].y, fig[i][k].y + shift.y);
            }
        }
        // Until the solver has told, the facts wait; then they are told.
        ASSERT_EQ(later.size(), 5u);
        // Only the grade and the count may differ from the first reading. Neither may still hold
        // the dots of a pending fact, while name and progress must be unchanged.
        const auto now = Lines(later[n]);
        ASSERT_EQ(now.size(), 4u);
        EXPECT_EQ(now[0], lines[0]);
        EXPECT_EQ(now[3], lines[3]);
        EXPECT_EQ(now[1].find("..."), std::string::npos) << now[1];
        EXPECT_EQ(now[2].find("..."), std::string::npos) << now[2];
    }
}

// Each figure gets its own name (from the names beside the file), grade and count: five
// bundled figures, which differ in all three.
TEST(BrowseFigures, TellsEachFigureItsOwnNameGradeAndSolutionCount) {
    std::vector<quiltora_test::BundledFigure> figs = quiltora_test::LoadBundledFile("ANIMALS");
    ASSERT_GE(figs.size(), 5u);
    figs.resize(5);
    HeadlessGame game;
    std::string bytes = "QUIPICS";
    for (const auto& f : figs) bytes += PictureRecord(f.pt);
    const std::string path = game.WriteFile("some.qui", bytes);
    // The names file has the picture file's stem and lies in the same folder: a heading line, then
    // a key and a name on each line. Only the second and fourth figures are named, so the other
    // three have to find their names elsewhere.
    game.WriteFile("some.names", "quiltoras names 1\n" + ProgressKeyText(ProgressKey(figs[1].pt)) + " Heron\n" +
                                     ProgressKeyText(ProgressKey(figs[3].pt)) + " Tortoise\n");
    auto& s = game.Script();
    game.DismissAbout();
    OpenFile(game, path);
    s.Key('B', MK_CONTROL);
    LetTheFactsArrive(s);
    std::vector<std::string> texts;
    std::vector<int> counts;
    s.Do([&] {
        for (const auto& item : platform::GridOf(Grid())->items) texts.push_back(item.text);
        for (const auto& f : figs) {
            // The state must already be Known, as LetTheFactsArrive has waited for the workers.
            // The count is fetched through the figure's own points, so the comparison below shows
            // whether each item got the count of its own figure.
            int n = -1;
            EXPECT_EQ(FigureSolutionsState(f.pt, &n), SolutionsState::Known);
            counts.push_back(n);
        }
    });
    s.Key(VK_ESCAPE);
    s.MenuCommand(IDM_EXIT);
    game.Run();
    ASSERT_EQ(texts.size(), 5u);
    ASSERT_EQ(counts.size(), 5u);
    // Heron and Tortoise from beside the file; the others, copied from the bundled library,
    // keep the library's names.
    std::map<uint64_t, std::string> library;
    int nBad = 0;
    {
        std::ifstream f(std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/ANIMALS.names", std::ios::binary);
        ASSERT_TRUE(ParseFigureNames(std::string(std::istreambuf_iterator<char>(f), {}), &library, &nBad));
    }
    // The map's operator[] gives an empty string for a key it does not hold, so a figure without a
    // library name would yield "". The line below rules that out for the first figure.
    auto LibraryName = [&](int n) { return library[ProgressKey(figs[n].pt)]; };
    ASSERT_FALSE(LibraryName(0).empty());
    const std::string names[] = {"1. " + LibraryName(0), "2. Heron", "3. " + LibraryName(2), "4. Tortoise",
                                 "5. " + LibraryName(4)};
    for (int n = 0; n < 5; n++) {
        SCOPED_TRACE("figure " + std::to_string(n + 1));
        const auto lines = Lines(texts[n]);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], names[n]);
        // The grade is worked out here straight from the solver, without the game's background
        // grading, and so serves as an independent expectation. A result of 0 or less is shown as
        // "Not graded".
        const int nGrade = solver::GradeOfMask(solver::MaskFromPieces(figs[n].pt)).nGrade;
        EXPECT_EQ(lines[1], nGrade > 0 ? "Grade " + std::to_string(nGrade) + " of 5" : "Not graded");
        // One solution takes the singular; other counts take the plural.
        EXPECT_EQ(lines[2], counts[n] == 1 ? "1 solution" : std::to_string(counts[n]) + " solutions");
    }
}

// A count an earlier run kept is shown at once and not counted again. (Figures of their
// own: this process counts the others in other cases, and its counts stand for the run.)
TEST(BrowseFigures, ShowsTheSolutionCountsKeptWithTheProgress) {
    HeadlessGame game;
    ProgressNoteSolutions(KeyOf(21), 7, false);
    // The flag marks the count as a lower limit: 100 with true is shown as "100+ solutions", while
    // 7 with false is shown as plain "7 solutions".
    ProgressNoteSolutions(KeyOf(22), 100, true);
    // Must come before the reset, which forgets what memory holds. After both, the counts can come
    // only from the file, as they would in a later run.
    ProgressWritePending();
    ProgressReset();
    auto& s = game.Script();
    // The file starts at figure 20, which has no kept count, so the two kept ones are items 1 and
    // 2 of the grid.
    const std::string path = game.WriteFile("three.qui", FileBytes(3, 20));
    game.DismissAbout();
    OpenFile(game, path);
    s.MenuCommand(IDM_BROWSE_FIGURES);
    std::vector<std::string> first;
    s.Do([&] {
        // Read in the first step after the window opens, before anything has waited for the
        // solver, so a kept count must already be in the text.
        for (const auto& item : platform::GridOf(Grid())->items) first.push_back(Lines(item.text)[2]);
    });
    // Gives a recount, had one been started, the time to finish and replace the 7 before the count
    // is asked for again.
    LetTheFactsArrive(s);
    int nKept = 0;
    s.Do([&] {
        POINT fig[7][6];
        Figure(21, fig);
        FigureSolutionsState(fig, &nKept);
    });
    s.Key(VK_ESCAPE);
    s.MenuCommand(IDM_EXIT);
    game.Run();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1], "7 solutions");
    EXPECT_EQ(first[2], "100+ solutions");
    EXPECT_EQ(nKept, 7) << "the kept count stands: the figure was not counted again";
}

// ---- The keys ---------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    // Counted from 0, like nSelected below: figure 5 on the screen is index 4.
    int nStart;  // the figure in play when the window opens
    std::vector<UINT> keys;
    int nSelected;
};

// Lets the test framework print a case by its name in its messages instead of as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class BrowseKeys : public ::testing::TestWithParam<KeyCase> {};

// Six figures in rows of four: 1 2 3 4 / 5 6.
TEST_P(BrowseKeys, MoveTheSelectionThroughTheGrid) {
    const KeyCase c = GetParam();
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("six.qui", FileBytes(6));
    game.DismissAbout();
    OpenFile(game, path);
    // Opening the file has put figure 0 in play, so nStart steps forward arrive at index nStart.
    for (int i = 0; i < c.nStart; i++) s.MenuCommand(IDM_NEXTPICTURE);
    s.Key('B', MK_CONTROL);
    for (UINT vk : c.keys) s.Key(vk);
    int nSelected = -2;
    // Read before Escape, since the grid goes away with its window.
    s.Do([&] { nSelected = platform::GridSelection(Grid()); });
    s.Key(VK_ESCAPE);
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(nSelected, c.nSelected);
}

// Indexes 0 to 3 form the first row, 4 and 5 the second. Down adds 4: from 1 it reaches 5, from 3
// it would reach 7 and is held at the last figure, 5, but from 4, already in the last row, it does
// not move. HomeAndEnd runs from 2 to 5, 4, 0 and then 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowseKeys,
    ::testing::Values(KeyCase{"RightStepsOn", 0, {VK_RIGHT, VK_RIGHT}, 2},
                      KeyCase{"RightGoesOnToTheNextRow", 3, {VK_RIGHT}, 4},
                      KeyCase{"RightStopsAtTheLast", 5, {VK_RIGHT}, 5},
                      KeyCase{"LeftStopsAtTheFirst", 0, {VK_LEFT}, 0},
                      KeyCase{"LeftGoesBackARow", 4, {VK_LEFT}, 3},
                      KeyCase{"DownGoesARow", 1, {VK_DOWN}, 5},
                      KeyCase{"DownOverAShortRowGoesToItsLast", 3, {VK_DOWN}, 5},
                      KeyCase{"DownStopsOnTheLastRow", 4, {VK_DOWN}, 4},
                      KeyCase{"UpGoesARow", 5, {VK_UP}, 1},
                      KeyCase{"UpStopsOnTheFirstRow", 2, {VK_UP}, 2},
                      KeyCase{"HomeAndEnd", 2, {VK_END, VK_LEFT, VK_HOME, VK_RIGHT}, 1},
                      KeyCase{"StartsOnTheFigureInPlay", 4, {}, 4}),
    quiltora_test::ByName());

// ---- Choosing a figure ------------------------------------------------------------------

// What a choice leaves: the figure in play, the pieces, the menu, the caption and the screen.
struct Outcome {
    // Both indexes start at -1, so an Outcome that was never filled in does not pass for figure 0
    // with no picture on the board.
    int16_t nSelectIndex = -1;
    int16_t nPicOnBoard = -1;
    POINT ptSelect[7][6] = {};
    int16_t nOnBoard[7] = {};
    POINT ptcurr[7][6] = {};
    // True while the menu command can be chosen, that is, while it is not grayed.
    bool bUndo = false, bRedo = false, bHint = false;
    std::vector<uint32_t> pixels;
};

// Copies the game's globals and the whole screen, so that the result outlives the game and can be
// compared with a second run. Call it from a script step, while the game is running and has a
// screen.
Outcome Take(HeadlessGame& game) {
    Outcome o;
    o.nSelectIndex = nSelectIndex;
    o.nPicOnBoard = nPicOnBoard;
    for (int i = 0; i < 7; i++) {
        o.nOnBoard[i] = SHAPE[i].nShapeOnBoard;
        for (int k = 0; k < 6; k++) {
            o.ptSelect[i][k] = ptSelect[i][k];
            o.ptcurr[i][k] = SHAPE[i].ptcurr[k];
        }
    }
    o.bUndo = !game.Grayed(IDM_UNDO);
    o.bRedo = !game.Grayed(IDM_REDO);
    o.bHint = !game.Grayed(IDM_HINT);
    o.pixels = game.Screen()->pixels;
    return o;
}

void ExpectSame(const Outcome& a, const Outcome& b) {
    EXPECT_EQ(a.nSelectIndex, b.nSelectIndex);
    EXPECT_EQ(a.nPicOnBoard, b.nPicOnBoard);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(a.nOnBoard[i], b.nOnBoard[i]) << "piece " << i;
        // The position of a piece counts only while it lies on the board; off the board the two
        // ways may leave different points behind. The silhouette is compared for all seven pieces.
        if (a.nOnBoard[i]) {
            EXPECT_TRUE(SamePoints(a.ptcurr[i], b.ptcurr[i])) << "piece " << i;
        }
        EXPECT_TRUE(SamePoints(a.ptSelect[i], b.ptSelect[i])) << "silhouette piece " << i;
    }
    EXPECT_EQ(a.bUndo, b.bUndo);
    EXPECT_EQ(a.bRedo, b.bRedo);
    EXPECT_EQ(a.bHint, b.bHint);
    // Compared inside EXPECT_TRUE so that a difference prints this one sentence and not the
    // contents of two whole screens.
    EXPECT_TRUE(a.pixels == b.pixels) << "the screens differ";
}

// SelectPicture is the yardstick; the three Browse ways are each measured against it.
enum class Way { SelectPicture, BrowseEnter, BrowseClick, BrowsePlayButton };

struct ChoiceCase {
    const char* name;
    Way way;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// Plays figure 1, lays a piece on it, chooses figure 3 (the way given) and then undoes the
// change: what each step leaves.
std::vector<Outcome> ChooseTheThirdFigure(Way way, std::vector<std::string>* captions) {
    // Each call plays a whole game of its own, and that game is gone on return, so two calls can
    // follow one another in a single test.
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("four.qui", FileBytes(4));
    game.DismissAbout();
    OpenFile(game, path);
    // Puts a piece on the first figure, so that the choice has a position to replace and Undo has
    // one to bring back.
    PlacePiece(s, 3, 40, 200);
    // Each branch ends on index 2. In Select Picture, two presses of button 101 step from 0 to 1
    // to 2, and OK takes that figure.
    switch (way) {
        case Way::SelectPicture:
            s.MenuCommand(IDM_SELECT);
            s.PressInDialog("SELPIC", 101);
            s.PressInDialog("SELPIC", 101);
            s.PressInDialog("SELPIC", IDOK);
            break;
        case Way::BrowseEnter:
            s.Key('B', MK_CONTROL);
            s.Key(VK_RIGHT);
            s.Key(VK_RIGHT);
            s.Key(VK_RETURN);
            break;
        case Way::BrowseClick:
            s.MenuCommand(IDM_BROWSE_FIGURES);
            s.Do([] { EXPECT_TRUE(platform::ChooseGridItemFromUser(Grid(), 2)); });
            break;
        case Way::BrowsePlayButton:
            s.MenuCommand(IDM_BROWSE_FIGURES);
            // Four figures fill a single row, so Down stays where it is. Home then makes sure of
            // index 0, and two steps right reach 2 before the button is pressed.
            s.Key(VK_DOWN);
            s.Key(VK_HOME);
            s.Key(VK_RIGHT);
            s.Key(VK_RIGHT);
            s.PressInDialog("BROWSEPIC", IDOK);
            break;
    }
    std::vector<Outcome> out;
    s.Do([&] {
        // Checked in the step right after the choice, before Undo is sent, so that the key goes to
        // the game and not to a dialog still open.
        EXPECT_EQ(platform::ActiveDialog(), HWND(0)) << "the choice closed the window";
        out.push_back(Take(game));
    });
    s.Key('Z', MK_CONTROL);
    s.Do([&] { out.push_back(Take(game)); });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    // The captions name the file, in a folder of each run's own.
    for (std::string caption : game.Record().Captions()) {
        // The caption shows the path in capitals, so the folder is put in capitals before the
        // search. Without the replacement, the captions of two runs would differ by their folders
        // alone.
        const std::string folder = Upper(game.Folder());
        if (size_t at = caption.find(folder); at != std::string::npos) caption.replace(at, folder.size(), "<folder>");
        captions->push_back(caption);
    }
    return out;
}

class Choosing : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choosing, PlaysTheFigureAsSelectPictureDoes) {
    std::vector<std::string> selectCaptions, browseCaptions;
    // The reference is played again for each case, with the same file contents and the same first
    // moves, so the way of choosing is the only difference.
    const std::vector<Outcome> selected = ChooseTheThirdFigure(Way::SelectPicture, &selectCaptions);
    const std::vector<Outcome> browsed = ChooseTheThirdFigure(GetParam().way, &browseCaptions);
    ASSERT_EQ(selected.size(), 2u);
    ASSERT_EQ(browsed.size(), 2u);
    // Fixed values besides the comparison: two runs that were wrong in the same way would still
    // agree with each other.
    EXPECT_EQ(browsed[0].nSelectIndex, 2);
    EXPECT_EQ(browsed[0].nPicOnBoard, 1);
    {
        SCOPED_TRACE("after the choice");
        ExpectSame(selected[0], browsed[0]);
    }
    {
        SCOPED_TRACE("after Undo");
        EXPECT_EQ(browsed[1].nSelectIndex, 0) << "Undo goes back to the figure left";
        ExpectSame(selected[1], browsed[1]);
    }
    // The whole sequence is compared, so a caption set once too often on the way fails even when
    // the last one is right.
    EXPECT_EQ(selectCaptions, browseCaptions);
}

INSTANTIATE_TEST_SUITE_P(Ways, Choosing,
                         ::testing::Values(ChoiceCase{"EnterAfterTheArrows", Way::BrowseEnter},
                                           ChoiceCase{"AClickOnTheFigure", Way::BrowseClick},
                                           ChoiceCase{"ThePlayButton", Way::BrowsePlayButton}),
                         quiltora_test::ByName());

TEST(BrowseFigures, EscapeClosesAndLeavesTheFigureInPlay) {
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("four.qui", FileBytes(4));
    game.DismissAbout();
    OpenFile(game, path);
    PlacePiece(s, 3, 40, 200);
    Outcome before, after;
    s.Do([&] { before = Take(game); });
    s.Key('B', MK_CONTROL);
    // Moves the selection to the last figure, index 3, so that a selection wrongly carried into
    // play would show up as a changed figure.
    s.Key(VK_END);
    s.Key(VK_ESCAPE);
    bool bClosed = false;
    s.Do([&] {
        bClosed = platform::ActiveDialog() == 0;
        after = Take(game);
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_TRUE(bClosed);
    // Shows that the window did open. Without this, a command that did nothing would pass the
    // other checks.
    EXPECT_EQ(game.Record().DialogsOpened().back(), "BROWSEPIC");
    ExpectSame(before, after);
}

// ---- Refusals ---------------------------------------------------------------------------

enum class State { NoFile, EmptyFile, HeaderOnly, NotAPictureFile, SaveMode };

struct RefusalCase {
    const char* name;
    State state;
    const char* text;  // what Select Picture says in that state
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class BrowseRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BrowseRefused, SaysWhatSelectPictureSaysAndOpensNothing) {
    const RefusalCase c = GetParam();
    HeadlessGame game;
    auto& s = game.Script();
    std::string path;
    switch (c.state) {
        case State::NoFile: break;
        case State::EmptyFile: path = game.WriteFile("empty.qui", ""); break;
        // The signature is right but no record follows: a valid file with zero figures, unlike the
        // next case, where the signature itself is wrong.
        case State::HeaderOnly: path = game.WriteFile("header.qui", "QUIPICS"); break;
        case State::NotAPictureFile: path = game.WriteFile("other.qui", "something else entirely"); break;
        case State::SaveMode: path = game.WriteFile("two.qui", FileBytes(2)); break;
    }
    game.DismissAbout();
    // With no file the path stays empty and nothing is opened, so the command meets the game as it
    // started.
    if (!path.empty()) {
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);  // Select Picture opens, or its refusal is told
        // This file is good, so Select Picture really opens and has to be closed with OK before
        // the mode can be switched. In the other states opening ends in a message box.
        if (c.state == State::SaveMode) {
            s.PressInDialog("SELPIC", IDOK);
            s.MenuCommand(IDM_SAVE_MODE);
        } else {
            s.AnswerMessageBox(IDOK);
            if (c.state == State::NotAPictureFile) s.CancelFileDialog();  // Select's offer of another file
        }
    }
    // Counted after the opening, which may have shown a message or a file dialog of its own. What
    // is added later belongs to the Browse command.
    size_t nBoxes = 0, nFileDialogs = 0;
    s.Do([&] {
        nBoxes = game.Record().MessageBoxes().size();
        nFileDialogs = game.Record().FileDialogs().size();
    });
    s.AnswerMessageBox(IDOK);
    s.Key('B', MK_CONTROL);
    s.MenuCommand(IDM_EXIT);
    game.Run();
    const auto& boxes = game.Record().MessageBoxes();
    ASSERT_EQ(boxes.size(), nBoxes + 1) << "one message for the command";
    std::string text = boxes.back().text;
    // Only a part is looked for, because some of the messages go on after it, as "There are no
    // Pictures in " does.
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    for (const std::string& d : game.Record().DialogsOpened()) EXPECT_NE(d, "BROWSEPIC");
    // Select Picture offers another file after refusing one that is not a picture file. Browse
    // Figures gives the same message but must leave this count as it was.
    EXPECT_EQ(game.Record().FileDialogs().size(), nFileDialogs) << "no Open dialog is offered";
}

INSTANTIATE_TEST_SUITE_P(
    States, BrowseRefused,
    ::testing::Values(RefusalCase{"NoFileOpen", State::NoFile, "No Picture file is open!"},
                      RefusalCase{"AnEmptyFile", State::EmptyFile, "There are no Pictures in "},
                      RefusalCase{"AHeaderAlone", State::HeaderOnly, "There are no Pictures in "},
                      RefusalCase{"NotAPictureFile", State::NotAPictureFile, "Not a valid Picture File!"},
                      RefusalCase{"InSaveMode", State::SaveMode, "Cannot select a picture in Save Mode"}),
    quiltora_test::ByName());

}  // namespace
