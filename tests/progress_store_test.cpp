// The progress store: where its files live, what survives a restart, figures known by their
// content, and damaged, unreadable, read-only and failing files, each told once.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "game/figure_solutions.h"
#include "pictures/progress_store.h"
#include "platform/file_access.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, so tests can compare whole files exactly. A missing
// file reads as an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Creates the folders above the file first. The stream is a temporary that closes at the end of
// its statement, so the text is in the file before the next call reads it.
void WriteText(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

// A key of a figure of no real picture: the nth of many, all apart.
uint64_t ManyKey(int n) { return 0x9e3779b97f4a7c15ull * uint64_t(n + 1); }

// A progress file of n figures, each solved once without hints.
std::string ManyFigures(int n) {
    std::string text = "quiltoras progress 1\n";
    for (int i = 0; i < n; i++) text += ProgressKeyText(ManyKey(i)) + " solved 1 seen 0 hints 0 clean 1\n";
    return text;
}

// The search goes on one character after the last match, so overlapping matches count as well.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// A figure of our own: the pieces' home points laid in a row, moved by (dx, dy).
void Figure(POINT pts[7][6], int dx = 0, int dy = 0, int nVariant = 0) {
    // Runs before SHAPE's home points are read below. dx and dy move all seven pieces alike, while
    // nVariant shifts piece 3 alone and so makes a different figure: its points land at x + 440 +
    // dx + nVariant.
    DefineTangShapes();
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++)
            pts[i][k] = POINT{int16_t(SHAPE[i].ptorg[k].x + 320 + 40 * i + dx + (i == 3 ? nVariant : 0)),
                              int16_t(SHAPE[i].ptorg[k].y + 150 + dy)};
}

// Gives each test a home folder of its own and points the environment at it, so the store's files
// never mix with the user's or another test's.
class ProgressStore : public ::testing::Test {
protected:
    fs::path home;
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/quiltora-progress-XXXXXX";
        home = mkdtemp(tmpl);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        // Comes after the environment is set: the store starts as in a new run, and its next query
        // finds the files of this test's folder.
        ProgressReset();
        platform::ClearFileFaults();
    }
    void TearDown() override {
        platform::ClearFileFaults();
        // Collects the errors so that neither call throws, as when a test never wrote a progress
        // file or the home is already gone.
        std::error_code ec;
        fs::permissions(home / "state" / "quiltoras" / "progress", fs::perms::owner_all, ec);
        fs::remove_all(home, ec);
    }
    fs::path ProgressFile() const { return home / "state" / "quiltoras" / "progress"; }
    // Variants 0 and 1 serve throughout as two different figures: one already on file and one
    // newly recorded.
    uint64_t Key(int nVariant = 0) {
        POINT pts[7][6];
        Figure(pts, 0, 0, nVariant);
        return ProgressKey(pts);
    }
};

TEST_F(ProgressStore, FolderFollowsTheStateVariableThenHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        std::string expected;
    };
    const Case cases[] = {
        {"/somewhere/state", "/somewhere/state/quiltoras"},
        {nullptr, home.string() + "/.local/state/quiltoras"},
        {"relative/state", home.string() + "/.local/state/quiltoras"},  // not absolute: ignored
        {"", home.string() + "/.local/state/quiltoras"},
    };
    // There is no ProgressReset between cases, so the folder has to follow the environment at the
    // time of the call. The paths are compared as text and need not exist.
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_STATE_HOME", c.xdg, 1);
        else
            unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(ProgressFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(ProgressFilePath(), c.expected + "/progress");
    }
}

TEST_F(ProgressStore, SolveSurvivesARestartAndIsWrittenAsText) {
    EXPECT_FALSE(fs::exists(ProgressFile()));
    EXPECT_FALSE(ProgressIsSolved(Key()));
    ProgressRecordSolve(Key(), false, 0);
    ASSERT_TRUE(fs::exists(ProgressFile()));
    // Pins the file format byte for byte: a header line, then one line per figure with its key and
    // four counters. A solve without hints raises both solved and clean.
    EXPECT_EQ(ReadText(ProgressFile()),
              "quiltoras progress 1\n" + ProgressKeyText(Key()) + " solved 1 seen 0 hints 0 clean 1\n");

    ProgressReset();  // a new run
    EXPECT_TRUE(ProgressIsSolved(Key()));
    EXPECT_FALSE(ProgressIsSolved(Key(1)));
    // Nothing but the file itself is left in the folder: the temporary file was renamed.
    int nFiles = 0;
    for (auto& e : fs::directory_iterator(ProgressFile().parent_path())) nFiles += e.is_regular_file();
    EXPECT_EQ(nFiles, 1);
}

