// The help viewer of the desktop back end on Qt's offscreen platform: finding the help
// file, its topics by keyword, links, and what it reports; and the help file itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/desktop/help_viewer.h"
#include "tests/support/case_name.h"
#include "tests/support/desktop_app.h"

namespace pd = platform::desktop;
using quiltora_test::App;
using quiltora_test::Poll;

namespace {

std::string HelpFileInSourceTree() { return std::string(QUILTORA_SOURCE_DATA_DIR) + "/help/quiltora.hlp"; }

TEST(HelpViewer, FindsTheHelpFileInTheDataFolder) {
    std::string found = pd::FindHelpFile("quiltora.hlp");
    // An empty path means that nothing was found. The test stops here because
    // std::filesystem::equivalent can throw when a path does not exist.
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::filesystem::equivalent(found, HelpFileInSourceTree()) ||
                std::filesystem::path(found).filename() == "quiltora.hlp");
}

TEST(HelpViewer, ShowsTheIndexAtTheTop) {
    App();
    pd::HelpViewer viewer;
    viewer.ShowIndex("quiltora.hlp");
    // Lets pending layout events through before the scroll position is read.
    QApplication::processEvents();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.problem().isEmpty()) << viewer.problem().toStdString();
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Contents"));
    EXPECT_EQ(viewer.browser()->verticalScrollBar()->value(), 0);
}

TEST(HelpViewer, QuickReferenceKeywordShowsItsTopicAlone) {
    App();
    pd::HelpViewer viewer;
    // In a window this small, loading the whole file and scrolling to the anchor would show in the
    // scroll value below as well as in the text.
    viewer.resize(500, 300);
    viewer.ShowKey("quiltora.hlp", "quickref");
    QApplication::processEvents();
    EXPECT_TRUE(viewer.problem().isEmpty()) << viewer.problem().toStdString();
    EXPECT_EQ(viewer.topic(), "quickref");
    QString text = viewer.browser()->toPlainText().trimmed();
    EXPECT_TRUE(text.startsWith("Quick reference")) << text.left(80).toStdString();
    // Nothing of the topics before it.
    EXPECT_FALSE(text.contains("The menus, item by item"));
    EXPECT_FALSE(text.contains("Contents"));
    EXPECT_EQ(viewer.browser()->verticalScrollBar()->value(), 0);
}

// A help file of three topics, the last one without a closing rule.
const char kSmallHelp[] =
    "<html><body>\n"
    "<a name=\"index\"></a><h1>Start</h1><p><a href=\"#Two\">second</a></p>\n<hr>\n"
    "<A NAME=\"two\"></A><h2>Second topic</h2><p><a href=\"#three\">third</a></p>\n<HR>\n"
    "<a name=\"three\"></a><h2>Third topic</h2>\n</body></html>";

struct TopicCase {
    const char* keyword;
    const char* contains;  // nullptr: no such topic
    const char* notContains;
};

class HelpTopics : public ::testing::TestWithParam<TopicCase> {};

// "two" starts at its anchor and stops at the next rule, although both are written in capitals;
// "three" has no rule after it and runs to the end of the file. Keywords match in either case, as
// "INDEX" and "Two" show. The text checks do mind case: topic "two" holds the link text "third",
// which does not count as "Third topic".
TEST_P(HelpTopics, RunFromTheirAnchorToTheNextRule) {
    const TopicCase& c = GetParam();
    QString topic = pd::HelpTopicHtml(QString::fromUtf8(kSmallHelp), QString::fromUtf8(c.keyword));
    // A null `contains` must return early, because `notContains` is null as well in those cases.
    if (!c.contains) {
        EXPECT_TRUE(topic.isEmpty());
        return;
    }
    EXPECT_TRUE(topic.contains(c.contains)) << topic.toStdString();
    EXPECT_FALSE(topic.contains(c.notContains)) << topic.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keywords, HelpTopics,
                         ::testing::Values(TopicCase{"index", "Start", "Second topic"},
                                           TopicCase{"INDEX", "Start", "Second topic"},
                                           TopicCase{"two", "Second topic", "Third topic"},
                                           TopicCase{"Two", "Second topic", "Start"},
                                           TopicCase{"three", "Third topic", "Second topic"},
                                           TopicCase{"four", nullptr, nullptr},
                                           TopicCase{"", nullptr, nullptr}),
                         [](const auto& info) {
                             // The index keeps "index" and "INDEX" apart even where case is
                             // ignored, and the empty keyword still gets a usable name:
                             // "K1_INDEX", "K6_empty".
                             std::string k = info.param.keyword;
                             return "K" + std::to_string(info.index) + "_" + (k.empty() ? std::string("empty") : k);
                         });

