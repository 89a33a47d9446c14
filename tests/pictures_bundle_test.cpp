// The bundled picture library: every file loads with the number of figures its source
// holds, every figure lies in the stored frame, and every source rebuilds its file byte for
// byte through the game's own transforms, centring and Save. Also the source parser and the
// figure checks, which must catch bad figures.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "tools/figures/figure_grade.h"
#include "tools/figures/figure_likeness.h"
#include "tools/figures/figure_source.h"
#include "tests/support/case_name.h"

namespace fs = std::filesystem;

namespace {

// The themed files of the library; each has its source here and its picture file beside.
const char* const kBundled[] = {"animals", "people",  "buildings", "objects",  "shapes",     "blocks",
                                "letters", "things",  "motion",    "creatures", "sport",      "nature",
                                "symbols", "vessels", "riders",    "structures", "wardrobe",  "tools",
                                "firststeps", "beasts", "poses"};

fs::path DataDir() { return fs::path(QUILTORA_SOURCE_DATA_DIR) / "pictures"; }
fs::path SourceOf(const std::string& name) { return DataDir() / "src" / (name + ".txt"); }
// The picture file's name is left to PictureFileFor, so the naming rule stands in one place. The
// result lies in the pictures directory itself, one level above src.
fs::path FileOf(const std::string& name) { return DataDir() / figures::PictureFileFor(name + ".txt"); }

// Binary mode keeps the bytes as they are stored. A file that cannot be opened gives an empty
// string and no error, so callers must compare sizes or contents to notice it.
std::string ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/pictures_bundle_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // The overload that takes an error code does not throw on a failed removal. An exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The parameter is a base name from kBundled. SetUp parses the source afresh for each test, so a
// test may reorder src.figures without affecting another. A failed assertion in SetUp keeps the
// test body from running.
class BundledFile : public ::testing::TestWithParam<const char*> {
protected:
    figures::Source src;
    void SetUp() override {
        src = figures::ReadFigureSource(SourceOf(GetParam()).string());
        // The streamed text is evaluated only when the assertion fails, so front() is never called
        // on an empty list here.
        ASSERT_TRUE(src.errors.empty()) << src.errors.front();
        ASSERT_FALSE(src.figures.empty());
        ASSERT_LE(src.figures.size(), (size_t)MAXPICS);
    }
};

TEST_P(BundledFile, LoadsWithTheCountOfItsSource) {
    ASSERT_TRUE(SetPictureFileName(FileOf(GetParam()).c_str()));
    EXPECT_EQ(LoadPics(), (int)src.figures.size());
    // The exact size rules out both a cut-off last record and stray bytes after it, neither of
    // which the count alone would show.
    EXPECT_EQ(fs::file_size(FileOf(GetParam())), PICFILE_HEADER_LEN + PICRECORD_LEN * src.figures.size());
}

TEST_P(BundledFile, EveryFigureLiesInTheStoredFrame) {
    ASSERT_TRUE(SetPictureFileName(FileOf(GetParam()).c_str()));
    int n = LoadPics();
    // The loops below index ptPics and report by figure number, so the count has to agree before
    // they start.
    ASSERT_EQ(n, (int)src.figures.size());
    for (int i = 0; i < n; i++) {
        int xmin = 9999, xmax = -9999, ymin = 9999, ymax = -9999;
        for (int p = 0; p < 7; p++) {
            for (int k = 0; k < 6; k++) {
                const POINT& pt = ptPics[i][p][k];
                // All six points are held to the frame, the repeated corner and the centre
                // included, because each of them is stored.
                EXPECT_TRUE(pt.x >= 315 && pt.x <= 622 && pt.y >= 102 && pt.y <= 424)
                    << "figure " << i + 1 << " piece " << p << " point " << k << " at " << pt.x << "," << pt.y;
            }
            // Only the four outline points make the bounding box. Point 4 repeats a corner and
            // point 5 is the centre, so neither can widen it.
            for (int k = 0; k < 4; k++) {
                xmin = std::min(xmin, (int)ptPics[i][p][k].x);
                xmax = std::max(xmax, (int)ptPics[i][p][k].x);
                ymin = std::min(ymin, (int)ptPics[i][p][k].y);
                ymax = std::max(ymax, (int)ptPics[i][p][k].y);
            }
        }
        int w = xmax - xmin, h = ymax - ymin;
        // The figure is centred by whole-number halves. With w = 200 and h = 100, xmin is 314 + 55
        // = 369 and ymin is 102 + 111 = 213. Together with the frame check this admits at most w =
        // 307, from 315 to 622, and h = 322, from 102 to 424.
        EXPECT_EQ(xmin, 314 + (310 - w) / 2) << "figure " << i + 1;
        EXPECT_EQ(ymin, 102 + (323 - h) / 2) << "figure " << i + 1;
    }
}

TEST_P(BundledFile, EveryFigureIsBuiltWithoutFaults) {
    for (size_t i = 0; i < src.figures.size(); i++) {
        auto errs = figures::BuildFigure(src.figures[i]);
        // A plain expectation lets the loop go on, so one run names every faulty figure in the
        // file.
        EXPECT_TRUE(errs.empty()) << "figure " << i + 1 << " \"" << src.figures[i].name << "\": " << errs.front();
    }
}

TEST_P(BundledFile, SourceRebuildsEveryRecordByteForByte) {
    TempDir tmp;
    fs::path out = tmp.path / "REBUILT.QUI";
    ASSERT_TRUE(SetPictureFileName(out.c_str()));
    nPicCnt = 0;
    src.figures = figures::EasiestFirst(src.figures);
    for (const auto& fig : src.figures) {
        ASSERT_TRUE(figures::BuildFigure(fig).empty()) << fig.name;
        figures::CopyBuiltFigure(SHAPE);
        ASSERT_EQ(SavePic(), PIC_SAVE_OK) << fig.name;
    }
    std::string want = ReadBytes(FileOf(GetParam()));
    std::string got = ReadBytes(out);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got.substr(0, PICFILE_HEADER_LEN), want.substr(0, PICFILE_HEADER_LEN));
    for (size_t i = 0; i < src.figures.size(); i++) {
        size_t at = PICFILE_HEADER_LEN + PICRECORD_LEN * i;
        EXPECT_EQ(got.substr(at, PICRECORD_LEN), want.substr(at, PICRECORD_LEN))
            << "figure " << i + 1 << " \"" << src.figures[i].name << "\"";
    }
}

