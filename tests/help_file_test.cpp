// Reading the help file: a help file of any size or kind is either shown or refused with
// a sentence in the help window, and reading it never waits on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

#include "platform/help_file.h"
#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"
#ifdef QUILTORA_HAVE_DESKTOP
#include "platform/desktop/help_viewer.h"
#endif

namespace {

using platform::FileError;

// The fixed seed makes equal lengths give equal bytes, so the test can rebuild what the fixture
// wrote instead of keeping a copy.
std::string RandomBytes(size_t n) {
    std::mt19937 gen(7);
    std::string s(n, '\0');
    for (char& c : s) c = char(gen() & 0xFF);
    return s;
}

struct HelpCase {
    const char* name;
    size_t size;  // of random bytes; 0 with fifo
    bool fifo;
    FileError want;
    // Matched as a substring of the report. The cases that read successfully leave it empty, as
    // only the refused ones reach the viewer test.
    const char* says;  // in the viewer's report
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

// The limit is inclusive: a file of exactly kMaxHelpFileBytes is read, and one byte more, in the
// next table, is refused.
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
    // A failed mkfifo returns from here as a fatal failure, and googletest then skips the test
    // body. The temporary stream closes at the end of its statement, so the file is complete
    // before it is read.
    void SetUp() override {
        dir = folder_test::FreshTestFolder("quiltora_helpfile_");
        path = (dir / "quiltora.hlp").string();
        const HelpCase& c = GetParam();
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
    // Opening a FIFO that has no writer can block for good, so the read runs in a child with a
    // limit. The checks come back as exit codes: 1 for the wrong status, 2 for different bytes, 3
    // for a refusal that left text behind.
    int code = child_test::RunInChild(
        [&] {
            std::string text;
            FileError got = platform::ReadHelpFile(path, &text);
            if (got != c.want) return 1;
            if (got == FileError::None && text != RandomBytes(c.size)) return 2;
            if (got != FileError::None && !text.empty()) return 3;
            return 0;
        },
        10);
    EXPECT_EQ(code, 0) << (code == 128 + SIGALRM ? "the read blocked" : "wrong result");
}

#ifdef QUILTORA_HAVE_DESKTOP
using RefusedHelpFile = HelpFile;

// The alias gives this test a suite name of its own, so it runs with the refused cases only.
TEST_P(RefusedHelpFile, TheViewerSaysWhyItShowsNothing) {
    const HelpCase& c = GetParam();
    int code = child_test::RunInChild(
        [&] {
            // QApplication keeps references to argc and argv, which must stay valid as long as it
            // lives; hence the statics.
            static int argc = 1;
            static char name[] = "help_file_test";
            static char* argv[] = {name, nullptr};
            QApplication app(argc, argv);
            platform::desktop::HelpViewer viewer;
            viewer.ShowIndex(path);
            // Exit code 1 means the reason is missing from the report, 2 that the browser shows
            // text despite the refusal.
            if (!viewer.problem().contains(QString::fromUtf8(c.says))) return 1;
            return viewer.browser()->toPlainText().isEmpty() ? 0 : 2;
        },
        20);
    EXPECT_EQ(code, 0) << (code == 128 + SIGALRM ? "the viewer blocked" : "no report, or text shown");
}
#endif

// A break goes in once 64 characters have run without one and more follow: 130 letters split as
// 64, 64 and 2. An entity counts as one character, so 63 letters and "&amp;" fill a run. A bare
// ampersand counts as one too, leaving 63 of the 100 letters before the break and 37 after it.
TEST(HelpText, LongRunsGetABreakTagsAndEntitiesStayWhole) {
    // The zero-width space, U+200B, in UTF-8.
    const std::string zw = "\xE2\x80\x8B";
    const std::string run70(70, 'x'), run64(64, 'x');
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
    ASSERT_EQ(platform::ReadHelpFile(path, &text), FileError::None);
    EXPECT_EQ(platform::WithBreakableWords(text), text) << "our own help needs no breaks";
}

// Googletest accepts only letters, digits and underscores here, and the names must differ within
// an instantiation.
std::string CaseName(const ::testing::TestParamInfo<HelpCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Read, HelpFile, ::testing::ValuesIn(kReadHelp), CaseName);
INSTANTIATE_TEST_SUITE_P(Refused, HelpFile, ::testing::ValuesIn(kRefusedHelp), CaseName);
#ifdef QUILTORA_HAVE_DESKTOP
INSTANTIATE_TEST_SUITE_P(Refused, RefusedHelpFile, ::testing::ValuesIn(kRefusedHelp), CaseName);
#endif

}  // namespace
