// The additions to the Select Picture dialog: where the picture shown stands in its file and
// how far the player got with it, and a number typed into the number box to choose a picture.
#include <gtest/gtest.h>

#include <string>

#include "QUILTORA.h"
#include "pictures/progress_store.h"
#include "platform/dialogs.h"
#include "platform/window_table.h"
#include "tests/play_scenarios.h"

using namespace play_test;

namespace {

// Gives 0 both when no dialog is active and when the active one was not made from the SELPIC
// template, so a message box or another dialog in front does not count as the picture dialog.
HWND OpenDialog() {
    HWND hdlg = platform::ActiveDialog();
    const platform::Window* w = platform::FindWindowRecord(hdlg);
    return (w && w->templateName == "SELPIC") ? hdlg : 0;
}

// The buffer starts zeroed, so a control that yields nothing reads as an empty string. Text is cut
// to fit 64 bytes, terminator included.
std::string TextOf(HWND hdlg, int id) {
    char text[64] = {};
    GetDlgItemText(hdlg, id, text, sizeof text);
    return text;
}

// Figure n of the test file: a grid of the pieces, the square 4n pixels lower, so that each
// has a silhouette (and a progress) of its own.
void Figure(int n, POINT out[7][6]) {
    GridFigure(0, out);
    // Only row 3 differs between figures: for n = 2 its six points get y + 8 and the other rows
    // stay as GridFigure left them. Comparing row 3 is therefore enough to tell which figure is in
    // play.
    for (int k = 0; k < 6; k++) out[3][k].y = int16_t(out[3][k].y + 4 * n);
}

// The signature comes once, then one record per figure in order of n, with no count stored between
// them. Figure n is thus picture n + 1 in the dialog.
std::string FileBytes(int count) {
    std::string bytes = "QUIPICS";
    for (int n = 0; n < count; n++) {
        POINT fig[7][6];
        Figure(n, fig);
        bytes += PictureRecord(fig);
    }
    return bytes;
}

// Builds the points through Figure, as FileBytes does, so that progress recorded under this key
// belongs to the matching picture in the file.
uint64_t KeyOf(int n) {
    POINT fig[7][6];
    Figure(n, fig);
    return ProgressKey(fig);
}

TEST(SelectPictureProgress, ShowsThePositionAndTheProgressOfThePictureShown) {
    HeadlessGame game;
    ProgressRecordSolve(KeyOf(1), false, 0);
    ProgressRecordHint(KeyOf(2));
    ProgressRecordSolve(KeyOf(2), false, 1);
    // The three records made above have to outlast this call, as pictures 2 and 3 are still
    // expected to show as solved.
    ProgressReset();
    auto& s = game.Script();
    const std::string path = game.WriteFile("pics.qui", FileBytes(4));
    game.DismissAbout();
    s.ChooseFile(path);
    s.MenuCommand(85);
    struct Seen {
        std::string where, progress;
    };
    std::vector<Seen> seen;
    // Runs as a script step during game.Run(), so seen is filled only then and must outlive the
    // run.
    auto look = [&] { seen.push_back({TextOf(OpenDialog(), 106), TextOf(OpenDialog(), 107)}); };
    s.Do(look);
    for (int i = 0; i < 3; i++) {
        s.PressInDialog("SELPIC", 101);
        s.Do(look);
    }
    // Three steps forward ended on picture 4; these four go 3, 2, 1 and round to 4 again.
    s.PressInDialog("SELPIC", 102);
    s.PressInDialog("SELPIC", 102);
    s.PressInDialog("SELPIC", 102);
    s.PressInDialog("SELPIC", 102);  // before the first comes the last
    s.Do(look);
    s.PressInDialog("SELPIC", IDCANCEL);
    s.MenuCommand(10);
    game.Run();
    const Seen want[] = {{"1 of 4", "Not solved yet"},
                         {"2 of 4", "Solved without hints"},
                         {"3 of 4", "Solved with hints"},
                         {"4 of 4", "Not solved yet"},
                         {"4 of 4", "Not solved yet"}};
    // Must stop the test on a mismatch, because the loop below indexes want by the size of seen.
    ASSERT_EQ(seen.size(), std::size(want));
    for (size_t i = 0; i < seen.size(); i++) {
        EXPECT_EQ(seen[i].where, want[i].where) << i;
        EXPECT_EQ(seen[i].progress, want[i].progress) << i;
    }
}

struct Typed {
    const char* name;
    const char* text;
    bool bEnter;      // Enter (else the OK button)
    bool bChosen;     // the dialog ended with that picture chosen
    // Not looked at when bChosen is false; those rows just carry 0.
    int nIndex;       // the picture in play then (0-based)
};

class TypedNumber : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedNumber, ChoosesThatPictureOrIsRefusedWithTheBoxRestored) {
    const Typed& c = GetParam();
    HeadlessGame game;
    auto& s = game.Script();
    const std::string path = game.WriteFile("pics.qui", FileBytes(4));
    game.DismissAbout();
    s.ChooseFile(path);
    s.MenuCommand(85);
    // Moving off the first picture makes a restored "2" distinct from the number the dialog opened
    // with.
    s.PressInDialog("SELPIC", 101);  // picture 2 shown
    s.TypeInDialog("SELPIC", 104, c.text);
    if (c.bEnter)
        s.Key(VK_RETURN);
    else
        s.PressInDialog("SELPIC", IDOK);
    bool bStillOpen = false;
    std::string box;
    s.Do([&] {
        bStillOpen = OpenDialog() != 0;
        if (bStillOpen) box = TextOf(OpenDialog(), 104);
    });
    // Decided by the expected result, not by bStillOpen, which is not set until game.Run() plays
    // the steps.
    if (!c.bChosen) s.PressInDialog("SELPIC", IDCANCEL);
    s.MenuCommand(10);
    game.Run();
    EXPECT_EQ(bStillOpen, !c.bChosen);
    if (c.bChosen) {
        EXPECT_EQ(nPicOnBoard, 1);
        // The typed number counts from 1 and the index from 0: typing 3 gives 2.
        EXPECT_EQ(nSelectIndex, c.nIndex);
        POINT fig[7][6];
        Figure(c.nIndex, fig);
        EXPECT_TRUE(SamePoints(ptSelect[3], fig[3])) << PointsText(ptSelect[3]);
    } else {
        EXPECT_EQ(box, "2") << "the box shows the picture shown again";
        EXPECT_EQ(nPicOnBoard, 0);
    }
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

// With four pictures in the file, 1 and 4 are the outermost numbers accepted, 0 and 5 the nearest
// refused.
INSTANTIATE_TEST_SUITE_P(Cases, TypedNumber,
                         ::testing::Values(Typed{"ThreeWithEnter", "3", true, true, 2},
                                           Typed{"LastWithEnter", "4", true, true, 3},
                                           Typed{"FirstWithOk", "1", false, true, 0},
                                           Typed{"TheOneShown", "2", true, true, 1},
                                           Typed{"Zero", "0", true, false, 0},
                                           Typed{"PastTheLast", "5", true, false, 0},
                                           Typed{"FarPastTheLast", "99999", true, false, 0},
                                           Typed{"Letters", "abc", true, false, 0},
                                           Typed{"Negative", "-1", true, false, 0},
                                           Typed{"Nothing", "", false, false, 0}),
                         [](const ::testing::TestParamInfo<Typed>& info) { return std::string(info.param.name); });

}  // namespace