TEST_P(BundledFile, FiguresGoFromEasiestToHardest) {
    ASSERT_TRUE(SetPictureFileName(FileOf(GetParam()).c_str()));
    int n = LoadPics();
    ASSERT_EQ(n, (int)src.figures.size());
    // Graded from the stored pictures' silhouettes themselves, not from the sources' order.
    int nLast = -1;
    int nOfGrade[6] = {};
    for (int i = 0; i < n; i++) {
        const solver::FigureGrade g = solver::GradeOfMask(solver::MaskFromPieces(ptPics[i]), figures::GradeLimits());
        EXPECT_GT(g.nGrade, 0) << "figure " << i + 1;
        EXPECT_GE(g.nScore, nLast) << "figure " << i + 1;
        nLast = g.nScore;
        if (g.nGrade >= 1 && g.nGrade <= 5) nOfGrade[g.nGrade]++;
    }
    // A themed file of twenty or more leads a player from easy to hard: every grade is in it.
    // The first steps stop before the hard grades on purpose.
    if (n >= 20 && std::string(GetParam()) != "firststeps")
        for (int grade = 1; grade <= 5; grade++) EXPECT_GT(nOfGrade[grade], 0) << "no figure of grade " << grade;
}

INSTANTIATE_TEST_SUITE_P(Library, BundledFile, ::testing::ValuesIn(kBundled),
                         [](const auto& info) { return quiltora_test::TestName(info.param); });

// Over all 16 positions of every pair of the library: no figure is another one turned,
// mirrored or with one piece moved, declared paradox pairs aside.
TEST(BundledLibrary, NoTwoFiguresAreTheSameFigure) {
    std::vector<figures::LibraryFigure> all;
    for (const char* name : kBundled)
        for (const auto& fig : figures::ReadFigureSource(SourceOf(name).string()).figures) {
            ASSERT_TRUE(figures::BuildFigure(fig).empty()) << fig.name;
            all.push_back({std::string(name) + ".txt", fig.name, fig.paradox, figures::SilhouetteOfBoard(), fig.bConvex});
        }
    for (const auto& p : figures::CheckLibraryLikeness(all)) ADD_FAILURE() << p;
}

