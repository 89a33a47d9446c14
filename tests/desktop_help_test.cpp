// The help viewer of the desktop back end on Qt's offscreen platform: finding the help
// file, its topics by keyword, links, and what it reports; and the help file itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/desktop/help_viewer.h"
#include "platform/help_file.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop_app.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_folder.h"

namespace pd = platform::desktop;
using quiltora_test::App;
using quiltora_test::Poll;

namespace {

// The path comes from a folder fixed at compile time, so the tests that read the help text itself
// get the source tree's copy whatever the current folder is, and do not depend on the search in
// FindHelpFile.
std::string HelpFileInSourceTree() { return std::string(QUILTORA_SOURCE_DATA_DIR) + "/help/quiltora.hlp"; }

TEST(HelpViewer, FindsTheHelpFileInTheDataFolder) {
    std::string found = pd::FindHelpFile("quiltora.hlp");
    ASSERT_FALSE(found.empty());
    // Two answers pass: the very file of the source tree, by whatever path or link it was reached,
    // or another file of the same name, such as a copy in a different data folder.
    EXPECT_TRUE(std::filesystem::equivalent(found, HelpFileInSourceTree()) ||
                std::filesystem::path(found).filename() == "quiltora.hlp");
}

TEST(HelpViewer, ShowsTheIndexAtTheTop) {
    App();
    pd::HelpViewer viewer;
    viewer.ShowIndex("quiltora.hlp");
    // Lets pending layout and scroll events run before the scroll bar is read.
    QApplication::processEvents();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.problem().isEmpty()) << viewer.problem().toStdString();
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Contents"));
    EXPECT_EQ(viewer.browser()->verticalScrollBar()->value(), 0);
}

TEST(HelpViewer, QuickReferenceKeywordShowsItsTopicAlone) {
    App();
    pd::HelpViewer viewer;
    // In a window this small a text that does not fit has somewhere to scroll, so the zero checked
    // at the end means the view starts at the top.
    viewer.resize(500, 300);
    viewer.ShowKey("quiltora.hlp", "quickref");
    QApplication::processEvents();
    EXPECT_TRUE(viewer.problem().isEmpty()) << viewer.problem().toStdString();
    EXPECT_EQ(viewer.topic(), "quickref");
    QString text = viewer.browser()->toPlainText().trimmed();
    EXPECT_TRUE(text.startsWith("Quick reference")) << text.left(80).toStdString();
    // Nothing of the topics before it.
    EXPECT_FALSE(text.contains("The menus, item by item"));
    // "Contents" is the word ShowsTheIndexAtTheTop finds on the index, so its absence shows that
    // the index is not shown along with the topic.
    EXPECT_FALSE(text.contains("Contents"));
    EXPECT_EQ(viewer.browser()->verticalScrollBar()->value(), 0);
}

// A help file of three topics, the last one without a closing rule.
const char kSmallHelp[] =
    "<html><body>\n"
    "<a name=\"index\"></a><h1>Start</h1><p><a href=\"#Two\">second</a></p>\n<hr>\n"
    "<A NAME=\"two\"></A><h2>Second topic</h2><p><a href=\"#three\">third</a></p>\n<HR>\n"
    "<a name=\"three\"></a><h2>Third topic</h2>\n</body></html>";

// One keyword looked up in kSmallHelp, with a text its topic must hold and one from a neighbouring
// topic that must not leak in.
struct TopicCase {
    const char* keyword;
    const char* contains;  // nullptr: no such topic
    // Not looked at when contains is nullptr.
    const char* notContains;
};

class HelpTopics : public ::testing::TestWithParam<TopicCase> {};

TEST_P(HelpTopics, RunFromTheirAnchorToTheNextRule) {
    const TopicCase& c = GetParam();
    // Calls the cutting of topics directly, with no window. Letter case must not matter on either
    // side: the keyword "Two" has to find the anchor "two", which the file writes as A NAME, and
    // the rule that ends that topic is written HR.
    QString topic = pd::HelpTopicHtml(QString::fromUtf8(kSmallHelp), QString::fromUtf8(c.keyword));
    if (!c.contains) {
        // An empty string is the answer for a topic that does not exist, and an empty keyword
        // counts as such.
        EXPECT_TRUE(topic.isEmpty());
        return;
    }
    EXPECT_TRUE(topic.contains(c.contains)) << topic.toStdString();
    EXPECT_FALSE(topic.contains(c.notContains)) << topic.toStdString();
}

