// Reading the help file: a help file of any size or kind is either shown or refused with
// a sentence in the help window, and reading it never waits on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTextBrowser>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/help_file.h"
#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"
#ifdef QUILTORA_HAVE_DESKTOP
#include "platform/desktop/help_viewer.h"
#endif

namespace {

using platform::FileError;
using platform::HelpSimplification;

// Checks that a help file is either read whole or refused with a reason, and that help markup is
// cut down to fixed limits without losing its text. The reading tests write one file per case into
// a fresh folder and read it in a child with a time limit, so a read that blocks fails its case
// and does not hang the run. The markup tests measure input and output with a scanner written only
// for the test and compare the two shapes. The bundled help file has to pass through all of this
// unchanged.
std::string RandomBytes(size_t n) {
    // The fixed seed makes the bytes depend on n alone, so a test can build the expected content
    // again instead of keeping a copy.
    std::mt19937 gen(7);
    std::string s(n, '\0');
    for (char& c : s) c = char(gen() & 0xFF);
    return s;
}

struct HelpCase {
    const char* name;
    size_t size;  // of random bytes; 0 with fifo
    bool fifo;
    // None means the text must equal the file; any other value means a refusal that leaves the
    // text empty.
    FileError want;
    const char* says;  // in the viewer's report
};

// GoogleTest finds this by argument type and prints the case's name in place of a dump of its
// bytes.
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

// A file of exactly the limit is still read; JustOver below, one byte longer, is the first size
// refused.
const HelpCase kReadHelp[] = {
    {"Small", 4000, false, FileError::None, ""},
    {"AtTheLimit", platform::kMaxHelpFileBytes, false, FileError::None, ""},
};

const HelpCase kRefusedHelp[] = {
    {"JustOver", platform::kMaxHelpFileBytes + 1, false, FileError::TooLarge, "too large"},
    {"TwoMegabytes", 2u << 20, false, FileError::TooLarge, "too large"},
    {"TwentyMegabytes", 20u << 20, false, FileError::TooLarge, "too large"},
    {"Fifo", 0, true, FileError::NotRegular, "not a regular file"},
};

class HelpFile : public ::testing::TestWithParam<HelpCase> {
protected:
    void SetUp() override {
        dir = folder_test::FreshTestFolder("quiltora_helpfile_");
        path = (dir / "quiltora.hlp").string();
        const HelpCase& c = GetParam();
        // Nobody writes to the FIFO, so a plain blocking open for reading would wait for ever. The
        // stream for the ordinary file is a temporary: it is flushed and closed at the end of its
        // statement, before the test body reads the path.
        if (c.fifo)
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        else
            std::ofstream(path, std::ios::binary) << RandomBytes(c.size);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
};

TEST_P(HelpFile, IsReadOrRefusedAtOnce) {
    const HelpCase& c = GetParam();
    int code = child_test::RunInChild(
        [&] {
            std::string text;
            FileError got = platform::ReadHelpFile(path, &text);
            // The child answers with a number, one for each way to fail: 1 for the wrong verdict,
            // 2 for altered bytes, 3 for a refusal that left text behind.
            if (got != c.want) return 1;
            if (got == FileError::None && text != RandomBytes(c.size)) return 2;
            if (got != FileError::None && !text.empty()) return 3;
            return 0;
        },
        10);
    // A code of 128 plus the signal number stands for a child ended by that signal, here the alarm
    // of the time limit.
    EXPECT_EQ(code, 0) << (code == 128 + SIGALRM ? "the read blocked" : "wrong result");
}

#ifdef QUILTORA_HAVE_DESKTOP
using RefusedHelpFile = HelpFile;

// Runs on the refused cases only: the empty report text of the readable ones is contained in any
// string and would prove nothing.
TEST_P(RefusedHelpFile, TheViewerSaysWhyItShowsNothing) {
    const HelpCase& c = GetParam();
    int code = child_test::RunInChild(
        [&] {
            // QApplication keeps references to argc and argv, so they must outlive it; the name is
            // an array because argv needs writable characters.
            static int argc = 1;
            static char name[] = "help_file_test";
            static char* argv[] = {name, nullptr};
            // Must come before the viewer: Qt allows no widget without an application, and the
            // reverse order of destruction then removes the viewer first.
            QApplication app(argc, argv);
            platform::desktop::HelpViewer viewer;
            viewer.ShowIndex(path);
            if (!viewer.problem().contains(QString::fromUtf8(c.says))) return 1;
            return viewer.browser()->toPlainText().isEmpty() ? 0 : 2;
        },
        20);
    EXPECT_EQ(code, 0) << (code == 128 + SIGALRM ? "the viewer blocked" : "no report, or text shown");
}
#endif

TEST(HelpText, LongRunsGetABreakTagsAndEntitiesStayWhole) {
    // The UTF-8 bytes of U+200B, the zero width space: a place to break a line that shows nothing.
    const std::string zw = "\xE2\x80\x8B";
    const std::string run70(70, 'x'), run64(64, 'x');
    // A break goes in after 64 characters of a run when more follow, so 130 letters split into 64,
    // 64 and 2. An entity counts as one character: 63 letters and "&amp;" fill the 64, and the
    // break lands after the semicolon. An ampersand that starts no entity counts as an ordinary
    // character, a two-byte letter is not split, and the inside of a tag is left alone.
    struct Case {
        const char* name;
        std::string in, want;
    } cases[] = {
        {"Prose", "<p>Drag a piece onto the board.</p>", "<p>Drag a piece onto the board.</p>"},
        {"LongRun", run70, run64 + zw + std::string(6, 'x')},
        {"TwoBreaks", std::string(130, 'y'), std::string(64, 'y') + zw + std::string(64, 'y') + zw + "yy"},
        {"TagsWhole", "<a name=\"" + run70 + "\">", "<a name=\"" + run70 + "\">"},
        {"EntityWhole", std::string(63, 'z') + "&amp;z", std::string(63, 'z') + "&amp;" + zw + "z"},
        {"UnicodeWhole", std::string(64, 'a') + "\xC3\xA9", std::string(64, 'a') + zw + "\xC3\xA9"},
        {"LoneAmpersand", "&" + std::string(100, 'q'),
         "&" + std::string(63, 'q') + zw + std::string(37, 'q')},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::WithBreakableWords(c.in), c.want) << c.name;
}

TEST(HelpText, TheBundledHelpFileIsWithinTheLimit) {
    const std::string path = std::string(QUILTORA_SOURCE_DATA_DIR) + "/help/quiltora.hlp";
    std::string text;
    // A failed read has to stop the test, since comparing an empty text with itself below would
    // pass.
    ASSERT_EQ(platform::ReadHelpFile(path, &text), FileError::None);
    EXPECT_EQ(platform::WithBreakableWords(text), text) << "our own help needs no breaks";
}

// ---- Markup beyond what a help file of ours uses --------------------------------------

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The shape of some markup, read by a scanner of its own: how deep tables nest, the
// largest span, the most rows of a table and columns (spans counted) of a row, how deep
// elements with an end tag nest, and whether any style is left.
struct Shape {
    // Each is the largest value met anywhere in the markup, and 0 if there was none; span covers
    // both colspan and rowspan.
    int tableDepth = 0, span = 0, rows = 0, columns = 0, nesting = 0;
    bool style = false;
    size_t letters = 0;  // of the text outside tags
};

// Goes through the markup once, tag by tag, with one stack for open tables and one for open
// elements. Missing and stray end tags are tolerated, because the cases are full of them. It knows
// nothing of comments or of the content of a style element, whose letters count as text.
Shape ShapeOf(const std::string& html) {
    Shape shape;
    struct Table {
        // The rows so far, and the columns of the current row only.
        int rows = 0, columns = 0;
    };
    std::vector<Table> tables;
    std::vector<std::string> open;
    // Elements such as p, li, tr and td are left out: their end tags may be omitted, so counting
    // them would report depth that is not there.
    static const std::string kEnded[] = {"a", "b", "i", "tt", "div", "span", "ul", "ol", "dl", "blockquote",
                                         "font", "center", "em", "strong", "pre", "h1", "h2", "h3", "table"};
    for (size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            if (std::isalpha(static_cast<unsigned char>(html[i]))) shape.letters++;
            ++i;
            continue;
        }
        size_t gt = html.find('>', i);
        // A tag that is never closed ends the scan.
        if (gt == std::string::npos) break;
        std::string tag = html.substr(i + 1, gt - i - 1);
        for (char& c : tag) c = char(std::tolower(static_cast<unsigned char>(c)));
        i = gt + 1;
        bool closing = !tag.empty() && tag[0] == '/';
        // The search starts at index 1 so that the slash of an end tag is not taken for the end of
        // the name: "/td" gives "td", and so does "td colspan=2".
        std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" \t\n/", 1) - (closing ? 1 : 0));
        if (tag.find("style") != std::string::npos || name == "style" || name == "script") shape.style = true;
        if (name == "table") {
            if (closing) {
                if (!tables.empty()) tables.pop_back();
            } else {
                tables.emplace_back();
                shape.tableDepth = std::max(shape.tableDepth, int(tables.size()));
            }
        } else if (name == "tr" && !closing && !tables.empty()) {
            shape.rows = std::max(shape.rows, ++tables.back().rows);
            // Columns are counted afresh for each row, while the row count runs on to the end of
            // the table.
            tables.back().columns = 0;
        } else if ((name == "td" || name == "th") && !closing && !tables.empty()) {
            int colspan = 1;
            for (const char* attr : {"colspan=", "rowspan="}) {
                size_t at = tag.find(attr);
                if (at == std::string::npos) continue;
                size_t v = at + std::strlen(attr);
                // Steps over an opening quote; atoi then stops by itself at the closing one, and
                // gives 0 where there is no number.
                if (v < tag.size() && (tag[v] == '"' || tag[v] == '\'')) ++v;
                int value = std::atoi(tag.c_str() + v);
                shape.span = std::max(shape.span, value);
                // Only colspan widens the row, and a cell takes up at least one column even if its
                // value is 0 or unreadable.
                if (attr[0] == 'c') colspan = std::max(1, value);
            }
            shape.columns = std::max(shape.columns, tables.back().columns += colspan);
        }
        if (std::find(std::begin(kEnded), std::end(kEnded), name) == std::end(kEnded)) continue;
        if (!closing) {
            open.push_back(name);
            shape.nesting = std::max(shape.nesting, int(open.size()));
        } else if (auto it = std::find(open.rbegin(), open.rend(), name); it != open.rend()) {
            // The reverse iterator is turned into a forward one to the same element. With div, b,
            // i open, an end tag for b removes b and i and leaves div.
            open.erase(std::next(it).base(), open.end());
        }
    }
    return shape;
}