TEST_F(ProgressStore, SeenHintedAndCleanSolvesAreCountedApart) {
    struct Step {
        bool bAnswer;
        int nHints;  // hints in the attempt (recorded before the build)
    };
    // Traced through: the answer shown gives seen 1; the build after two hints gives solved 1,
    // hints 2; the one without hints gives solved 2, clean 1; the last gives solved 3, hints 3.
    const Step steps[] = {{true, 0}, {false, 2}, {false, 0}, {false, 1}};
    for (const Step& s : steps) {
        // Hints are counted here, one call each. The number passed with the solve only decides
        // whether it was clean; were it added too, the total would be 6 and not 3.
        for (int h = 0; h < s.nHints; h++) ProgressRecordHint(Key());
        ProgressRecordSolve(Key(), s.bAnswer, s.nHints);
    }
    ProgressReset();
    FigureProgress p = ProgressOf(Key());
    EXPECT_EQ(p.nSeen, 1);
    EXPECT_EQ(p.nSolved, 3);
    EXPECT_EQ(p.nHints, 3);
    EXPECT_EQ(p.nClean, 1);
}

TEST_F(ProgressStore, AFigureSeenOnlyIsNotSolved) {
    ProgressRecordSolve(Key(), true, 0);
    EXPECT_FALSE(ProgressIsSolved(Key()));
    EXPECT_EQ(ProgressOf(Key()).nSeen, 1);
}

TEST_F(ProgressStore, KeyFollowsTheFigureNotWhereItLiesOrHowCongruentPiecesAreListed) {
    POINT a[7][6], b[7][6];
    Figure(a);
    const uint64_t key = ProgressKey(a);
    struct Case {
        const char* name;
        int dx, dy, nVariant;
        bool bSwapLarge, bSwapSmall;
        bool bSame;
    };
    const Case cases[] = {
        {"moved", 7, -3, 0, false, false, true},
        {"large triangles listed the other way", 0, 0, 0, true, false, true},
        {"small triangles listed the other way", 0, 0, 0, false, true, true},
        {"square a pixel further", 0, 0, 1, false, false, false},
    };
    // The figure is built afresh for each case, so a swap or shift does not carry over into the
    // next one.
    for (const Case& c : cases) {
        Figure(b, c.dx, c.dy, c.nVariant);
        for (int k = 0; k < 6; k++) {
            // Exchanges the two large triangles, pieces 0 and 1, point by point. The outline on
            // the board stays the same and just the listing order changes, as for the small ones,
            // 4 and 5, below.
            if (c.bSwapLarge) std::swap(b[0][k], b[1][k]);
            if (c.bSwapSmall) std::swap(b[4][k], b[5][k]);
        }
        // Swapping makes sense only for pieces that lie apart.
        EXPECT_EQ(ProgressKey(b) == key, c.bSame) << c.name;
    }
}