TEST(BundledLibrary, EveryPictureFileHasASourceAndTogetherThereAreAtLeastTwoHundredAndSeventy) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(DataDir()))
        if (e.path().extension() == ".QUI") files.push_back(e.path().filename().string());
    // Equal counts, along with the check below that each listed file exists, mean that no picture
    // file lies here without an entry in kBundled. The iterator does not descend into src.
    EXPECT_EQ(files.size(), std::size(kBundled));
    size_t total = 0;
    for (const char* name : kBundled) {
        EXPECT_TRUE(fs::exists(FileOf(name))) << name;
        total += figures::ReadFigureSource(SourceOf(name).string()).figures.size();
    }
    EXPECT_GE(total, 270u);
}

TEST(BundledLibrary, AtLeastFortyFiguresTurnAPieceOffTheFortyFiveDegreeGrid) {
    int nFigures = 0;
    for (const char* name : kBundled)
        for (const auto& fig : figures::ReadFigureSource(SourceOf(name).string()).figures) {
            bool bOdd = false;
            // One rotation step is 22.5 degrees, so r2 is 45 degrees and on the grid while r3 is
            // 67.5 and off it. A figure counts once however many of its pieces are turned so.
            for (const auto& pl : fig.pieces) bOdd = bOdd || pl.nRot % 2 == 1;
            nFigures += bOdd ? 1 : 0;
        }
    EXPECT_GE(nFigures, 40);
}

TEST(BundledLibrary, ShapesHoldTheThirteenConvexFigures) {
    auto src = figures::ReadFigureSource(SourceOf("shapes").string());
    int nConvex = 0;
    // This counts the figures marked convex in the source. That the marks are true is checked by
    // BuildFigure in the test for faults, and that none is a repeat by the look-alike test.
    for (const auto& f : src.figures) nConvex += f.bConvex ? 1 : 0;
    EXPECT_EQ(nConvex, 13);
}

// ---- The parser and the checks must refuse faulty sources. ----------------------------

// The square of the seven pieces, on the 44-pixel grid.
const char* const kSquareLines =
    "L1 r8 c0 at 88 88\n"
    "L2 r4 c0 at 88 88\n"
    "S1 r12 c0 at 88 44\n"
    "Sq r0 c0 at 88 44\n"
    "P  r4 flip c0 at 132 132\n"
    "S2 r0 c0 at 88 88\n"
    "M  r6 c0 at 176 88\n";

struct BadSource {
    const char* text;
    const char* message;  // part of the error expected
};

class ParserRefuses : public ::testing::TestWithParam<BadSource> {};

