// The picture generator as a program: it rebuilds the bundled files byte for byte and
// refuses a library in which two figures are the same figure, declared paradox pairs aside.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "QUILTORA.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/make_pictures_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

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
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().extension() == ".QUI") {
            nFiles++;
            EXPECT_EQ(ReadBytes(out.path / e.path().filename()), ReadBytes(e.path())) << e.path().filename();
        }
    EXPECT_GT(nFiles, 0);
}

const char* const kStep = "figure Step\ngrid\n|##..\n|####\n|..##\nend\n";
const char* const kSail = "figure Sail\ngrid\n|.JL.\n|J##L\n|..#.\n|7##F\nend\n";

struct Library {
    const char* name;
    const char* first;   // one.txt
    const char* second;  // two.txt
    bool bRefused;
};

class MakePicturesLibrary : public ::testing::TestWithParam<Library> {};

TEST_P(MakePicturesLibrary, IsWrittenOnlyWhenNoTwoFiguresLookAlike) {
    TempDir src, out;
    std::ofstream(src.path / "one.txt") << GetParam().first;
    std::ofstream(src.path / "two.txt") << GetParam().second;
    int r = RunTool(src.path.string() + " " + out.path.string());
    if (GetParam().bRefused) {
        EXPECT_EQ(r, 1);
        EXPECT_FALSE(fs::exists(out.path / "ONE.QUI"));
        EXPECT_FALSE(fs::exists(out.path / "TWO.QUI"));
    } else {
        EXPECT_EQ(r, 0);
        EXPECT_EQ(fs::file_size(out.path / "ONE.QUI"), PICFILE_HEADER_LEN + PICRECORD_LEN);
        EXPECT_EQ(fs::file_size(out.path / "TWO.QUI"), PICFILE_HEADER_LEN + PICRECORD_LEN);
    }
}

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

}  // namespace
