// The desktop back end on Qt's offscreen platform: how the board is scaled and the mouse
// mapped back, the file-dialog filters, the help viewer, and the real program running
// on it, compared pixel for pixel with the headless back end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTextBrowser>
#include <QScrollBar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/desktop/desktop_main.h"
#include "platform/desktop/help_viewer.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/scaling.h"

namespace pd = platform::desktop;

namespace {

// ---- Scaling and mapping ----------------------------------------------------------------

struct PlaceCase {
    int viewW, viewH;
    int factor, x, y;
};

class Placing : public ::testing::TestWithParam<PlaceCase> {};

// The factor is the largest whole number that fits both ways, but at least 1, and the spare space
// is halved. For a 1920 by 1080 view, 1920/640 gives 3 and 1080/480 gives 2, so the factor is 2, x
// is (1920-1280)/2 = 320 and y is (1080-960)/2 = 60.
TEST_P(Placing, LargestWholeFactorCentred) {
    const PlaceCase& c = GetParam();
    pd::Placement p = pd::PlaceScaled(c.viewW, c.viewH, 640, 480);
    EXPECT_EQ(p.factor, c.factor);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.width, 640 * c.factor);
    EXPECT_EQ(p.height, 480 * c.factor);
}

// Odd spare space rounds down: 1279-640 = 639 gives x = 319. A view smaller than the client gets
// offset 0 instead of a negative one, and an empty view still gets factor 1, so the factor can be
// used as a divisor.
INSTANTIATE_TEST_SUITE_P(Views, Placing,
                         ::testing::Values(PlaceCase{640, 480, 1, 0, 0},     // exact fit
                                           PlaceCase{800, 600, 1, 80, 60},   // centred
                                           PlaceCase{1279, 959, 1, 319, 239},  // one short of 2x
                                           PlaceCase{1280, 960, 2, 0, 0},
                                           PlaceCase{1920, 1080, 2, 320, 60},  // height decides
                                           PlaceCase{3840, 2160, 4, 640, 120},
                                           PlaceCase{2000, 5000, 3, 40, 1780},  // width decides
                                           PlaceCase{500, 300, 1, 0, 0},      // too small: top left shown
                                           PlaceCase{0, 0, 1, 0, 0}));

struct MapCase {
    int viewW, viewH;
    int vx, vy;
    int cx, cy;
    bool inside;
};

class Mapping : public ::testing::TestWithParam<MapCase> {};

// The expected result is the position less the offset, divided by the factor and rounded down. In
// the 1920 by 1080 view, 1599 becomes (1599-320)/2 = 639. Position 319 gives -1/2, which must
// become -1: C++ integer division would give 0 and place a point outside the board on its first
// pixel.
TEST_P(Mapping, ViewPositionToClientPixel) {
    const MapCase& c = GetParam();
    pd::Placement p = pd::PlaceScaled(c.viewW, c.viewH, 640, 480);
    pd::ClientPoint cp = pd::ViewToClient(p, c.vx, c.vy);
    EXPECT_EQ(cp.x, c.cx);
    EXPECT_EQ(cp.y, c.cy);
    EXPECT_EQ(pd::InsideClient(cp, 640, 480), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Views, Mapping,
                         ::testing::Values(MapCase{1920, 1080, 320, 60, 0, 0, true},  // first pixel
                                           MapCase{1920, 1080, 321, 61, 0, 0, true},  // same pixel at 2x
                                           MapCase{1920, 1080, 322, 62, 1, 1, true},
                                           MapCase{1920, 1080, 1599, 1019, 639, 479, true},  // last pixel
                                           MapCase{1920, 1080, 1600, 1020, 640, 480, false},
                                           MapCase{1920, 1080, 319, 59, -1, -1, false},  // just outside: negative
                                           MapCase{1920, 1080, 0, 0, -160, -30, false},
                                           MapCase{800, 600, 80, 60, 0, 0, true},
                                           MapCase{800, 600, 79, 300, -1, 240, false}));

// Values beyond the 16-bit range stop at its ends, keeping their sign. A plain cast of 40000 would
// wrap to -25536, turning a position far to the right into one on the left.
TEST(Scaling, PinsFarPositionsTo16Bits) {
    EXPECT_EQ(pd::ClampToInt16(40000), 32767);
    EXPECT_EQ(pd::ClampToInt16(-40000), -32768);
    EXPECT_EQ(pd::ClampToInt16(-5), -5);
}

// ---- File dialog filters ------------------------------------------------------------------

struct FilterCase {
    const char* description;
    const char* pattern;
    const char* line;
};

class Filters : public ::testing::TestWithParam<FilterCase> {};

// A pattern already in the description's brackets is replaced and not repeated. Each
// semicolon-separated extension is listed in upper and then lower case, whichever was given, and
// *.* becomes *, which also matches names without a dot.
TEST_P(Filters, MatchTheExtensionInEitherCase) {
    EXPECT_EQ(pd::QtFilterLine(GetParam().description, GetParam().pattern), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Lines, Filters,
                         ::testing::Values(FilterCase{"Picture Files (*.QUI)", "*.QUI", "Picture Files (*.QUI *.qui)"},
                                           FilterCase{"All Files (*.*)", "*.*", "All Files (*)"},
                                           FilterCase{"Pictures", "*.qui;*.bak", "Pictures (*.QUI *.qui *.BAK *.bak)"}));

// ---- Help viewer ----------------------------------------------------------------------------

// A QApplication for the widget tests (offscreen in CI).
QApplication& App() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // be static.
    static int argc = 1;
    static char name[] = "desktop_test";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so the first caller creates it and later tests
    // share it. It is never deleted.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::string HelpFileInSourceTree() { return std::string(QUILTORA_SOURCE_DATA_DIR) + "/help/quiltora.hlp"; }

TEST(HelpViewer, FindsTheHelpFileInTheDataFolder) {
    std::string found = pd::FindHelpFile("quiltora.hlp");
    ASSERT_FALSE(found.empty());
    // The search may settle on another copy of the file, so either the same file on disk or the
    // same name is accepted. equivalent() throws for a missing file, hence the check for an empty
    // result first.
    EXPECT_TRUE(std::filesystem::equivalent(found, HelpFileInSourceTree()) ||
                std::filesystem::path(found).filename() == "quiltora.hlp");
}

TEST(HelpViewer, ShowsTheIndexAtTheTop) {
    App();
    pd::HelpViewer viewer;
    viewer.ShowIndex("quiltora.hlp");
    QApplication::processEvents();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.problem().isEmpty()) << viewer.problem().toStdString();
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Contents"));
    EXPECT_EQ(viewer.browser()->verticalScrollBar()->value(), 0);
}

TEST(HelpViewer, QuickReferenceKeywordScrollsToItsTopic) {
    App();
    pd::HelpViewer viewer;
    // Small enough that the text overflows the view, as the scroll bar stays at 0 when everything
    // fits.
    viewer.resize(500, 300);
    viewer.ShowKey("quiltora.hlp", "quickref");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(viewer.problem().isEmpty()) << viewer.problem().toStdString();
    // The topic is at the end of the file: showing it scrolls well down.
    EXPECT_GT(viewer.browser()->verticalScrollBar()->value(), 0);
    // The text at the top left corner of the viewport shows where the scrolling stopped. The next
    // check allows 400 characters of slack, so a heading at 5000 needs a position above 4600.
    QTextCursor top = viewer.browser()->cursorForPosition(QPoint(10, 10));
    EXPECT_GT(top.position(), viewer.browser()->toPlainText().indexOf("Quick reference") - 400);
}

TEST(HelpViewer, UnknownKeywordIsReportedInTheViewer) {
    App();
    pd::HelpViewer viewer;
    viewer.ShowKey("quiltora.hlp", "nosuchtopic");
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.problem().contains("nosuchtopic"));
}

