// The names of figures in play: the caption after the file name, the line under Select
// Picture's preview, and Picture, Name Figure... (in play and in Save Mode), with its
// greying; naming never touches the picture file's bytes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "pictures/figure_names.h"
#include "pictures/progress_store.h"
#include "platform/dialogs.h"
#include "platform/file_access.h"
#include "platform/window_table.h"
#include "tests/play_scenarios.h"
#include "tests/support/case_name.h"

using namespace play_test;

namespace {

// Figure n: the grid figure with its square moved down by 3n pixels, a key of its own each.
void Figure(int n, POINT pts[7][6]) {
    GridFigure(0, pts);
    // Row 3 alone is shifted: n = 0 is the plain grid figure, n = 2 lowers its six points by 6.
    // The other rows stay put, so the figures differ in shape and not just in place. The sum is an
    // int, hence the cast back.
    for (int k = 0; k < 6; k++) pts[3][k].y = int16_t(pts[3][k].y + 3 * n);
}

// Reckons the key from the same points FileOf writes as record n, so a names file can be built
// before the game has loaded the pictures. Lookups match only while a record read back gives the
// same key as these points.
uint64_t KeyOf(int n) {
    POINT pts[7][6];
    Figure(n, pts);
    return ProgressKey(pts);
}

// Record n is Figure n, so n serves both as the index into ptPics and as the argument of KeyOf.
// The header does not depend on count, which makes FileOf(2) the beginning of a file with more
// records; the Save Mode test relies on that.
std::string FileOf(int count) {
    std::string bytes = picture_test::Header();
    for (int n = 0; n < count; n++) {
        POINT pts[7][6];
        Figure(n, pts);
        bytes += PictureRecord(pts);
    }
    return bytes;
}

std::string NamesOf(const std::map<uint64_t, std::string>& names) { return FigureNamesText(names); }

// The scenario only queues steps; Run plays them after the scenario has returned. So checks on the
// game's state belong inside Do, and a step may capture game by reference, since it lives here,
// but must hold the scenario's own locals, such as path, by value.
void Play(const std::function<void(HeadlessGame&, HeadlessBackend&)>& scenario) {
    HeadlessGame game;
    game.DismissAbout();
    scenario(game, game.Script());
    game.Run();
    // A step never reached would take its checks with it and leave the test passing, so the queue
    // must be empty at the end.
    EXPECT_EQ(game.Script().PendingSteps(), 0u) << "the whole script was played";
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

std::string Caption(HWND hwnd) {
    char text[400] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// When another dialog, or none, is in front, the result is a marker such as "(no SELPIC)". A check
// for an empty line therefore fails on a missing dialog instead of matching it.
std::string DialogText(const char* templateName, int id) {
    HWND hdlg = platform::ActiveDialog();
    const platform::Window* w = platform::FindWindowRecord(hdlg);
    if (!w || w->templateName != templateName) return "(no " + std::string(templateName) + ")";
    char text[400] = {};
    GetDlgItemText(hdlg, id, text, sizeof text);
    return text;
}

// ---- The caption ----------------------------------------------------------------------------

struct NameCaptionCase {
    const char* name;
    const char* beside;   // the name of figure 0 beside the file; nullptr: no names file
    const char* players;  // its name in the player's names; nullptr: none
    int figure;           // the figure in play; -1: none chosen
    int16_t makeMode;
    int16_t solved;
    const char* after;    // what follows "QUILTORAs - <FILE>"
};

class NameCaption : public ::testing::TestWithParam<NameCaptionCase> {};

// Sets the game's globals by hand instead of going through the Open and Select dialogs, then has
// SetWindowCaption build the caption from them. The names files are written before Run, so they
// are in place when the step looks a name up.
TEST_P(NameCaption, FollowsTheFileWhenTheFigureInPlayHasAName) {
    const NameCaptionCase c = GetParam();
    HeadlessGame game;
    const std::string path = game.WriteFile("pics.qui", FileOf(2));
    if (c.beside) game.WriteFile("pics.names", NamesOf({{KeyOf(0), c.beside}}));
    if (c.players) game.WriteFile("state/quiltoras/names", NamesOf({{KeyOf(0), c.players}}));
    std::string caption;
    game.Script().Do([&] {
        std::strcpy(szFile, path.c_str());
        nPicCnt = (int16_t)LoadPics();
        nMakeMode = c.makeMode;
        // -1 means no figure: the board flag stays 0 and the copy below is skipped, as ptPics has
        // no entry -1. The points in ptSelect are what tells figure 0 from figure 1 here; no
        // picture index is set.
        nPicOnBoard = c.figure >= 0 ? 1 : 0;
        if (c.figure >= 0) std::memcpy(ptSelect, ptPics[c.figure], sizeof ptSelect);
        nSolvedShown = c.solved;
        SetWindowCaption(game.Main());
        caption = Caption(game.Main());
    });
    game.DismissAbout();
    game.Run();
    EXPECT_EQ(caption, "QUILTORAs - " + Upper(path) + c.after);
    EXPECT_EQ(ReadWholeFile(path), FileOf(2));
}

// Both names files hold a name for figure 0 only. UnnamedAndSolved plays figure 1 of the same
// file: KeyOf(1) finds nothing, and " - Solved" follows the file name directly.
// BesideBeforeThePlayers gives figure 0 two names, and the one beside the file wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameCaption,
    ::testing::Values(NameCaptionCase{"NoNamesFile", nullptr, nullptr, 0, 0, 0, ""},
                      NameCaptionCase{"Named", "Running man", nullptr, 0, 0, 0, " - Running man"},
                      // The name as the player gave it: the file name alone is upper-cased.
                      NameCaptionCase{"NameKeepsItsLetters", "caf\xc3\xa9 cat", nullptr, 0, 0, 0, " - caf\xc3\xa9 cat"},
                      NameCaptionCase{"NamedAndSolved", "Cat", nullptr, 0, 0, 1, " - Cat - Solved"},
                      NameCaptionCase{"UnnamedAndSolved", "Cat", nullptr, 1, 0, 1, " - Solved"},
                      NameCaptionCase{"NoFigureChosen", "Cat", nullptr, -1, 0, 0, ""},
                      NameCaptionCase{"SaveModeAsOfOld", "Cat", nullptr, 0, 1, 0, ""},
                      NameCaptionCase{"FromThePlayersNames", nullptr, "Owl", 0, 0, 0, " - Owl"},
                      NameCaptionCase{"BesideBeforeThePlayers", "Cat", "Owl", 0, 0, 0, " - Cat"}),
    quiltora_test::ByName{});

// ---- Select Picture ------------------------------------------------------------------------

TEST(SelectPictureName, ShowsTheNameOfThePictureShownUnderThePreview) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", FileOf(3));
        game.WriteFile("pics.names", NamesOf({{KeyOf(0), "Cat"}, {KeyOf(2), "Owl"}}));
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.Do([] {
            EXPECT_EQ(DialogText("SELPIC", 109), "Cat");
            // Below the preview box, across its width.
            HWND hdlg = platform::ActiveDialog();
            const platform::Window* box = platform::FindWindowRecord(GetDlgItem(hdlg, 105));
            const platform::Window* line = platform::FindWindowRecord(GetDlgItem(hdlg, 109));
            // Ends this step before the rectangles are read through a null pointer; the steps
            // after it still run.
            ASSERT_TRUE(box && line);
            EXPECT_GE(line->rect.top, box->rect.bottom);
            EXPECT_EQ(line->rect.left, box->rect.left);
            EXPECT_EQ(line->rect.right, box->rect.right);
        });
        // Control 101 goes on to the next picture: from 0 ("Cat") to 1 (no name), then to 2
        // ("Owl").
        s.PressInDialog("SELPIC", 101);
        s.Do([] { EXPECT_EQ(DialogText("SELPIC", 109), ""); });
        s.PressInDialog("SELPIC", 101);
        s.Do([] { EXPECT_EQ(DialogText("SELPIC", 109), "Owl"); });
        s.PressInDialog("SELPIC", IDOK);
        s.Do([&game, path] { EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path) + " - Owl"); });
        // Leafing on shows the next one's name; a figure with none shows the caption of old.
        s.MenuCommand(IDM_NEXTPICTURE);
        // Three pictures: from the last, index 2, the next is 0 again, then 1, which has no name.
        s.Do([&game, path] { EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path) + " - Cat"); });
        s.MenuCommand(IDM_NEXTPICTURE);
        s.Do([&game, path] { EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path)); });
    });
}