// A figure's solution count rides on its line: an older line without one still reads (as
// not counted), a count noted is written with the figure and read back by a later run.
TEST_F(ProgressStore, TheSolutionCountIsKeptWithTheFigureAndAnOlderLineStillReads) {
    const std::string k0 = ProgressKeyText(Key()), k1 = ProgressKeyText(Key(1)), k2 = ProgressKeyText(Key(2));
    WriteText(ProgressFile(), "quiltoras progress 1\n" + k0 + " solved 1 seen 0 hints 0 clean 1\n" + k1 +
                                  " solved 0 seen 0 hints 0 clean 0 solutions 3\n" + k2 +
                                  " solved 2 seen 1 hints 4 clean 0 solutions 100+\n");
    EXPECT_EQ(ProgressOf(Key()).nSolved, 1);
    EXPECT_EQ(ProgressOf(Key()).nSolutions, 0);
    EXPECT_EQ(ProgressOf(Key(1)).nSolutions, 3);
    EXPECT_FALSE(ProgressOf(Key(1)).bSolutionsCapped);
    EXPECT_EQ(ProgressOf(Key(2)).nSolutions, 100);
    EXPECT_TRUE(ProgressOf(Key(2)).bSolutionsCapped);
    EXPECT_EQ(ProgressOf(Key(2)).nHints, 4);
    ProgressNoteSolutions(Key(), 2, false);
    EXPECT_TRUE(ProgressWritesPending());
    ProgressWritePending();
    const std::string text = ReadText(ProgressFile());
    EXPECT_NE(text.find(k0 + " solved 1 seen 0 hints 0 clean 1 solutions 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find(k1 + " solved 0 seen 0 hints 0 clean 0 solutions 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find(k2 + " solved 2 seen 1 hints 4 clean 0 solutions 100+\n"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(ProgressFile().string() + ".damaged"));
    ProgressReset();  // a new run
    EXPECT_EQ(ProgressOf(Key()).nSolutions, 2);
    EXPECT_EQ(ProgressOf(Key()).nSolved, 1);
}

TEST_F(ProgressStore, ASolutionCountThatIsNoNumberIsDamage) {
    for (const char* bad : {" solutions", " solutions x", " solutions 0", " solutions 3 more", " counted 3"}) {
        ProgressReset();
        fs::remove(ProgressFile().string() + ".damaged");
        WriteText(ProgressFile(), "quiltoras progress 1\n" + ProgressKeyText(Key()) + " solved 1 seen 0 hints 0 clean 1" + bad + "\n");
        testing::internal::CaptureStderr();
        ProgressRecordSolve(Key(1), false, 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(err, "is damaged"), 1) << bad;
    }
}

// The game's count follows the kept one: a figure an earlier run counted shows its count
// before any count of this run, and one kept as having only its stored arrangement is not
// counted again.
TEST_F(ProgressStore, AKeptSolutionCountIsShownWithoutCountingAgain) {
    POINT kept[7][6], one[7][6];
    Figure(kept, 0, 0, 11);
    Figure(one, 0, 0, 12);
    WriteText(ProgressFile(), "quiltoras progress 1\n" + ProgressKeyText(ProgressKey(kept)) +
                                  " solved 0 seen 0 hints 0 clean 0 solutions 4\n" + ProgressKeyText(ProgressKey(one)) +
                                  " solved 0 seen 0 hints 0 clean 0 solutions 1\n");
    int n = 0;
    EXPECT_EQ(FigureSolutionsState(kept, &n), SolutionsState::Known);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(SolutionCountText(kept), "4 solutions");
    RequestFigureSolutions(one);
    n = 0;
    EXPECT_EQ(FigureSolutionsState(one, &n), SolutionsState::Known) << "known at once, not counting";
    EXPECT_EQ(n, 1);
    EXPECT_EQ(FigureLayoutsAt(one).size(), 1u);

}

TEST_F(ProgressStore, DamagedFileIsKeptAsideToldOnceAndReplaced) {
    const std::string damaged = "quiltoras progress 1\n" + ProgressKeyText(Key()) + " solved 1 seen 0 hints 0 clean 1\nno such line\n";
    WriteText(ProgressFile(), damaged);
    // Capturing starts before the first query, because that is when the store reads the file and
    // reports the damage.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ProgressIsSolved(Key()));  // the lines before the damage are kept
    ProgressRecordSolve(Key(1), false, 0);
    // The second solve shows that the message is not repeated, and must itself be counted, as the
    // total of 2 after the restart proves.
    ProgressRecordSolve(Key(1), false, 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "is damaged"), 1) << err;
    // The copy set aside holds the original bytes, including the line that could not be read.
    EXPECT_EQ(ReadText(fs::path(ProgressFile().string() + ".damaged")), damaged);
    ProgressReset();
    EXPECT_TRUE(ProgressIsSolved(Key()));
    EXPECT_EQ(ProgressOf(Key(1)).nSolved, 2);
}

TEST_F(ProgressStore, WrongHeaderCountsAsDamaged) {
    WriteText(ProgressFile(), "something else entirely\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ProgressIsSolved(Key()));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "is damaged"), 1) << err;
}

TEST_F(ProgressStore, ReadOnlyFileIsLeftAsItIsAndToldOnce) {
    const std::string before = "quiltoras progress 1\n" + ProgressKeyText(Key()) + " solved 1 seen 0 hints 0 clean 1\n";
    WriteText(ProgressFile(), before);
    // Replacing a file by rename needs write permission on the folder, not on the file, so these
    // bits alone would not stop it. The store has to respect them itself for the text to stay
    // unchanged.
    fs::permissions(ProgressFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ProgressIsSolved(Key()));
    ProgressRecordSolve(Key(1), false, 0);
    ProgressRecordSolve(Key(1), false, 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "cannot write"), 1) << err;
    EXPECT_EQ(ReadText(ProgressFile()), before);
    EXPECT_TRUE(ProgressIsSolved(Key(1)));  // this run remembers it all the same
}

TEST_F(ProgressStore, UnreadableFileIsNeverReplaced) {
    // A folder opens to no readable text, so the store cannot tell what was there and must not put
    // a new file in its place.
    fs::create_directories(ProgressFile());  // a folder where the file should be
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ProgressIsSolved(Key()));
    ProgressRecordSolve(Key(), false, 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "cannot read"), 1) << err;
    EXPECT_TRUE(fs::is_directory(ProgressFile()));
    // The solve is still remembered in memory for this run, though nothing could be saved.
    EXPECT_TRUE(ProgressIsSolved(Key()));
}