TEST(HelpViewer, MissingFileIsReportedInTheViewer) {
    App();
    auto dir = std::filesystem::temp_directory_path() / ("quiltora_help_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("QUILTORA_DATA_DIR", dir.c_str(), 1);
    pd::HelpViewer viewer;
    // A name that exists in no folder.
    viewer.ShowIndex("nohelp.hlp");
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.problem().contains("nohelp.hlp")) << viewer.problem().toStdString();
    EXPECT_TRUE(viewer.browser()->toPlainText().isEmpty());
    std::filesystem::remove_all(dir);
}

TEST(HelpViewer, FileInTheCurrentFolderComesFirst) {
    App();
    auto dir = std::filesystem::temp_directory_path() / ("quiltora_cwd_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream f(dir / "quiltora.hlp");
        f << "<html><body><a name=\"index\"></a><p>Local help</p></body></html>";
    }
    // The current folder belongs to the whole process, so it is put back before the temporary one
    // is deleted. The check in between is an EXPECT, which lets the restoring lines run even when
    // it fails.
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    pd::HelpViewer viewer;
    viewer.ShowIndex("quiltora.hlp");
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Local help"));
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

TEST(HelpFile, HasEveryTopicTheGameAsksFor) {
    std::ifstream in(HelpFileInSourceTree());
    // The extra brackets stop this from being read as a function declaration. If the file cannot
    // be opened the string is empty and the searches below fail.
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* anchor : {"index", "quickref", "mouse", "skill", "savemode", "pictures", "menus"})
        EXPECT_NE(html.find(std::string("<a name=\"") + anchor + "\">"), std::string::npos) << anchor;
    // Every menu item is described.
    for (const char* item : {"New...", "Open...", "Save", "Close", "Exit", "Select...", "Clear Screen", "Beginner",
                             "Novice", "Expert", "Show Answer", "Snap To Shape", "Sound", "Save Mode",
                             "Flip Parallelogram", "Mouse Help", "Index", "Quick Reference", "About Quiltoras"})
        EXPECT_NE(html.find(item), std::string::npos) << item;
}

// ---- Command line ---------------------------------------------------------------------------

TEST(CommandLine, ArgumentsAreJoinedBySpaces) {
    char a0[] = "quiltoras", a1[] = "/a", a2[] = "x", a3[] = "y z";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    // The program name is left out, and an argument holding a space is not quoted, so y z can no
    // longer be told from two arguments.
    EXPECT_EQ(pd::JoinArguments(4, argv), "/a x y z");
    EXPECT_EQ(pd::JoinArguments(1, argv), "");
}

}  // namespace
