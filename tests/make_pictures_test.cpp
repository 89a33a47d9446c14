// The picture generator as a program: it rebuilds the bundled files byte for byte and
// refuses a library in which two figures are the same figure, declared paradox pairs aside.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "QUILTORA.h"
#include "pictures/figure_names.h"
#include "pictures/progress_store.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory for each test, deleted with all it holds when the object leaves scope, so a
// failed ASSERT that returns early still cleans up.
struct TempDir {
    fs::path path;
    TempDir() {
        // A writable array, because mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/make_pictures_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // The overload with an error code does not throw on a failed removal, which inside a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A file that cannot be opened reads as an empty string, so a file the tool did not write shows up
// as a mismatch against its bundled one.
std::string ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The shell splits args into words, so the paths given must hold no spaces. Returns the exit
// status, or -1 when the command did not end by exiting; the tool's output is dropped.
int RunTool(const std::string& args) {
    std::string cmd = std::string(QUILTORA_MAKE_PICTURES) + " " + args + " >/dev/null 2>&1";
    int r = std::system(cmd.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

TEST(MakePictures, RebuildsEveryBundledFileByteForByte) {
    TempDir out;
    fs::path data = fs::path(QUILTORA_SOURCE_DATA_DIR) / "pictures";
    ASSERT_EQ(RunTool((data / "src").string() + " " + out.path.string()), 0);
    int nFiles = 0;
    // The loop follows the bundled files, so an additional file from the tool goes unnoticed here.
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().extension() == ".QUI") {
            nFiles++;
            EXPECT_EQ(ReadBytes(out.path / e.path().filename()), ReadBytes(e.path())) << e.path().filename();
        }
    // Without this, a folder with no picture files would pass with nothing compared.
    EXPECT_GT(nFiles, 0);
}

// Every bundled file has its names file beside it, rebuilt byte for byte from the sources.
TEST(MakePictures, RebuildsTheNamesOfEveryBundledFileByteForByte) {
    TempDir out;
    fs::path data = fs::path(QUILTORA_SOURCE_DATA_DIR) / "pictures";
    ASSERT_EQ(RunTool((data / "src").string() + " " + out.path.string()), 0);
    int nFiles = 0;
    for (const auto& e : fs::directory_iterator(data)) {
        if (e.path().extension() != ".QUI") continue;
        nFiles++;
        // Works on a copy, since replace_extension changes the path it is called on.
        const fs::path names = fs::path(e.path()).replace_extension(".names");
        EXPECT_EQ(ReadBytes(out.path / names.filename()), ReadBytes(names)) << names.filename();
    }
    EXPECT_GT(nFiles, 0);
}

// Every figure of every bundled file has a name in the names file beside it.
TEST(BundledNames, EveryFigureHasOneBesideItsFile) {
    fs::path data = fs::path(QUILTORA_SOURCE_DATA_DIR) / "pictures";
    int nFiles = 0;
    for (const auto& e : fs::directory_iterator(data)) {
        if (e.path().extension() != ".QUI") continue;
        nFiles++;
        SCOPED_TRACE(e.path().filename().string());
        const fs::path names = fs::path(e.path()).replace_extension(".names");
        std::map<uint64_t, std::string> byKey;
        // Starts at -1 so that the check for 0 also shows that the parser set it.
        int nBad = -1;
        ASSERT_TRUE(ParseFigureNames(ReadBytes(names), &byKey, &nBad)) << names;
        EXPECT_EQ(nBad, 0);
        // LoadPics reads the file named here into the global ptPics, so the name must be set
        // first, and each round replaces the figures of the round before.
        ASSERT_TRUE(SetPictureFileName(e.path().c_str()));
        const int nCount = LoadPics();
        ASSERT_GT(nCount, 0);
        // Must come before the loop below, whose byKey[] inserts an empty name for a key it lacks
        // and so would change the size.
        EXPECT_EQ(byKey.size(), size_t(nCount)) << "a name for each figure, and no other";
        for (int n = 0; n < nCount; n++) EXPECT_FALSE(byKey[ProgressKey(ptPics[n])].empty()) << "figure " << n + 1;
    }
    EXPECT_GT(nFiles, 0);
}

// Both drawings cover eight cells, a letter counting as half: the step 2 + 4 + 2, the sail 1 + 3 +
// 1 + 3.
const char* const kStep = "figure Step\ngrid\n|##..\n|####\n|..##\nend\n";
const char* const kSail = "figure Sail\ngrid\n|.JL.\n|J##L\n|..#.\n|7##F\nend\n";

// Two one-figure sources, and whether the tool must refuse them as a pair.
struct Library {
    const char* name;
    const char* first;   // one.txt
    const char* second;  // two.txt
    bool bRefused;
};

class MakePicturesLibrary : public ::testing::TestWithParam<Library> {};

TEST_P(MakePicturesLibrary, IsWrittenOnlyWhenNoTwoFiguresLookAlike) {
    TempDir src, out;
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // tool runs.
    std::ofstream(src.path / "one.txt") << GetParam().first;
    std::ofstream(src.path / "two.txt") << GetParam().second;
    int r = RunTool(src.path.string() + " " + out.path.string());
    if (GetParam().bRefused) {
        // Exactly 1, which tells a refusal from a tool that could not be started (127) or was
        // killed.
        EXPECT_EQ(r, 1);
        // Neither file may appear, although the first figure is acceptable by itself: a refusal
        // covers the whole library.
        EXPECT_FALSE(fs::exists(out.path / "ONE.QUI"));
        EXPECT_FALSE(fs::exists(out.path / "TWO.QUI"));
        EXPECT_FALSE(fs::exists(out.path / "ONE.names"));
    } else {
        EXPECT_EQ(r, 0);
        // A header and one record, so exactly one figure in each file.
        EXPECT_EQ(fs::file_size(out.path / "ONE.QUI"), PICFILE_HEADER_LEN + PICRECORD_LEN);
        EXPECT_EQ(fs::file_size(out.path / "TWO.QUI"), PICFILE_HEADER_LEN + PICRECORD_LEN);
        std::map<uint64_t, std::string> names;
        int nBad = 0;
        ASSERT_TRUE(ParseFigureNames(ReadBytes(out.path / "ONE.names"), &names, &nBad));
        ASSERT_EQ(names.size(), 1u);
        // Cuts the name out of the first line: "figure " is 7 characters, and in "figure Step" the
        // newline stands at 11, leaving 11 - 7 = 4 characters, "Step".
        EXPECT_EQ(names.begin()->second, std::string(GetParam().first).substr(7, std::string(GetParam().first).find('\n') - 7));
    }
}

// Mirroring or turning does not make a new figure. The last case is refused although its shapes
// differ, because it names a partner, Stop, that no figure bears.
INSTANTIATE_TEST_SUITE_P(
    Libraries, MakePicturesLibrary,
    ::testing::Values(
        Library{"Distinct", kStep, kSail, false},
        Library{"SameFigureTwice", kStep, kStep, true},
        // The step drawn mirrored, in another file.
        Library{"MirroredCopy", kStep, "figure Step mirrored\ngrid\n|..##\n|####\n|##..\nend\n", true},
        // The sail upside down.
        Library{"TurnedCopy", kSail, "figure Sail turned\ngrid\n|J##L\n|..#.\n|7##F\n|.7F.\nend\n", true},
        // The step with half a cell moved from its foot to its top: the same figure, unless
        // the two are declared a paradox pair.
        Library{"UndeclaredParadox", kStep, "figure Step with a notch\ngrid\n|##L.\n|####\n|..#F\nend\n", true},
        Library{"DeclaredParadox", kStep, "figure Step with a notch\nparadox Step\ngrid\n|##L.\n|####\n|..#F\nend\n", false},
        Library{"ParadoxWithNoFigure", kStep, "figure Sail\nparadox Stop\ngrid\n|.JL.\n|J##L\n|..#.\n|7##F\nend\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Both output streams together, for tests that read what the tool says; the exit status is not
// kept. A failed popen gives an empty string.
std::string ToolOutput(const std::string& args) {
    std::string cmd = std::string(QUILTORA_MAKE_PICTURES) + " " + args + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// A figure drawn as its outline is filled by the solver, written like any other, and graded
// in the table of grades by file.
TEST(MakePictures, BuildsAnOutlineFigureAndListsItsGrade) {
    TempDir src, out;
    fs::copy_file(fs::path(QUILTORA_TEST_SOURCE_DIR) / "fixtures" / "outline_rocket.txt", src.path / "rocket.txt");
    std::ofstream(src.path / "step.txt") << kStep;
    ASSERT_EQ(RunTool(src.path.string() + " " + out.path.string()), 0);
    EXPECT_EQ(fs::file_size(out.path / "ROCKET.QUI"), PICFILE_HEADER_LEN + PICRECORD_LEN);
    const std::string table = ToolOutput("--grades " + src.path.string());
    std::istringstream in(table);
    // nSum stays -1 if the table has no library line, which fails the last check.
    int nFigureLines = 0, nSum = -1;
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string file;
        int score = -1, grade = -1;
        // The reads fail on headings and other lines that lack two whole numbers after the first
        // word.
        if (ls >> file >> score >> grade && (file == "rocket.txt" || file == "step.txt")) {
            // The search minds case, so the file name step.txt alone does not count as the
            // figure's name Step.
            if (line.find("Rocket") != std::string::npos || line.find("Step") != std::string::npos) {
                nFigureLines++;
                EXPECT_GE(grade, 1) << line;
                EXPECT_LE(grade, 5) << line;
            }
        }
        if (line.rfind("library", 0) == 0) {
            // Skips the 7 letters of "library"; five counts follow, one for each grade, then their
            // total, here 2 for the two figures.
            std::istringstream ts(line.substr(7));
            int g[5], all = 0;
            ts >> g[0] >> g[1] >> g[2] >> g[3] >> g[4] >> all;
            nSum = g[0] + g[1] + g[2] + g[3] + g[4];
            EXPECT_EQ(all, 2) << line;
        }
    }
    EXPECT_EQ(nFigureLines, 2) << table;
    EXPECT_EQ(nSum, 2) << table;
}

// An outline of the wrong size is refused with its reason, and nothing is written.
TEST(MakePictures, RefusesAnOutlineOfTheWrongArea) {
    TempDir src, out;
    // A square of 200 by 200, hence the 40000 in the message expected below.
    std::ofstream(src.path / "big.txt") << "figure Big\noutline\n0 0\n200 0\n200 200\n0 200\nend\n";
    const std::string said = ToolOutput(src.path.string() + " " + out.path.string());
    EXPECT_NE(said.find("the outline's area is 40000 square pixels"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(out.path / "BIG.QUI"));
}

}  // namespace