TEST_F(ProgressStore, FailingWriteLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        platform::FileCall call;
        int bytes;
    };
    const Case cases[] = {{platform::FileCall::Rename, -1}, {platform::FileCall::Write, 5}, {platform::FileCall::Create, -1}};
    for (const Case& c : cases) {
        // Each case needs a new home and a reset store, since the message is told once per run and
        // every case expects exactly one.
        SetUp();
        // Written before the fault is set, so there is a good old file that the failing writes
        // could spoil.
        ProgressRecordSolve(Key(), false, 0);
        const std::string before = ReadText(ProgressFile());
        platform::SetFileFault(c.call, 1, c.bytes, true);
        testing::internal::CaptureStderr();
        ProgressRecordSolve(Key(1), false, 0);
        ProgressRecordSolve(Key(1), false, 0);
        std::string err = testing::internal::GetCapturedStderr();
        platform::ClearFileFaults();
        EXPECT_EQ(Count(err, "cannot write"), 1) << err;
        EXPECT_EQ(ReadText(ProgressFile()), before);
        int nFiles = 0;
        // Counts entries of every kind, so a temporary file left behind would make it 2.
        for (auto it = fs::directory_iterator(ProgressFile().parent_path()); it != fs::directory_iterator(); ++it) nFiles++;
        EXPECT_EQ(nFiles, 1);
        // The fixture's own TearDown runs once more after the loop, on a home that is already
        // removed.
        TearDown();
    }
}

TEST_F(ProgressStore, ResumePointRoundTrips) {
    ResumePoint p;
    EXPECT_FALSE(ProgressLoadResume(&p));  // the very first start
    const ResumePoint cases[] = {
        {false, "/pictures/ANIMALS.QUI", 3, 0x0123456789abcdefull},
        {false, "/a folder with spaces/x.qui", 0, 42},
        {true, "", 0, 0},
    };
    // Each save replaces the one before. The last case shows that a saved "nothing" loads
    // successfully with bNothing set, unlike the first start, where the load itself returns false.
    for (const ResumePoint& c : cases) {
        ProgressSaveResume(c);
        // A fresh object per case, so values left from the previous load cannot pass for loaded
        // ones.
        ResumePoint back;
        ASSERT_TRUE(ProgressLoadResume(&back));
        EXPECT_EQ(back.bNothing, c.bNothing);
        if (!c.bNothing) {
            EXPECT_EQ(back.file, c.file);
            EXPECT_EQ(back.nIndex, c.nIndex);
            EXPECT_EQ(back.key, c.key);
        }
    }
}