// ---- Name Figure ---------------------------------------------------------------------------

TEST(NameFigure, RenamesTheFigureInPlayAndTheCaptionAndSelectPictureShowIt) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", FileOf(2));
        s.Do([&game] { EXPECT_TRUE(game.Grayed(IDM_NAME_FIGURE)) << "no figure yet"; });
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        // One step on from picture 0, so figure 1 is the one in play and KeyOf(1) the key expected
        // below.
        s.PressInDialog("SELPIC", 101);
        s.PressInDialog("SELPIC", IDOK);
        s.Do([&game] { EXPECT_FALSE(game.Grayed(IDM_NAME_FIGURE)); });
        s.MenuCommand(IDM_NAME_FIGURE);
        s.Do([] { EXPECT_EQ(DialogText("NAMEFIG", 103), ""); });
        // The tab goes in as typed and is kept as a single space, in the caption and in the names
        // file alike.
        s.TypeInDialog("NAMEFIG", 103, "Running\tman");
        s.PressInDialog("NAMEFIG", IDOK);
        s.Do([&game, path] {
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path) + " - Running man");
            EXPECT_EQ(ReadWholeFile(game.PathOf("pics.names")), NamesOf({{KeyOf(1), "Running man"}}));
            EXPECT_EQ(ReadWholeFile(path), FileOf(2)) << "the picture file is left as it was";
        });
        // The box starts with the name; Cancel keeps it; Enter in the box is OK.
        s.MenuCommand(IDM_NAME_FIGURE);
        s.Do([] { EXPECT_EQ(DialogText("NAMEFIG", 103), "Running man"); });
        s.TypeInDialog("NAMEFIG", 103, "Walker");
        s.PressInDialog("NAMEFIG", IDCANCEL);
        s.Do([&game, path] { EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path) + " - Running man"); });
        s.MenuCommand(IDM_NAME_FIGURE);
        s.TypeInDialog("NAMEFIG", 103, "Walker");
        s.Key(VK_RETURN);
        s.Do([&game, path] { EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path) + " - Walker"); });
        s.MenuCommand(IDM_SELECT);
        s.Do([] { EXPECT_EQ(DialogText("SELPIC", 109), "Walker"); });
        s.PressInDialog("SELPIC", IDCANCEL);
        // An empty name takes it away: the caption of old comes back.
        s.MenuCommand(IDM_NAME_FIGURE);
        // Blanks alone are trimmed to nothing, which counts as taking the name away.
        s.TypeInDialog("NAMEFIG", 103, "   ");
        s.PressInDialog("NAMEFIG", IDOK);
        s.Do([&game, path] {
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path));
            EXPECT_EQ(ReadWholeFile(game.PathOf("pics.names")), NamesOf({}));
            EXPECT_EQ(ReadWholeFile(path), FileOf(2));
        });
        s.MenuCommand(IDM_CLEAR_SCREEN);
        s.Do([&game] { EXPECT_TRUE(game.Grayed(IDM_NAME_FIGURE)) << "the figure is gone"; });
    });
}