struct MarkupCase {
    const char* name;
    std::string html;
    // The member that must be set in the report for this case; the test does not look at the
    // others.
    bool HelpSimplification::*flag;
    size_t lettersDropped = 0;  // the text of a style sheet, which goes with it
};

void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.name; }

// Each case breaks at least the limit its flag names. TallAndWideGrid has 3000 rows of one cell
// and then a row of 3000, so it is both too long and too wide. The 9 of Styles is the letters in
// its style sheet: p, margin and px.
const MarkupCase kPathologicalMarkup[] = {
    {"NestedTablesTwentyDeep", Repeat("<table><tr><td>x", 20) + Repeat("</td></tr></table>", 20),
     &HelpSimplification::tablesTooDeep},
    {"NestedTablesTwentyFiveDeep", Repeat("<table><tr><td>x", 25) + Repeat("</td></tr></table>", 25),
     &HelpSimplification::tablesTooDeep},
    {"NestedTablesUnclosed", Repeat("<table><tr><td>x", 1000), &HelpSimplification::tablesTooDeep},
    {"HugeSpans", "<table><tr><td colspan=100000 rowspan=\"100000\">x</td></tr></table>",
     &HelpSimplification::spansTooLarge},
    {"ManyWideRows", "<table>" + Repeat("<tr><td colspan=30000>x</td></tr>", 200) + "</table>",
     &HelpSimplification::spansTooLarge},
    {"TallAndWideGrid", "<table>" + Repeat("<tr><td>x", 3000) + "<tr>" + Repeat("<td>x", 3000) + "</table>",
     &HelpSimplification::tablesTooLarge},
    {"DeepDivisions", Repeat("<div>x", 4000), &HelpSimplification::nestingTooDeep},
    {"DeepLists", Repeat("<ul><li>x", 3000), &HelpSimplification::nestingTooDeep},
    {"DeepBold", Repeat("<b>x", 8000), &HelpSimplification::nestingTooDeep},
    {"Styles", "<style>p { margin: 9999px }</style><p style=\"font-size: 100000px\">x</p>",
     &HelpSimplification::stylesDropped, 9},
    {"HugeSizes", "<table width=100000 border=100000 cellpadding=99999><tr><td><img width=100000 height=100000>x",
     &HelpSimplification::sizesTooLarge},
};