TEST_F(ProgressStore, DamagedResumeFileIsToldOnceAndCountsAsNone) {
    // The header and the file line are well formed; "many" stands where the figure's number
    // belongs, and that one line makes the whole resume point count as none.
    WriteText(home / "state" / "quiltoras" / "resume", "quiltoras resume 1\nfile /x.qui\nfigure many\n");
    testing::internal::CaptureStderr();
    ResumePoint p;
    EXPECT_FALSE(ProgressLoadResume(&p));
    // The second load fails like the first but must stay silent, which the single message below
    // checks.
    EXPECT_FALSE(ProgressLoadResume(&p));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "is damaged"), 1) << err;
}

// The file is written in pieces the 16-bit length of a write can carry, and read whole:
// 1,337 figures and a hint once left 47 bytes (65,583 cut to 16 bits).
TEST_F(ProgressStore, LargeFilesAreWrittenAndReadWhole) {
    struct Case {
        const char* name;
        int nFigures;
    };
    const Case cases[] = {
        {"just past 64 KB once a hint is added", 1337},
        {"a hundred thousand figures", 100000},
        {"past 8 MB", 200000},
    };
    for (const Case& c : cases) {
        SetUp();
        WriteText(ProgressFile(), ManyFigures(c.nFigures));
        testing::internal::CaptureStderr();
        ProgressRecordHint(Key());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "") << c.name;
        const std::string text = ReadText(ProgressFile());
        EXPECT_EQ(Count(text, "\n"), c.nFigures + 2) << c.name;
        EXPECT_EQ(text.size(), ManyFigures(c.nFigures).size() + 49) << c.name;
        ProgressReset();  // a new run
        int nSolved = 0;
        for (int i = 0; i < c.nFigures; i++) nSolved += ProgressIsSolved(ManyKey(i));
        EXPECT_EQ(nSolved, c.nFigures) << c.name;
        EXPECT_EQ(ProgressOf(Key()).nHints, 1) << c.name;
        TearDown();
    }
}

// A length past what 32 bits hold is not taken for the few bytes it would wrap to: such a
// file is not ours, and it is kept aside whole without being read into memory.
TEST_F(ProgressStore, AFileLongerThan4GBIsKeptAsideNotReadAsItsFirstBytes) {
    const std::string head = "quiltoras progress 1\n" + ProgressKeyText(Key()) + " solved 1 seen 0 hints 0 clean 1\n";
    WriteText(ProgressFile(), head);
    const off_t length = (off_t(1) << 32) + off_t(head.size());
    ASSERT_EQ(::truncate(ProgressFile().c_str(), length), 0);  // sparse: the rest reads as zeros
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ProgressIsSolved(Key()));
    ProgressRecordSolve(Key(1), false, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "is damaged"), 1) << err;
    std::error_code ec;
    EXPECT_EQ(fs::file_size(ProgressFile().string() + ".damaged", ec), uintmax_t(length));
    EXPECT_EQ(ReadText(ProgressFile()), "quiltoras progress 1\n" + ProgressKeyText(Key(1)) + " solved 1 seen 0 hints 0 clean 1\n");
}

