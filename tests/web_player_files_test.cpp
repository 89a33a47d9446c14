// The web back end's look at the player's folder: what it reports after each kind of
// change, so that the storage is written out after every change and every picture file
// the game wrote is offered back, and nothing the player brought in is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/web/player_files.h"

namespace {

namespace fs = std::filesystem;
using platform::web::FolderChanges;
using platform::web::PlayerFiles;

// Each test gets its own fresh folder, already holding one picture file and one progress file in a
// hidden subfolder. The members are public because the functions in the Change table work on the
// fixture from outside.
class PlayerFolder : public ::testing::Test {
public:
    void SetUp() override {
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable string, and root can be
        // taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "quiltora-player-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Write("ANIMALS.QUI", "seven pieces");
        Write(".local/share/quiltoras/progress", "1");
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& name, const std::string& bytes) {
        fs::path p = root / name;
        fs::create_directories(p.parent_path());
        // The stream replaces old contents, and as a temporary it closes at the end of this
        // statement, so the bytes are in the file before a following Look.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // The same bytes count again, written a second later (as a rewrite of equal length is).
    void Touch(const std::string& name) {
        fs::path p = root / name;
        fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(1));
    }

    fs::path root;
};

// The files from SetUp are there before PlayerFiles is built, so they count as already seen.
TEST_F(PlayerFolder, NothingIsReportedUntilSomethingChanges) {
    PlayerFiles files(root.string());
    FolderChanges c = files.Look();
    EXPECT_FALSE(c.any);
    EXPECT_TRUE(c.pictures.empty());
}

struct Change {
    const char* name;
    void (*apply)(PlayerFolder&);
    bool picture;  // reported as a picture file to offer back
    // The one file to write into the storage, and the one to remove from it ("" none):
    // a file left alone is never written, so another tab's copy of it stays.
    const char* written;
    const char* removed;
};

std::string Names(const std::vector<std::string>& paths) {
    std::string names;
    for (const std::string& p : paths) names += (names.empty() ? "" : " ") + fs::path(p).filename().string();
    return names;
}

class EveryChange : public PlayerFolder, public ::testing::WithParamInterface<Change> {};

TEST_P(EveryChange, IsReportedOnceAndPictureFilesByName) {
    PlayerFiles files(root.string());
    GetParam().apply(*this);
    FolderChanges c = files.Look();
    EXPECT_TRUE(c.any);
    if (GetParam().picture) {
        ASSERT_EQ(c.pictures.size(), 1u);
        EXPECT_EQ(fs::path(c.pictures[0]).filename(), "ANIMALS.QUI");
    } else {
        EXPECT_TRUE(c.pictures.empty());
    }
    EXPECT_EQ(Names(c.written), GetParam().written);
    EXPECT_EQ(Names(c.removed), GetParam().removed);
    FolderChanges again = files.Look();
    EXPECT_FALSE(again.any);
    EXPECT_TRUE(again.pictures.empty());
    EXPECT_TRUE(again.written.empty());
    EXPECT_TRUE(again.removed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Folder, EveryChange,
    ::testing::Values(
        Change{"PictureAppended", [](PlayerFolder& f) { f.Write("ANIMALS.QUI", "seven pieces and more"); }, true,
               "ANIMALS.QUI", ""},
        Change{"PictureRewrittenAtTheSameLength", [](PlayerFolder& f) { f.Touch("ANIMALS.QUI"); }, true, "ANIMALS.QUI",
               ""},
        Change{"PictureRemovedAndAnotherMadeByThatName",
               [](PlayerFolder& f) {
                   fs::remove(f.root / "ANIMALS.QUI");
                   f.Write("ANIMALS.QUI", "other bytes!");
                   f.Touch("ANIMALS.QUI");
               },
               true, "ANIMALS.QUI", ""},
        Change{"ProgressWrittenInASubfolder",
               [](PlayerFolder& f) { f.Write(".local/share/quiltoras/progress", "12"); }, false,
               "progress", ""},
        Change{"PictureRemoved", [](PlayerFolder& f) { fs::remove(f.root / "ANIMALS.QUI"); }, false, "",
               "ANIMALS.QUI"},
        Change{"OtherFileAdded", [](PlayerFolder& f) { f.Write("notes.txt", "x"); }, false, "notes.txt", ""}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(PlayerFolder, ANewPictureFileInEitherLetterCaseIsReported) {
    PlayerFiles files(root.string());
    Write("mine.qui", "x");
    Write("OTHER.QUI", "y");
    FolderChanges c = files.Look();
    EXPECT_TRUE(c.any);
    // Only the count is checked, so the test doesn't depend on the order of the names.
    ASSERT_EQ(c.pictures.size(), 2u);
}

TEST_F(PlayerFolder, AcceptTakesAFileThePlayerBroughtInAsSeen) {
    PlayerFiles files(root.string());
    Write("BROUGHT.QUI", "from the computer");
    files.Accept();
    FolderChanges c = files.Look();
    EXPECT_FALSE(c.any);
    EXPECT_TRUE(c.pictures.empty());
}

// Uses no fixture, since the folder must not exist.
TEST(PlayerFolderMissing, AFolderThatIsNotThereReportsNothing) {
    PlayerFiles files("/nonexistent/quiltora-player");
    FolderChanges c = files.Look();
    EXPECT_FALSE(c.any);
}

}  // namespace