TEST(NameFigure, InSaveModeNamesTheFigureSavedFromTheBoard) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", FileOf(2));
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        // Open has loaded the file by now; cancelling the choice only leaves the board without one
        // of its figures.
        s.PressInDialog("SELPIC", IDCANCEL);
        s.MenuCommand(IDM_SAVE_MODE);
        // One piece alone is no figure, so the command stays grey; the loop below adds the other
        // six and enables it.
        PlacePiece(s, 0, LeftHalfOffset(0).x, LeftHalfOffset(0).y);
        s.Do([&game] { EXPECT_TRUE(game.Grayed(IDM_NAME_FIGURE)) << "not yet a figure"; });
        for (int k = 1; k < 7; k++) PlacePiece(s, k, LeftHalfOffset(k).x, LeftHalfOffset(k).y);
        s.Do([&game] { EXPECT_FALSE(game.Grayed(IDM_NAME_FIGURE)); });
        s.MenuCommand(IDM_SAVE);
        s.Do([&game, path] {
            EXPECT_EQ(nPicCnt, 3);
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path)) << "Save's caption as of old";
            EXPECT_TRUE(game.Record().MessageBoxes().empty());
        });
        s.MenuCommand(IDM_NAME_FIGURE);
        s.TypeInDialog("NAMEFIG", 103, "Seven apart");
        s.PressInDialog("NAMEFIG", IDOK);
        auto saved = std::make_shared<std::string>();  // the steps run after this lambda returned
        s.Do([&game, path, saved] {
            *saved = ReadWholeFile(path);
            // The saved figure was appended: header and old records come first, byte for byte.
            EXPECT_EQ(saved->substr(0, FileOf(2).size()), FileOf(2));
            EXPECT_EQ(FigureName(2), "Seven apart") << "the record just saved";
            EXPECT_EQ(FigureName(0), "");
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path)) << "Save Mode's caption as of old";
        });
        s.MenuCommand(IDM_SAVE_MODE);
        s.MenuCommand(IDM_SELECT);
        s.Do([] { EXPECT_EQ(DialogText("SELPIC", 109), ""); });
        s.PressInDialog("SELPIC", 102);
        s.Do([] { EXPECT_EQ(DialogText("SELPIC", 109), "Seven apart"); });
        s.PressInDialog("SELPIC", IDOK);
        s.Do([&game, path, saved] {
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path) + " - Seven apart");
            EXPECT_EQ(ReadWholeFile(path), *saved);
        });
    });
}

TEST(NameFigure, ANameThatCannotBeKeptAnywhereIsToldAndTheCaptionStays) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", FileOf(1));
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.PressInDialog("SELPIC", IDOK);
        s.MenuCommand(IDM_NAME_FIGURE);
        s.TypeInDialog("NAMEFIG", 103, "Cat");
        // Set as a step of its own right before OK, so the fault does not touch the opening of the
        // picture file. With true as the last argument neither the file beside the pictures nor
        // the player's own can be made; a test in figure_names_test passes false, and there the
        // player's file is still written.
        s.Do([] { platform::SetFileFault(platform::FileCall::Create, 1, -1, true); });
        s.PressInDialog("NAMEFIG", IDOK);
        s.Do([&game, path] {
            // Cleared first, so that a failed ASSERT further down cannot carry the fault into
            // later tests.
            platform::ClearFileFaults();
            ASSERT_EQ(game.Record().MessageBoxes().size(), 1u);
            EXPECT_NE(game.Record().MessageBoxes()[0].text.find("could not be kept"), std::string::npos);
            EXPECT_EQ(Caption(game.Main()), "QUILTORAs - " + Upper(path));
            EXPECT_EQ(ReadWholeFile(path), FileOf(1));
        });
    });
}

}  // namespace