TEST_F(ProgressStore, CrlfLineEndsAreRead) {
    WriteText(ProgressFile(), "quiltoras progress 1\r\n" + ProgressKeyText(Key()) + " solved 2 seen 1 hints 3 clean 1\r\n");
    WriteText(home / "state" / "quiltoras" / "resume",
              "quiltoras resume 1\r\nfile /pictures/A.QUI\r\nfigure 4 " + ProgressKeyText(Key()) + "\r\n");
    testing::internal::CaptureStderr();
    FigureProgress p = ProgressOf(Key());
    ResumePoint r;
    const bool bResumed = ProgressLoadResume(&r);
    ProgressRecordSolve(Key(1), false, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    EXPECT_EQ(p.nSolved, 2);
    EXPECT_EQ(p.nSeen, 1);
    EXPECT_EQ(p.nHints, 3);
    EXPECT_EQ(p.nClean, 1);
    ASSERT_TRUE(bResumed);
    EXPECT_EQ(r.file, "/pictures/A.QUI");
    EXPECT_EQ(r.nIndex, 4);
    EXPECT_EQ(r.key, Key());
    EXPECT_FALSE(fs::exists(ProgressFile().string() + ".damaged"));
    EXPECT_EQ(Count(ReadText(ProgressFile()), "\r"), 0) << "written in its own form";
}

// A progress file that is a link (to a synchronised folder, say) stays one: the file it
// leads to is replaced, beside itself.
TEST_F(ProgressStore, ALinkedFileStaysALinkAndItsTargetIsWritten) {
    struct Case {
        const char* name;
        std::string link;        // what the link holds ("elsewhere" is a folder beside the state)
        fs::path target;         // the file written, from home
        bool bTargetExists;      // a file there before the first write
        bool bDamaged;           // the target holds a damaged file
    };
    const Case cases[] = {
        {"absolute", "", "elsewhere/progress", true, false},
        {"relative", "../../elsewhere/progress", "elsewhere/progress", true, false},
        {"to a link", "", "elsewhere/real", true, false},
        {"to no file yet", "", "elsewhere/progress", false, false},
        {"to a damaged file", "", "elsewhere/progress", true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        const fs::path target = home / c.target;
        fs::create_directories(home / "elsewhere");
        fs::create_directories(ProgressFile().parent_path());
        const std::string before = c.bDamaged ? std::string("not a progress file\n")
                                              : "quiltoras progress 1\n" + ProgressKeyText(Key()) + " solved 1 seen 0 hints 0 clean 1\n";
        if (c.bTargetExists) WriteText(target, before);
        if (std::string(c.name) == "to a link") {
            fs::create_symlink(target, home / "elsewhere" / "progress");
            fs::create_symlink(home / "elsewhere" / "progress", ProgressFile());
        } else {
            fs::create_symlink(c.link.empty() ? target.string() : c.link, ProgressFile());
        }
        testing::internal::CaptureStderr();
        ProgressRecordSolve(Key(1), false, 0);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fs::is_symlink(ProgressFile())) << c.name;
        const std::string text = ReadText(target);
        EXPECT_EQ(Count(text, ProgressKeyText(Key(1)) + " solved 1"), 1) << c.name << ": " << text;
        EXPECT_EQ(Count(text, ProgressKeyText(Key())), c.bTargetExists && !c.bDamaged ? 1 : 0) << c.name;
        if (c.bDamaged) {
            EXPECT_EQ(ReadText(target.string() + ".damaged"), before) << c.name;
        }
        // Nothing but the link in the state folder: no temporary or lock file left there.
        int nEntries = 0;
        for (auto it = fs::directory_iterator(ProgressFile().parent_path()); it != fs::directory_iterator(); ++it) nEntries++;
        EXPECT_EQ(nEntries, 1) << c.name;
        TearDown();
    }
}

// A lock another copy holds past the wait: the progress is kept in memory and written at
// the next write; at the close it is written whatever.
TEST_F(ProgressStore, WhatAHeldLockKeptFromTheFileIsWrittenLater) {
    ProgressRecordSolve(Key(), false, 0);
    const std::string first = ReadText(ProgressFile());
    struct Case {
        const char* name;
        bool bClose;  // the next write is the close's, with the lock still held
    };
    for (const Case c : {Case{"next write", false}, Case{"close", true}}) {
        platform::SetFileFault(platform::FileCall::Lock, 1, -1, true);
        testing::internal::CaptureStderr();
        ProgressRecordHint(Key());
        ProgressRecordHint(Key());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(err, "another copy"), 1) << c.name << ": " << err;
        EXPECT_EQ(ReadText(ProgressFile()), first) << c.name;
        EXPECT_EQ(ProgressOf(Key()).nHints, 2) << c.name;
        if (!c.bClose) platform::ClearFileFaults();
        testing::internal::CaptureStderr();
        if (c.bClose)
            ProgressFlush();
        else
            ProgressRecordSolve(Key(), false, 2);
        testing::internal::GetCapturedStderr();
        platform::ClearFileFaults();
        ProgressReset();
        EXPECT_EQ(ProgressOf(Key()).nHints, 2) << c.name;
        EXPECT_EQ(ProgressOf(Key()).nSolved, c.bClose ? 1 : 2) << c.name;
        SetUp();
        ProgressRecordSolve(Key(), false, 0);
    }
}

}  // namespace