// The viewer on a help file written to a folder of its own.
struct SmallHelpFile {
    std::filesystem::path dir;
    std::string path;
    SmallHelpFile() {
        dir = std::filesystem::temp_directory_path() / ("quiltora_topics_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "small.hlp").string();
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before a viewer opens it.
        std::ofstream(path) << kSmallHelp;
    }
    ~SmallHelpFile() { std::filesystem::remove_all(dir); }
};

TEST(HelpViewer, LinksLeadToTopicsAndBackAndContentsReturn) {
    App();
    // Declared before the viewer and so destroyed after it: the folder stays for as long as the
    // viewer may read from it.
    SmallHelpFile file;
    pd::HelpViewer viewer;
    viewer.ShowIndex(file.path);
    EXPECT_EQ(viewer.topic(), "index");
    EXPECT_FALSE(viewer.backButton()->isEnabled());

    // Emitting the browser's own signal stands in for a mouse click on a link. The capital in
    // "#Two" also checks that links, like keywords, find the anchor "two".
    emit viewer.browser()->anchorClicked(QUrl("#Two"));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Second topic"));
    EXPECT_FALSE(viewer.browser()->toPlainText().contains("Start"));
    EXPECT_TRUE(viewer.backButton()->isEnabled());

    emit viewer.browser()->anchorClicked(QUrl("#three"));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Third topic"));

    // A link that leaves the file goes nowhere.
    emit viewer.browser()->anchorClicked(QUrl("https://example.org/#index"));
    // The address ends in "#index", a topic that does exist here, so a viewer that looked only at
    // the part after the # would have jumped to it.
    EXPECT_EQ(viewer.topic(), "three");

    // The path so far is index, two, three. The first click must lead to "two", which also shows
    // that the refused link left no step of its own; the second leads to the index, where nothing
    // is left to go back to.
    viewer.backButton()->click();
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Second topic"));
    viewer.backButton()->click();
    EXPECT_EQ(viewer.topic(), "index");
    EXPECT_FALSE(viewer.backButton()->isEnabled());

    // Leaves the index first, so that the Contents button has something to change.
    emit viewer.browser()->anchorClicked(QUrl("#three"));
    viewer.contentsButton()->click();
    EXPECT_EQ(viewer.topic(), "index");
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Start"));
}

TEST(HelpViewer, CloseButtonHidesTheWindow) {
    App();
    pd::HelpViewer viewer;
    viewer.ShowIndex("quiltora.hlp");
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
    // The file exists but the topic does not: the window must still open, and the problem must
    // name the keyword that was asked for.
    viewer.ShowKey("quiltora.hlp", "nosuchtopic");
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.problem().contains("nosuchtopic"));
}

TEST(HelpViewer, MissingFileIsReportedInTheViewer) {
    App();
    auto dir = std::filesystem::temp_directory_path() / ("quiltora_help_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The folder is new and empty, so a search there finds nothing either.
    setenv("QUILTORA_DATA_DIR", dir.c_str(), 1);
    pd::HelpViewer viewer;
    // A name that exists in no folder.
    viewer.ShowIndex("nohelp.hlp");
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.problem().contains("nohelp.hlp")) << viewer.problem().toStdString();
    // The message goes to problem(), not into the page, which stays empty.
    EXPECT_TRUE(viewer.browser()->toPlainText().isEmpty());
    std::filesystem::remove_all(dir);
}

TEST(HelpViewer, FileInTheCurrentFolderComesFirst) {
    App();
    auto dir = std::filesystem::temp_directory_path() / ("quiltora_cwd_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the page is written out before the viewer reads
        // it.
        std::ofstream f(dir / "quiltora.hlp");
        f << "<html><body><a name=\"index\"></a><p>Local help</p></body></html>";
    }
    auto old = std::filesystem::current_path();
    // The current folder belongs to the whole process, so the old one is kept and put back for the
    // tests that follow. The checks in between are EXPECTs, which let the test go on to the
    // clean-up after a failure.
    std::filesystem::current_path(dir);
    pd::HelpViewer viewer;
    viewer.ShowIndex("quiltora.hlp");
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Local help"));
    // Leaves the folder before deleting it, so the process is not left in a folder that no longer
    // exists.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

TEST(HelpFile, HasEveryTopicTheGameAsksFor) {
    std::ifstream in(HelpFileInSourceTree());
    // The extra brackets round the first iterator keep this from being read as a function
    // declaration. A file that cannot be opened gives an empty string, and then every search below
    // fails.
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This search is stricter than the topic lookup: the anchor must be written exactly as <a
    // name="index">, in small letters and with no other attribute.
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
    // Only this topic is searched, so the same words elsewhere in the file do not count.
    QString topic = pd::HelpTopicHtml(QString::fromStdString(html), QStringLiteral("howtoplay"));
    // On an empty topic the last check, which wants a phrase to be absent, would pass for no
    // reason.
    ASSERT_FALSE(topic.isEmpty());
    for (const char* level : {"Expert", "Novice", "Beginner"}) EXPECT_TRUE(topic.contains(level)) << level;
    EXPECT_TRUE(topic.contains("left half"));
    EXPECT_TRUE(topic.contains("pushed back"));
    EXPECT_FALSE(topic.contains("until it covers its part of the silhouette"));
}

}  // namespace