// "two" and "Two" check both ends of the middle topic: the first that it stops before the third,
// the second that it does not begin at the first. "three" has no rule after it and so has to run
// to the end of the file.
INSTANTIATE_TEST_SUITE_P(Keywords, HelpTopics,
                         ::testing::Values(TopicCase{"index", "Start", "Second topic"},
                                           TopicCase{"INDEX", "Start", "Second topic"},
                                           TopicCase{"two", "Second topic", "Third topic"},
                                           TopicCase{"Two", "Second topic", "Start"},
                                           TopicCase{"three", "Third topic", "Second topic"},
                                           TopicCase{"four", nullptr, nullptr},
                                           TopicCase{"", nullptr, nullptr}),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. The index in front keeps them apart, and an empty
                             // keyword gets a word of its own: the first case becomes K0_index,
                             // the last K6_empty.
                             std::string k = info.param.keyword;
                             return "K" + std::to_string(info.index) + "_" + (k.empty() ? std::string("empty") : k);
                         });

// The viewer on a help file written to a folder of its own.
struct SmallHelpFile {
    std::filesystem::path dir;
    std::string path;
    SmallHelpFile() {
        // The process number in the name keeps test processes that run at the same time out of
        // each other's folder.
        dir = std::filesystem::temp_directory_path() / ("quiltora_topics_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "small.hlp").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // it, so the file is complete before a viewer opens it.
        std::ofstream(path) << kSmallHelp;
    }
    ~SmallHelpFile() { std::filesystem::remove_all(dir); }
};

TEST(HelpViewer, LinksLeadToTopicsAndBackAndContentsReturn) {
    App();
    // Declared before the viewer and so destroyed after it: the folder is there for as long as the
    // viewer lives.
    SmallHelpFile file;
    pd::HelpViewer viewer;
    viewer.ShowIndex(file.path);
    EXPECT_EQ(viewer.topic(), "index");
    EXPECT_FALSE(viewer.backButton()->isEnabled());

    // Emitting the signal stands for a click on the link. The checks that follow rely on the
    // viewer answering within the emit, as no events are processed in between.
    emit viewer.browser()->anchorClicked(QUrl("#Two"));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Second topic"));
    EXPECT_FALSE(viewer.browser()->toPlainText().contains("Start"));
    EXPECT_TRUE(viewer.backButton()->isEnabled());

    emit viewer.browser()->anchorClicked(QUrl("#three"));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Third topic"));

    // A link that leaves the file goes nowhere.
    emit viewer.browser()->anchorClicked(QUrl("https://example.org/#index"));
    // The refused address ends in #index, which is a topic of this file. A viewer that looked at
    // the fragment alone would have gone there.
    EXPECT_EQ(viewer.topic(), "three");

    // The way so far was index, two, three. The first step back must reach two, which also shows
    // that the refused link left no entry of its own; the second reaches index, and then the
    // button has nothing left to offer.
    viewer.backButton()->click();
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Second topic"));
    viewer.backButton()->click();
    EXPECT_EQ(viewer.topic(), "index");
    EXPECT_FALSE(viewer.backButton()->isEnabled());

    // Leaves the index first, so that the contents button has a topic to return from.
    emit viewer.browser()->anchorClicked(QUrl("#three"));
    viewer.contentsButton()->click();
    EXPECT_EQ(viewer.topic(), "index");
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Start"));
}

TEST(HelpViewer, CloseButtonHidesTheWindow) {
    App();
    pd::HelpViewer viewer;
    viewer.ShowIndex("quiltora.hlp");
    // Without this the check after the click would also pass for a window that never opened.
    ASSERT_TRUE(viewer.isVisible());
    viewer.closeButton()->click();
    EXPECT_FALSE(viewer.isVisible());
    // Asked again, it comes back.
    viewer.ShowKey("quiltora.hlp", "quickref");
    EXPECT_TRUE(viewer.isVisible());
}

TEST(HelpViewer, UnknownKeywordIsReportedInTheViewer) {
    App();
    pd::HelpViewer viewer;
    // The file exists and only the keyword is wrong, so the message has to name the keyword; with
    // a missing file it names the file.
    viewer.ShowKey("quiltora.hlp", "nosuchtopic");
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.problem().contains("nosuchtopic"));
}