// Only the first error is examined, so the parser must meet the intended fault before any other.
// The case with L1 placed twice also lacks its end line, yet "placed twice" has to come first.
TEST_P(ParserRefuses, WithAMessage) {
    auto s = figures::ParseFigureSource(GetParam().text, "t.txt");
    ASSERT_FALSE(s.errors.empty());
    EXPECT_NE(s.errors.front().find(GetParam().message), std::string::npos) << s.errors.front();
    // Searching backwards from position 0 can match only at the very start, so this requires the
    // error to open with the source name given to the parser.
    EXPECT_EQ(s.errors.front().rfind("t.txt:", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ParserRefuses,
    ::testing::Values(
        BadSource{"figure A\nL1 r0 at 0 0\nend\n", "seven pieces"},
        BadSource{"figure A\nL1 r0 at 0 0\nL1 r4 at 9 9\n", "placed twice"},
        BadSource{"figure A\nL1 r0 at 0 0\nL2 r0 c0 -> M c1\n", "not yet placed"},
        BadSource{"figure A\nL1 r16 at 0 0\n", "rotation"},
        BadSource{"figure A\nL1 r0 flip at 0 0\n", "only the parallelogram"},
        BadSource{"figure A\nXX r0 at 0 0\n", "unknown piece"},
        BadSource{"figure A\nL1 r0 c4 -> L2 c0\n", "expected"},
        BadSource{"figure A\nL1 r0 at 0\n", "expected"},
        BadSource{"figure A\nL1 r0 at 0 0\nL2 r0 c0 -> L1 c1 20 0\n", "small corrections"},
        BadSource{"figure A\nL1 r0 at 0 0 extra\n", "unexpected"},
        BadSource{"L1 r0 at 0 0\n", "outside a figure"},
        BadSource{"figure A\nL1 r0 at 0 0\n", "no \"end\""}),
                         [](const auto& info) {
                             // Two cases may expect the same words: the case's place keeps them apart.
                             return quiltora_test::TestName(info.param.message) + "_" + std::to_string(info.index);
                         });

// Wraps bare piece lines into a complete source. The convex line makes BuildFigure demand a convex
// outline as well. If parsing yields no figure, at(0) throws and the test fails there.
figures::Figure OneFigure(const std::string& body, bool bConvex = false) {
    auto s = figures::ParseFigureSource("figure T\n" + std::string(bConvex ? "convex\n" : "") + body + "end\n", "t");
    EXPECT_TRUE(s.errors.empty()) << s.errors.front();
    return s.figures.at(0);
}

// Looks through all the errors, because one bad layout can break several checks and their order is
// not what these tests are about.
bool AnyContains(const std::vector<std::string>& v, const std::string& part) {
    return std::any_of(v.begin(), v.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
}

// This is the counterpart of the refusals below: several of them change a single piece of this
// square, so its clean build shows that the change is what they are refused for.
TEST(FigureChecks, TheClassicSquareBuildsCleanlyAndIsConvex) {
    auto errs = figures::BuildFigure(OneFigure(kSquareLines, true));
    EXPECT_TRUE(errs.empty()) << errs.front();
}

struct BadFigure {
    const char* lines;
    bool bConvex;
    const char* message;
};

class FigureChecksRefuse : public ::testing::TestWithParam<BadFigure> {};

TEST_P(FigureChecksRefuse, WithAMessage) {
    auto errs = figures::BuildFigure(OneFigure(GetParam().lines, GetParam().bConvex));
    EXPECT_TRUE(AnyContains(errs, GetParam().message)) << (errs.empty() ? "no error" : errs.front());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FigureChecksRefuse,
    ::testing::Values(
        // The two large triangles laid on the same spot.
        BadFigure{"L1 r8 c0 at 88 88\nL2 r8 c0 at 88 88\nS1 r12 c0 at 88 44\nSq r0 c0 at 88 44\n"
                  "P  r4 flip c0 at 132 132\nS2 r0 c0 at 88 88\nM  r6 c0 at 176 88\n",
                  false, "overlap"},
        // The parallelogram lying apart from the rest.
        BadFigure{"L1 r8 c0 at 88 88\nL2 r4 c0 at 88 88\nS1 r12 c0 at 88 44\nSq r0 c0 at 88 44\n"
                  "P  r0 at 262 88 nosnap\nS2 r0 c0 at 88 88\nM  r6 c0 at 176 88\n",
                  false, "touches no other piece"},
        // A row of pieces longer than the left half is wide.
        BadFigure{"L1 r0 at 0 0\nL2 r0 c0 -> L1 c1\nM r0 c0 -> L2 c1\nSq r0 c0 -> M c1\nS1 r0 c0 -> Sq c1\n"
                  "S2 r0 c0 -> S1 c1\nP r0 c3 -> S2 c1\n",
                  false, "larger than the left half"},
        // The square's pieces, but the small triangle moved out to a corner: not convex.
        BadFigure{"L1 r8 c0 at 88 88\nL2 r4 c0 at 88 88\nS1 r0 c0 at 176 88\nSq r0 c0 at 88 44\n"
                  "P  r4 flip c0 at 132 132\nS2 r0 c0 at 88 88\nM  r6 c0 at 176 88\n",
                  true, "not convex"},
        // A piece dropped 2 pixels from a corner is pulled onto it by the snap.
        BadFigure{"L1 r0 at 0 0\nL2 r8 c0 -> L1 c0 2 2\nM r0 at 300 300 nosnap\nSq r0 at 400 300 nosnap\n"
                  "S1 r0 at 500 300 nosnap\nS2 r0 at 600 300 nosnap\nP r0 at 700 300 nosnap\n",
                  false, "snaps"}),
                         [](const auto& info) { return quiltora_test::TestName(info.param.message); });

}  // namespace