class PathologicalMarkup : public ::testing::TestWithParam<MarkupCase> {};

// Markup whose layout takes seconds or gigabytes comes out within the limits, its text
// kept, and says what was simplified.
TEST_P(PathologicalMarkup, ComesOutWithinTheLimitsWithItsText) {
    const MarkupCase& c = GetParam();
    HelpSimplification what;
    std::string out = platform::SimplifiedHelpMarkup(c.html, &what);
    Shape before = ShapeOf(c.html), after = ShapeOf(out);
    EXPECT_LE(after.tableDepth, platform::kMaxHelpTableDepth);
    EXPECT_LE(after.span, platform::kMaxHelpSpan);
    EXPECT_LE(after.rows, platform::kMaxHelpTableRows);
    EXPECT_LE(after.columns, platform::kMaxHelpTableColumns);
    // The scanner counts tables among the nested elements too, hence the sum of both limits.
    EXPECT_LE(after.nesting, platform::kMaxHelpNesting + platform::kMaxHelpTableDepth);
    EXPECT_FALSE(after.style);
    EXPECT_EQ(out.find("100000"), std::string::npos) << "a size left as it was";
    EXPECT_EQ(after.letters, before.letters - c.lettersDropped) << "text lost (or a style sheet's kept)";
    // Simplifying may add a little markup of its own, but the output must not grow with the input.
    EXPECT_LE(out.size(), c.html.size() + 64);
    EXPECT_TRUE(what.*(c.flag));
    EXPECT_FALSE(platform::HelpSimplificationNotice(what).empty());
}