TEST(HelpViewer, MissingFileIsReportedInTheViewer) {
    App();
    auto dir = std::filesystem::temp_directory_path() / ("quiltora_help_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Only for this case: a build without the source tree fallback finds its data through it.
    quiltora_test::ScopedEnv data("QUILTORA_DATA_DIR", dir.string());
    pd::HelpViewer viewer;
    // A name that exists in no folder.
    viewer.ShowIndex("nohelp.hlp");
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.problem().contains("nohelp.hlp")) << viewer.problem().toStdString();
    // The message is told through problem() and is not written into the page, which stays empty.
    EXPECT_TRUE(viewer.browser()->toPlainText().isEmpty());
    std::filesystem::remove_all(dir);
}

TEST(HelpViewer, FileInTheCurrentFolderComesFirst) {
    App();
    auto dir = std::filesystem::temp_directory_path() / ("quiltora_cwd_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the text is on disk before the viewer looks for
        // it.
        std::ofstream f(dir / "quiltora.hlp");
        f << "<html><body><a name=\"index\"></a><p>Local help</p></body></html>";
    }
    // The current folder belongs to the whole process. It is put back before the folder is removed
    // and before other tests run; the check in between is an EXPECT, so a failure still reaches
    // those lines.
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    pd::HelpViewer viewer;
    viewer.ShowIndex("quiltora.hlp");
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Local help"));
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

// ---- Help files that would hold the window ---------------------------------------------

std::string Repeat(const std::string& s, int n) {
    // A count of zero or less gives an empty string.
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The tables of a laid-out document: how deep they nest, their most rows and columns.
struct Tables {
    // Each number is the largest found anywhere in the document, so the three may come from
    // different tables.
    int depth = 0, rows = 0, columns = 0;
};

// Goes down the tree of frames and keeps the maxima in t, which the caller starts at zero. Only
// tables add to the depth: a plain frame hands its own depth on to its children. A table inside a
// table's cell is found at depth 2, whatever plain frames lie between.
void Walk(QTextFrame* frame, int depth, Tables* t) {
    for (QTextFrame* child : frame->childFrames()) {
        int d = depth;
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            d = depth + 1;
            t->depth = std::max(t->depth, d);
            t->rows = std::max(t->rows, table->rows());
            t->columns = std::max(t->columns, table->columns());
        }
        Walk(child, d, t);
    }
}

// The body is placed after a heading "Heavy", which must survive the simplifying.
struct HeavyCase {
    const char* name;
    std::string body;
};

// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const HeavyCase& c, std::ostream* os) { *os << c.name; }

class HeavyHelpFile : public ::testing::TestWithParam<HeavyCase> {};

// Files of a few hundred bytes whose layout took a minute and gigabytes: the window shows
// them with tables within the limits, and says they were simplified.
TEST_P(HeavyHelpFile, IsShownSimplifiedAndSaysSo) {
    const auto dir = folder_test::FreshTestFolder("quiltora_heavy_");
    const std::string path = (dir / "heavy.hlp").string();
    std::ofstream(path) << "<html><body><a name=\"index\"></a><h1>Heavy</h1>" << GetParam().body << "</body></html>";
    // The layout runs in a child process with a limit of 30 seconds, so a layout that never ends
    // fails this case and does not stop the whole run. What the child finds comes back as its exit
    // code, one number for each check.
    int code = child_test::RunInChild(
        [&] {
            App();
            pd::HelpViewer viewer;
            viewer.ShowIndex(path);
            // Asking for the size forces the layout through to the end, so its cost falls within
            // the child's time limit.
            viewer.browser()->document()->size();  // the whole layout
            Tables t;
            Walk(viewer.browser()->document()->rootFrame(), 0, &t);
            if (t.depth > platform::kMaxHelpTableDepth) return 1;
            // The bound for rows leaves room for one span more, since a cell in the last row
            // allowed may still reach down over further rows. Columns get no such room.
            if (t.rows > platform::kMaxHelpTableRows + platform::kMaxHelpSpan) return 2;
            if (t.columns > platform::kMaxHelpTableColumns) return 3;
            if (!viewer.problem().contains("simplified")) return 4;
            if (!viewer.browser()->toPlainText().contains("Heavy")) return 5;
            return 0;
        },
        30);
    // Removed before the checks, because a failing ASSERT leaves the test at once and the folder
    // would stay behind.
    std::filesystem::remove_all(dir);
    ASSERT_NE(code, 128 + SIGALRM) << "the layout held the window";
    EXPECT_EQ(code, 0) << "1: tables too deep, 2: too many rows, 3: too many columns, 4: no notice, 5: no text";
}

// Each case is short to write and huge to lay out. One cell of 100000 by 100000 spans ten thousand
// million places; 200 rows of 30000 columns make six million. In TallAndWide 2000 short rows and
// one row of 2000 cells make a grid of 2001 by 2000, about four million places, from some 4000
// written cells.
INSTANTIATE_TEST_SUITE_P(
    Files, HeavyHelpFile,
    ::testing::Values(HeavyCase{"TablesTwentyFiveDeep", Repeat("<table><tr><td>x", 25) + Repeat("</td></tr></table>", 25)},
                      HeavyCase{"HugeSpans", "<table><tr><td colspan=100000 rowspan=100000>x</td></tr>"
                                             "<tr><td>y</td></tr></table>"},
                      HeavyCase{"WideSpansOnManyRows", "<table>" + Repeat("<tr><td colspan=30000>x</td></tr>", 200) +
                                                           "</table>"},
                      HeavyCase{"TallAndWide", "<table>" + Repeat("<tr><td>x", 2000) + "<tr>" + Repeat("<td>x", 2000) +
                                                   "</table>"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder of help with its images: a picture of ours, a FIFO, a picture too large to
// decode, a link that leads out of the folder; beside it a folder of other files.
struct ImageFolder {
    std::filesystem::path root, help, other;
    ImageFolder() {
        root = folder_test::FreshTestFolder("quiltora_helpimg_");
        help = root / "help";
        other = root / "other";
        std::filesystem::create_directories(help);
        std::filesystem::create_directories(other);
        // The size of 20 by 10 is the mark by which HelpImage knows this picture. The file in the
        // other folder is the same picture, so serving it by mistake is noticed as well.
        QImage small(20, 10, QImage::Format_RGB32);
        small.fill(Qt::red);
        small.save(QString::fromStdString((help / "picture.png").string()), "PNG");
        small.save(QString::fromStdString((other / "elsewhere.png").string()), "PNG");
        // Only 32,000 pixels in all, yet expected to be refused: one very long side is enough.
        QImage huge(4000, 8, QImage::Format_RGB32);
        huge.fill(Qt::blue);
        huge.save(QString::fromStdString((help / "huge.png").string()), "PNG");
        ::mkfifo((help / "pipe.png").c_str(), 0644);
        // The two links differ in what is wrong with them: this one leads to a proper picture
        // outside the help folder, the next stays inside but ends at a FIFO.
        std::filesystem::create_symlink(other / "elsewhere.png", help / "link.png");
        std::filesystem::create_symlink(help / "pipe.png", help / "pipelink.png");
    }
    // Links are removed as links and not followed; their targets lie under root and go with it.
    ~ImageFolder() { std::filesystem::remove_all(root); }
};

struct ImageCase {
    const char* name;
    std::string url;  // "@" stands for the other folder, "%" for the help folder
    // True if the picture itself must come back; false if something else must come back and the
    // refusal be noted.
    bool served;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class HelpImage : public ::testing::TestWithParam<ImageCase> {};

// Only a regular file of the help folder is read, and nothing waits on a FIFO.
TEST_P(HelpImage, IsReadOnlyFromARegularFileOfTheHelpFolder) {
    const ImageCase& c = GetParam();
    App();
    ImageFolder folder;
    std::string url = c.url;
    if (size_t at = url.find('@'); at != std::string::npos) url.replace(at, 1, folder.other.string());
    if (size_t at = url.find('%'); at != std::string::npos) url.replace(at, 1, folder.help.string());
    // Opening a FIFO for reading normally blocks until someone writes to it, and nobody does here.
    // The child's limit of ten seconds turns such a wait into a failure.
    int code = child_test::RunInChild(
        [&] {
            pd::HelpBrowser browser;
            browser.setFolder(folder.help.string());
            QVariant v = browser.loadResource(QTextDocument::ImageResource, QUrl(QString::fromStdString(url)));
            if (v.isNull()) return 1;  // the layout would look for it itself
            QImage image = v.value<QImage>();
            bool served = image.size() == QSize(20, 10);
            if (served != c.served) return 2;
            // True in both wrong combinations: a picture served though a refusal was noted, or one
            // withheld with nothing noted.
            if (served == !browser.refused().isEmpty()) return 3;
            return 0;
        },
        10);
    ASSERT_NE(code, 128 + SIGALRM) << "the image held the window";
    EXPECT_EQ(code, 0) << "1: no answer, 2: served or refused wrongly, 3: refusal not told";
}

// Each way of naming a file appears with a good and a bad target, so that the target decides and
// not the form: OursAbsolute and AbsoluteElsewhere are both file addresses and differ only in the
// folder. A missing file must be reported like a forbidden one.
INSTANTIATE_TEST_SUITE_P(
    Names, HelpImage,
    ::testing::Values(ImageCase{"OursRelative", "picture.png", true}, ImageCase{"Fifo", "pipe.png", false},
                      ImageCase{"LinkToAFifo", "pipelink.png", false},
                      ImageCase{"OursAbsolute", "file://%/picture.png", true},
                      ImageCase{"FifoAbsolute", "file://%/pipe.png", false}, ImageCase{"TooLargeToDecode", "huge.png", false},
                      ImageCase{"LinkOutOfTheFolder", "link.png", false},
                      ImageCase{"ParentFolder", "../other/elsewhere.png", false},
                      ImageCase{"AbsoluteElsewhere", "file://@/elsewhere.png", false},
                      ImageCase{"Missing", "nothing.png", false},
                      ImageCase{"DataAddress", "data:image/png;base64,iVBORw0KGgo=", false},
                      ImageCase{"Network", "http://example.org/picture.png", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A help file whose image is a FIFO is shown at once, and says the image is not shown.
TEST(HelpViewer, ImageThatIsAFifoIsNotWaitedFor) {
    App();
    ImageFolder folder;
    const std::string path = (folder.help / "pictures.hlp").string();
    std::ofstream(path) << "<html><body><a name=\"index\"></a><h1>Pictures</h1><img src=\"pipe.png\"></body></html>";
    int code = child_test::RunInChild(
        [&] {
            pd::HelpViewer viewer;
            viewer.ShowIndex(path);
            // The layout needs the size of the image and so asks for it here, which is where a
            // wait on the FIFO would show.
            viewer.browser()->document()->size();
            // Gives the viewer a turn of the event loop before its notice is read.
            QApplication::processEvents();
            if (!viewer.browser()->toPlainText().contains("Pictures")) return 1;
            return viewer.problem().contains("not shown") ? 0 : 2;
        },
        10);
    ASSERT_NE(code, 128 + SIGALRM) << "the image held the window";
    EXPECT_EQ(code, 0) << "1: no text, 2: no notice";
}

TEST(HelpFile, HasEveryTopicTheGameAsksFor) {
    std::ifstream in(HelpFileInSourceTree());
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function. If the file cannot be opened the text is empty, and the searches below fail
    // one by one with the name of what they missed.
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* anchor : {"index", "quickref", "mouse", "skill", "savemode", "pictures", "menus"})
        EXPECT_NE(html.find(std::string("<a name=\"") + anchor + "\">"), std::string::npos) << anchor;
    // Every menu item is described.
    for (const char* item : {"New...", "Open...", "Save", "Close", "Exit", "Select...", "Clear Screen", "Beginner",
                             "Novice", "Expert", "Show Answer", "Snap To Shape", "Sound", "Save Mode",
                             "Flip Parallelogram", "Mouse Help", "Index", "Quick Reference", "About Quiltoras",
                             "Undo", "Redo", "Hint"})
        EXPECT_NE(html.find(item), std::string::npos) << item;
}

// "How to play" says what each level asks for; at Expert the silhouette is not to be
// covered: pieces are played in the left half and one dropped on the silhouette is pushed back.
TEST(HelpFile, HowToPlaySaysWhatEachLevelAsksFor) {
    std::ifstream in(HelpFileInSourceTree());
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only this topic is searched, so the same words elsewhere in the file cannot satisfy the
    // checks.
    QString topic = pd::HelpTopicHtml(QString::fromStdString(html), QStringLiteral("howtoplay"));
    // Has to come first: an empty topic would pass the last check, which asks for a sentence to be
    // absent.
    ASSERT_FALSE(topic.isEmpty());
    for (const char* level : {"Expert", "Novice", "Beginner"}) EXPECT_TRUE(topic.contains(level)) << level;
    EXPECT_TRUE(topic.contains("left half"));
    EXPECT_TRUE(topic.contains("pushed back"));
    EXPECT_FALSE(topic.contains("until it covers its part of the silhouette"));
}

}  // namespace
