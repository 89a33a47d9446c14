// The menu "QUILTORAS", the menu model that holds it, and the menu rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/backend.h"
#include "platform/menu.h"
#include "shell/resources.h"
#include "tests/support/case_name.h"
#include "tests/support/headless_game.h"

namespace {

// Each test loads a new menu from the registered "QUILTORAS" resource and reads it back by command
// number, by position or by walking it. The first two groups compare the loaded items with tables
// written out here and exercise the menu calls themselves. The later group sets the game's global
// variables, calls CheckFlags on the menu, and checks which items end up grayed or checked and
// which globals changed. Those globals are shared by the tests, so the CheckFlagsTest fixture
// resets the state and loads a new menu before each one. ToggleRule goes through DoCommand
// instead, which needs the global hMenu to be set.
HMENU LoadQuiltorasMenu() {
    RegisterQuiltorasMenu();
    return LoadMenu(0, "QUILTORAs");  // the program name; resource names ignore case
}

// Pass only numbers the menu has. For an unknown one GetMenuState gives 0xffff, in which the
// checked and grayed bits are both set, so Checked and Grayed would both answer true.
bool Checked(HMENU h, UINT id) { return (GetMenuState(h, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
bool Grayed(HMENU h, UINT id) { return (GetMenuState(h, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

// ---- The resource -----------------------------------------------------------------------

TEST(MenuResource, Bar) {
    HMENU h = LoadQuiltorasMenu();
    ASSERT_NE(h, 0);
    const auto* bar = platform::GetMenuItems(h);
    ASSERT_NE(bar, nullptr);
    // A popup heading has number 0; Flip Parallelogram is the one entry of the bar that is a
    // command itself. Order matters as much as content, because items can be addressed by
    // position: Edit and Keyboard stand after Help, which keeps positions 0 to 5 for the entries
    // before them.
    struct Top {
        const char* text;
        bool popup;
        UINT id;
        bool helpRight;
    } want[] = {{"&File", true, 0, false},     {"&Picture", true, 0, false},
                {"&Options", true, 0, false},  {"F&lip Parallelogram", false, 70, false},
                {"&Mouse Help", true, 0, false}, {"&Help", true, 0, true},
                {"&Edit", true, 0, false},     {"&Keyboard", true, 0, false}};
    // A fatal check, because the loop below runs to the size of the bar and would read past the
    // end of want if the bar had more entries.
    ASSERT_EQ(bar->size(), std::size(want));
    for (size_t i = 0; i < bar->size(); i++) {
        EXPECT_EQ((*bar)[i].text, want[i].text);
        EXPECT_EQ((*bar)[i].popup, want[i].popup) << want[i].text;
        EXPECT_EQ((*bar)[i].id, want[i].id) << want[i].text;
        EXPECT_EQ((*bar)[i].helpRight, want[i].helpRight) << want[i].text;
    }
}

// Every item in walking order: depth, text ("-" for a separator), number, checked, grayed.
// The numbers stay written out here: they pin the values the names of QUILTORA_IDS.h stand
// for, which the rest of the code and tests use.
struct Row {
    // The bar is depth 0, the items of its popups depth 1, and the items of a popup inside a popup
    // depth 2. So Skill is a row at depth 1, its three levels follow at depth 2, and the separator
    // after them is back at depth 1.
    int depth;
    const char* text;
    UINT id;
    bool checked, grayed;
};

// A popup's row comes directly before the rows of its items, so inserting an item in the resource
// shifts every later row. Three items load checked (92, 60 and 141) and five load grayed (94, 160,
// 110, 111 and 112); the CheckFlags tests start from these states.
TEST(MenuResource, EveryItemInOrderWithItsInitialState) {
    const Row want[] = {
        {0, "&File", 0, false, false},
        {1, "&New...", 95, false, false},
        {1, "&Open...", 85, false, false},
        {1, "&Save", 50, false, false},
        {1, "&Close", 94, false, true},
        {1, "-", 0, false, false},
        {1, "E&xit", 10, false, false},
        // Added after the items of old, with a number the old program never used.
        {1, "-", 0, false, false},
        {1, "&Import Figure...\tCtrl+I", 120, false, false},
        {0, "&Picture", 0, false, false},
        {1, "&Select...", 40, false, false},
        {1, "-", 0, false, false},
        {1, "&Clear Screen", 90, false, false},
        // Added after the items of old, with numbers the old program never used.
        {1, "-", 0, false, false},
        {1, "&Next Picture\tPgDn", 100, false, false},
        {1, "&Previous Picture\tPgUp", 101, false, false},
        {1, "Next &Unsolved", 102, false, false},
        {1, "&Browse Figures...\tCtrl+B", 170, false, false},
        // Greyed until there is a figure to name.
        {1, "Na&me Figure...", 160, false, true},
        {0, "&Options", 0, false, false},
        {1, "S&kill", 0, false, false},
        {2, "&Beginner", 91, false, false},
        {2, "&Novice", 93, false, false},
        {2, "&Expert", 92, true, false},
        {1, "-", 0, false, false},
        {1, "&Show Answer", 80, false, false},
        {1, "-", 0, false, false},
        {1, "S&nap To Shape", 60, true, false},
        {1, "-", 0, false, false},
        {1, "S&ound", 75, false, false},
        {1, "-", 0, false, false},
        {1, "S&ave Mode", 76, false, false},
        // Added after the items of old, with numbers of their own: how near a solution a
        // layout must come to be laid onto it.
        {1, "-", 0, false, false},
        {1, "A&ccuracy", 0, false, false},
        {2, "&Exact", 140, false, false},
        {2, "&Normal", 141, true, false},
        {2, "&Relaxed", 142, false, false},
        {0, "F&lip Parallelogram", 70, false, false},
        {0, "&Mouse Help", 0, false, false},
        {1, "Select Shape\t(left mouse button on shape bar)", 51, false, false},
        {1, "Drag Shape\t(click and hold left mouse button)", 52, false, false},
        {1, "Rotate Shape Right\t(right mouse button)", 53, false, false},
        {1, "Rotate Shape Left\t(left mouse button)", 54, false, false},
        {1, "Erase One Shape\t(shift + right mouse button)", 55, false, false},
        {1, "Erase All Shapes\t(Ctrl + right mouse button)", 56, false, false},
        {1, "Color Shapes Black\t(shift + left mouse button)", 57, false, false},
        {0, "&Help", 0, false, false},
        {1, "&Index\tF1", 20, false, false},
        {1, "-", 0, false, false},
        {1, "&Quick Reference", 26, false, false},
        {1, "-", 0, false, false},
        {1, "&About Quiltoras...", 25, false, false},
        {0, "&Edit", 0, false, false},
        {1, "&Undo\tCtrl+Z", 110, false, true},
        {1, "&Redo\tCtrl+Y", 111, false, true},
        {1, "-", 0, false, false},
        {1, "&Hint\tH", 112, false, true},
        {0, "&Keyboard", 0, false, false},
        {1, "&Next Piece\tTab", 130, false, false},
        {1, "&Previous Piece\tShift+Tab", 131, false, false},
        {1, "-", 0, false, false},
        {1, "Turn &Left\tQ", 132, false, false},
        {1, "Turn &Right\tE", 133, false, false},
        {1, "&Flip Parallelogram\tF", 134, false, false},
        {1, "-", 0, false, false},
        {1, "Move &Up\tUp", 136, false, false},
        {1, "Move &Down\tDown", 137, false, false},
        {1, "Move L&eft\tLeft", 138, false, false},
        {1, "Move R&ight\tRight", 139, false, false},
        {1, "-", 0, false, false},
        {1, "&Back to the Bar\tBackspace", 135, false, false},
    };
    HMENU h = LoadQuiltorasMenu();
    std::vector<Row> got;
    // Row holds only a pointer to its text, so the walked texts are copied here as strings and the
    // rows in got keep a null pointer. Both vectors grow by one in each call, so the same index
    // means the same item in both.
    std::vector<std::string> texts;
    platform::WalkMenu(h, [&](const platform::MenuItem& it, int depth) {
        texts.push_back(it.separator ? "-" : it.text);
        got.push_back({depth, nullptr, it.id, it.checked, it.grayed});
        // The "-" is this test's own mark for a separator. In the model a separator is told by its
        // flag and has an empty text.
        if (it.separator) {
            EXPECT_TRUE(it.text.empty());
        }
    });
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].depth, want[i].depth) << want[i].text;
        EXPECT_EQ(texts[i], want[i].text);
        EXPECT_EQ(got[i].id, want[i].id) << want[i].text;
        EXPECT_EQ(got[i].checked, want[i].checked) << want[i].text;
        EXPECT_EQ(got[i].grayed, want[i].grayed) << want[i].text;
    }
}

// ---- The model ----------------------------------------------------------------------------

TEST(MenuModel, UnknownNameGivesNoMenu) {
    // The resource is registered first, so the two failures come from the name asked for and not
    // from there being nothing to load.
    RegisterQuiltorasMenu();
    EXPECT_EQ(LoadMenu(0, "NOSUCHMENU"), 0);
    EXPECT_EQ(LoadMenu(0, nullptr), 0);
}

// The steps run in order on one menu, and each expects the state the one before it left. Item 75
// loads unchecked, so checking it twice returns unchecked and then checked. An unknown number
// returns -1, which can't be mistaken for the zero that means unchecked or enabled.
TEST(MenuModel, CheckAndEnableReturnThePreviousState) {
    HMENU h = LoadQuiltorasMenu();
    struct Step {
        bool check;  // CheckMenuItem, else EnableMenuItem
        UINT id, flags;
        BOOL wantPrev;
    } steps[] = {
        {true, 75, MF_UNCHECKED, MF_UNCHECKED}, {true, 75, MF_CHECKED, MF_UNCHECKED},
        {true, 75, MF_CHECKED, MF_CHECKED},     {true, 75, MF_UNCHECKED, MF_CHECKED},
        {true, 92, MF_UNCHECKED, MF_CHECKED},   {false, 94, MF_ENABLED, MF_GRAYED},
        {false, 94, MF_ENABLED, MF_ENABLED},    {false, 94, MF_GRAYED, MF_ENABLED},
        {false, 70, MF_GRAYED, MF_ENABLED},     {true, 999, MF_CHECKED, -1},
        {false, 999, MF_GRAYED, -1},
    };
    for (const Step& s : steps) {
        BOOL prev = s.check ? CheckMenuItem(h, s.id, s.flags) : EnableMenuItem(h, s.id, s.flags);
        EXPECT_EQ(prev, s.wantPrev) << s.id;
    }
    EXPECT_FALSE(Checked(h, 75));
    EXPECT_TRUE(Grayed(h, 94));
    EXPECT_TRUE(Grayed(h, 70));
    EXPECT_EQ(GetMenuState(h, 999, MF_BYCOMMAND), 0xffff);
}

TEST(MenuModel, ByPositionAddressesTheBar) {
    HMENU h = LoadQuiltorasMenu();
    // Positions count from 0, so 3 is Flip Parallelogram, and graying it by position must show
    // when it is read by its number, 70. The last valid position is 7; position 8 gives the same
    // 0xffff as an unknown number.
    EXPECT_EQ(EnableMenuItem(h, 3, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_TRUE(Grayed(h, 70));
    EXPECT_NE(GetMenuState(h, 5, MF_BYPOSITION) & MF_HELP, 0u);
    EXPECT_NE(GetMenuState(h, 0, MF_BYPOSITION) & MF_POPUP, 0u);
    EXPECT_NE(GetMenuState(h, 6, MF_BYPOSITION) & MF_POPUP, 0u);  // Edit, after every original item
    EXPECT_NE(GetMenuState(h, 7, MF_BYPOSITION) & MF_POPUP, 0u);  // Keyboard, after Edit
    EXPECT_EQ(GetMenuState(h, 8, MF_BYPOSITION), 0xffff);
}

TEST(MenuModel, EachLoadIsAMenuOfItsOwn) {
    HMENU a = LoadQuiltorasMenu();
    HMENU b = LoadMenu(0, "quiltoras");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    // The mark is set in one menu and read in both, which shows that the two loads share no item
    // state.
    CheckMenuItem(a, IDM_SOUND, MF_CHECKED);
    EXPECT_TRUE(Checked(a, 75));
    EXPECT_FALSE(Checked(b, 75));
    // The count is compared with its value just before the call, not with a fixed number, because
    // b is still alive and other tests leave their menus loaded.
    size_t before = platform::MenuCount();
    EXPECT_TRUE(DestroyMenu(a));
    EXPECT_EQ(platform::MenuCount(), before - 1);
    EXPECT_FALSE(platform::IsMenu(a));
    // A destroyed handle is refused, not fatal: changing an item gives -1 and destroying it a
    // second time gives false. The other menu still has its Expert mark.
    EXPECT_EQ(CheckMenuItem(a, IDM_SOUND, MF_CHECKED), -1);
    EXPECT_FALSE(DestroyMenu(a));
    EXPECT_TRUE(Checked(b, 92));
}

// Keeps the handle from each MenuChanged call in the order received, so a test can see both how
// many reports came and for which menu. The other overrides do nothing or return a fixed answer.
class CountingBackend : public platform::Backend {
public:
    std::vector<HMENU> changed;
    void WindowShown(HWND, int) override {}
    void WindowDestroyed(HWND) override {}
    void DialogOpened(HWND) override {}
    void DialogClosed(HWND) override {}
    void SurfaceChanged(HWND, const RECT&) override {}
    void CaptionChanged(HWND, const std::string&) override {}
    void MenuChanged(HMENU h) override { changed.push_back(h); }
    void ControlChanged(HWND) override {}
    bool WaitForInput() override { return false; }
    int MessageBox(HWND, const std::string&, const std::string&, UINT) override { return IDOK; }
    bool FileDialog(HWND, const platform::FileDialogRequest&, std::string*) override { return false; }
    void SetCursor(platform::CursorShape) override {}
    void CaptureChanged(HWND) override {}
    void Help(HWND, const std::string&, UINT, const std::string&) override {}
    void PlaySound(const std::string&) override {}
};

TEST(MenuModel, ChangesAreReportedToTheBackEnd) {
    CountingBackend backend;
    // Installed before the menu is loaded, so the empty list checked below also shows that loading
    // reports nothing.
    platform::SetBackend(&backend);
    HMENU h = LoadQuiltorasMenu();
    CheckMenuItem(h, IDM_SNAP, MF_CHECKED);  // already checked: no change
    EXPECT_TRUE(backend.changed.empty());
    CheckMenuItem(h, IDM_SNAP, MF_UNCHECKED);
    EnableMenuItem(h, IDM_SELECT, MF_GRAYED);
    // The back end is a local variable, so it is detached before it goes out of scope. The list is
    // read afterwards and holds the handle twice, once for the mark removed and once for the item
    // grayed.
    platform::SetBackend(nullptr);
    EXPECT_EQ(backend.changed, (std::vector<HMENU>{h, h}));
}

// ---- CheckFlags ---------------------------------------------------------------------------

class CheckFlagsTest : public ::testing::Test {
protected:
    // The new menu matters as much as the reset: marks and graying set by an earlier test stay
    // with that test's menu, and every case begins with Expert and Snap To Shape checked.
    void SetUp() override {
        quiltora_test::StartAsAFreshProcess();
        DefineTangShapes();
        h = LoadQuiltorasMenu();
        // As at window creation: Show Answer grayed, then the rules.
        EnableMenuItem(h, IDM_SHOW_ANSWER, MF_GRAYED);
    }
    // Puts the first count pieces on the board and takes the others off, so a call replaces the
    // earlier layout and does not add to it. nAnyShapeOnBoard is left alone; a test that depends
    // on it sets it itself.
    void PutOnBoard(int count) {
        for (int i = 0; i < 7; i++) SHAPE[i].nShapeOnBoard = i < count ? 1 : 0;
    }
    HMENU h = 0;
};

// Save loads enabled, so its graying here is the work of CheckFlags. Show Answer and Close were
// grayed before the call and must stay so.
TEST_F(CheckFlagsTest, AtStartUp) {
    CheckFlags(h);
    EXPECT_TRUE(Grayed(h, 50));
    EXPECT_TRUE(Grayed(h, 80));
    EXPECT_TRUE(Grayed(h, 94));
    EXPECT_TRUE(Checked(h, 92));
    EXPECT_TRUE(Checked(h, 60));
    EXPECT_FALSE(Checked(h, 76));
    for (UINT id : {91u, 92u, 93u, 95u, 85u}) EXPECT_FALSE(Grayed(h, id)) << id;
}

// Save is enabled only when all three conditions hold: seven pieces on the board, Save Mode on,
// and fewer than 49 pictures.
struct SaveCase {
    int onBoard;
    int makeMode;
    int picCnt;
    bool enabled;
};

class SaveRule : public CheckFlagsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveRule, SaveNeedsSevenPiecesInSaveModeAndRoom) {
    const SaveCase& c = GetParam();
    PutOnBoard(c.onBoard);
    nMakeMode = (int16_t)c.makeMode;
    nPicCnt = (int16_t)c.picCnt;
    CheckFlags(h);
    EXPECT_EQ(!Grayed(h, 50), c.enabled);
}

// The first three cases break one condition at a time, and 48 against 49 marks the limit on the
// count. Counts of -1, -2 and -3 are below the limit too and leave Save enabled.
INSTANTIATE_TEST_SUITE_P(Table, SaveRule,
                         ::testing::Values(SaveCase{7, 1, 0, true}, SaveCase{6, 1, 0, false},
                                           SaveCase{7, 0, 0, false}, SaveCase{7, 1, 48, true},
                                           SaveCase{7, 1, 49, false}, SaveCase{7, 1, 50, false},
                                           SaveCase{7, 1, -1, true}, SaveCase{7, 1, -2, true},
                                           SaveCase{7, 1, -3, true}, SaveCase{0, 1, 0, false}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so a
                             // count such as -1 goes through NumberName instead of std::to_string.
                             const SaveCase& c = info.param;
                             return "OnBoard" + std::to_string(c.onBoard) + (c.makeMode ? "SaveMode" : "Playing") +
                                    quiltora_test::NumberName(c.picCnt) + "Pictures";
                         });

TEST_F(CheckFlagsTest, SaveModeGraysTheSkillItemsAndForcesExpert) {
    // The marks are first put the wrong way round, Beginner checked and Expert not, so the result
    // asserted below can only come from CheckFlags.
    CheckMenuItem(h, IDM_EXPERT, MF_UNCHECKED);
    CheckMenuItem(h, IDM_BEGINNER, MF_CHECKED);
    nMakeMode = 1;
    nLevel = 3;
    CheckFlags(h);
    for (UINT id : {91u, 92u, 93u}) EXPECT_TRUE(Grayed(h, id)) << id;
    EXPECT_FALSE(Checked(h, 91));
    EXPECT_FALSE(Checked(h, 93));
    EXPECT_TRUE(Checked(h, 92));
    EXPECT_TRUE(Checked(h, 76));
}

// The skill items come back only when there is neither a piece nor a picture on the board. The
// cases {1, 0} and {0, 1} show that either one alone keeps them grayed.
struct SkillCase {
    int onBoard;
    int picOnBoard;
    bool enabledAgain;
};

class SkillRule : public CheckFlagsTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillRule, SkillItemsComeBackOnlyOnAnEmptyBoard) {
    const SkillCase& c = GetParam();
    nMakeMode = 1;
    // The items load enabled, so without this first call the test could not tell items that were
    // enabled again from items that had never been grayed.
    CheckFlags(h);  // Save Mode grays them
    nMakeMode = 0;  // ended through Open...: pieces may be left
    PutOnBoard(c.onBoard);
    nPicOnBoard = (int16_t)c.picOnBoard;
    CheckFlags(h);
    for (UINT id : {91u, 92u, 93u}) EXPECT_EQ(!Grayed(h, id), c.enabledAgain) << id;
    EXPECT_FALSE(Checked(h, 76));
}

INSTANTIATE_TEST_SUITE_P(Table, SkillRule,
                         ::testing::Values(SkillCase{0, 0, true}, SkillCase{1, 0, false}, SkillCase{0, 1, false},
                                           SkillCase{7, 1, false}),
                         [](const auto& info) {
                             return "OnBoard" + std::to_string(info.param.onBoard) + "Picture" +
                                    std::to_string(info.param.picOnBoard);
                         });

TEST_F(CheckFlagsTest, EmptyBoardClearsAnyShapeOnBoard) {
    struct Case {
        int onBoard;
        int want;
    } cases[] = {{0, 0}, {1, 1}, {7, 1}};
    for (const Case& c : cases) {
        PutOnBoard(c.onBoard);
        // Set again on every pass, because the case with no pieces clears it. With one or seven
        // pieces the 1 must survive the call.
        nAnyShapeOnBoard = 1;
        CheckFlags(h);
        EXPECT_EQ(nAnyShapeOnBoard, c.want) << c.onBoard;
    }
}

// Level 1 is Beginner. The item is enabled for a picture at level 2 or 3; with no picture the
// level makes no difference.
struct AnswerCase {
    int picOnBoard;
    int level;
    bool enabled;
};

class AnswerRule : public CheckFlagsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerRule, ShowAnswerNeedsAPictureAboveBeginner) {
    const AnswerCase& c = GetParam();
    nPicOnBoard = (int16_t)c.picOnBoard;
    nLevel = (int16_t)c.level;
    // The mark and nSelectColor are set as if the answer were showing. SetUp grayed the item, so
    // an enabled result means CheckFlags lifted the graying; a grayed result must also remove the
    // mark and set nSelectColor to 0.
    CheckMenuItem(h, IDM_SHOW_ANSWER, MF_CHECKED);
    nSelectColor = 1;
    CheckFlags(h);
    EXPECT_EQ(!Grayed(h, 80), c.enabled);
    // Enabling leaves the answer as it was; graying takes it away.
    EXPECT_EQ(Checked(h, 80), c.enabled);
    EXPECT_EQ(nSelectColor, c.enabled ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, AnswerRule,
                         ::testing::Values(AnswerCase{1, 3, true}, AnswerCase{1, 2, true}, AnswerCase{1, 1, false},
                                           AnswerCase{0, 3, false}, AnswerCase{0, 2, false},
                                           AnswerCase{0, 1, false}),
                         [](const auto& info) {
                             return (info.param.picOnBoard ? "PictureAt" : "NoPictureAt") +
                                    quiltora_test::LevelName(info.param.level);
                         });

// The same menu is checked twice, so this covers the change from grayed to enabled and not just
// the two end states.
TEST_F(CheckFlagsTest, SeventhPieceEnablesSaveAtTheDrop) {
    nMakeMode = 1;
    PutOnBoard(6);
    CheckFlags(h);
    EXPECT_TRUE(Grayed(h, 50));
    PutOnBoard(7);
    CheckFlags(h);
    EXPECT_FALSE(Grayed(h, 50));
}

// flag points at the global variable the command writes. markBefore and flagBefore are set
// separately, so a case can begin with the two in disagreement.
struct ToggleCase {
    UINT id;
    int16_t* flag;
    bool markBefore;
    int16_t flagBefore;
};

class ToggleRule : public CheckFlagsTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleRule, FollowsTheCheckMarkNotTheVariable) {
    // The commands Snap To Shape and Sound read the previous setting from their mark.
    const ToggleCase& c = GetParam();
    // DoCommand works on the global hMenu, not on a menu passed to it, so the global must name
    // this test's menu before the call. It is set back to 0 at the end.
    hMenu = h;
    CheckMenuItem(h, c.id, c.markBefore ? MF_CHECKED : MF_UNCHECKED);
    *c.flag = c.flagBefore;
    DoCommand(0, WM_COMMAND, c.id, 0);
    // With the mark set and the variable at 0, the command must leave the variable at 0 and remove
    // the mark. Flipping the variable would have given 1.
    EXPECT_EQ(*c.flag, c.markBefore ? 0 : 1);
    EXPECT_EQ(Checked(h, c.id), !c.markBefore);
    hMenu = 0;
}

// Both items run through all four combinations of mark and variable. The cases where the two
// disagree are the ones that tell which of them the command reads.
INSTANTIATE_TEST_SUITE_P(Table, ToggleRule,
                         ::testing::Values(ToggleCase{75, &nSoundFlag, true, 0}, ToggleCase{75, &nSoundFlag, false, 1},
                                           ToggleCase{75, &nSoundFlag, false, 0}, ToggleCase{75, &nSoundFlag, true, 1},
                                           ToggleCase{60, &nSnap, true, 0}, ToggleCase{60, &nSnap, false, 1},
                                           ToggleCase{60, &nSnap, true, 1}, ToggleCase{60, &nSnap, false, 0}),
                         [](const auto& info) {
                             const ToggleCase& c = info.param;
                             return std::string(c.id == 75 ? "Sound" : "Snap") + (c.markBefore ? "Checked" : "Unchecked") +
                                    "Flag" + std::to_string(c.flagBefore);
                         });

}  // namespace