INSTANTIATE_TEST_SUITE_P(Markup, PathologicalMarkup, ::testing::ValuesIn(kPathologicalMarkup),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards both sides: the limits must leave room for the bundled help, and an untouched text must
// produce no notice.
TEST(HelpMarkup, OurHelpFileComesBackByteForByte) {
    const std::string path = std::string(QUILTORA_SOURCE_DATA_DIR) + "/help/quiltora.hlp";
    std::string text;
    ASSERT_EQ(platform::ReadHelpFile(path, &text), FileError::None);
    HelpSimplification what;
    EXPECT_EQ(platform::SimplifiedHelpMarkup(text, &what), text);
    EXPECT_FALSE(what.any());
    EXPECT_TRUE(platform::HelpSimplificationNotice(what).empty());
}

// Tables within the limits keep every tag: two deep, spans and sizes of a sensible help file.
TEST(HelpMarkup, MarkupWithinTheLimitsIsKept) {
    // The tables in the closing comment have no end tags and must be passed through like the rest
    // of the comment.
    const std::string html =
        "<table border=1><tr><th colspan=2>Head</th></tr><tr><td rowspan=\"2\">a</td><td>"
        "<table width=\"50%\"><tr><td>inner</td></tr></table></td></tr></table><p><b><i>x</i></b></p>"
        "<!-- <table><table><table> -->";
    HelpSimplification what;
    EXPECT_EQ(platform::SimplifiedHelpMarkup(html, &what), html);
    EXPECT_FALSE(what.any());
}

// The result becomes part of the test's name, so case names must be unique within a table and made
// of letters and digits.
std::string CaseName(const ::testing::TestParamInfo<HelpCase>& info) { return info.param.name; }

// The same fixture runs on both tables; the prefixes Read and Refused keep the two sets of tests
// apart.
INSTANTIATE_TEST_SUITE_P(Read, HelpFile, ::testing::ValuesIn(kReadHelp), CaseName);
INSTANTIATE_TEST_SUITE_P(Refused, HelpFile, ::testing::ValuesIn(kRefusedHelp), CaseName);
#ifdef QUILTORA_HAVE_DESKTOP
INSTANTIATE_TEST_SUITE_P(Refused, RefusedHelpFile, ::testing::ValuesIn(kRefusedHelp), CaseName);
#endif

}  // namespace
