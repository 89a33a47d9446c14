// The player's own picture folder: where the XDG rules put it, made on demand, and the
// folders the file dialogs offer beside their list.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/player_folders.h"
#include "tests/support/scoped_env.h"

namespace {

using quiltora_test::ScopedEnv;

// Each test gets a fresh empty folder of its own, and the paths it checks are built below root, so
// tests neither see each other's files nor write to the player's real picture folder.
class PlayerFolders : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, and
        // root can take the name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "quiltora-folders-XXXXXX").string();
        if (!mkdtemp(pattern.data())) FAIL() << "cannot make a temporary folder";
        root = pattern;
    }
    void TearDown() override {
        // With an error_code, a failed removal is not thrown as an exception out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
};

struct DataHomeCase {
    const char* name;
    const char* dataHome;  // XDG_DATA_HOME below the test folder; "" empty, nullptr unset
    bool relative;         // given as a relative path, which the rules ignore
    const char* expected;  // below the test folder
};

class PlayerPicturesFolderTest : public PlayerFolders, public testing::WithParamInterface<DataHomeCase> {};

TEST_P(PlayerPicturesFolderTest, FollowsTheDataHomeAndIsMade) {
    const DataHomeCase& c = GetParam();
    // "Set" gives root + "/data", while "Relative" gives the bare "data". "Empty" is marked
    // relative so that its value stays "" instead of becoming root + "/", which would be an
    // absolute path.
    std::string value = c.dataHome == nullptr ? "" : c.relative ? std::string(c.dataHome) : root + "/" + c.dataHome;
    ScopedEnv home("HOME", root + "/home");
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome == nullptr ? nullptr : value.c_str());
    std::string folder = platform::PlayerPicturesFolder();
    EXPECT_EQ(folder, root + "/" + c.expected);
    // Root starts out empty, so for the fallback cases the whole chain from home down to pictures
    // has to be created by the call.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The name field becomes the end of the test's name, so it must be unique and free of spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPicturesFolderTest,
    testing::Values(DataHomeCase{"Set", "data", false, "data/quiltoras/pictures"},
                    DataHomeCase{"Unset", nullptr, false, "home/.local/share/quiltoras/pictures"},
                    DataHomeCase{"Empty", "", true, "home/.local/share/quiltoras/pictures"},
                    DataHomeCase{"Relative", "data", true, "home/.local/share/quiltoras/pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFolders, AnExistingFolderIsKeptWithItsFiles) {
    std::filesystem::create_directories(root + "/data/quiltoras/pictures");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // folder is asked for.
    std::ofstream(root + "/data/quiltoras/pictures/MINE.QUI") << "QUIPICS";
    ScopedEnv dataHome("XDG_DATA_HOME", root + "/data");
    EXPECT_EQ(platform::PlayerPicturesFolder(), root + "/data/quiltoras/pictures");
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "/data/quiltoras/pictures/MINE.QUI"));
}

TEST_F(PlayerFolders, AFolderThatCannotBeMadeIsNone) {
    // A regular file stands where the data home should be, so no folder can be created below it.
    std::ofstream(root + "/file") << "in the way";
    ScopedEnv dataHome("XDG_DATA_HOME", root + "/file");
    // HOME is not changed yet: the empty result means a blocked data home does not fall back to
    // the home folder.
    EXPECT_EQ(platform::PlayerPicturesFolder(), "");
    ScopedEnv noDataHome("XDG_DATA_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_EQ(platform::PlayerPicturesFolder(), "");
}

TEST_F(PlayerFolders, PlacesAreTheBundledPicturesThenTheOwnOnesThatExist) {
    std::filesystem::create_directories(root + "/bundled/pictures");
    ScopedEnv data("QUILTORA_DATA_DIR", root + "/bundled");
    ScopedEnv dataHome("XDG_DATA_HOME", root + "/data");
    EXPECT_EQ(platform::BundledPicturesFolder(), root + "/bundled/pictures");
    // Nothing above creates root + "/data", so the second entry depends on the own folder being
    // made on demand.
    EXPECT_EQ(platform::PictureFolderPlaces(),
              (std::vector<std::string>{root + "/bundled/pictures", root + "/data/quiltoras/pictures"}));
    std::ofstream(root + "/file") << "in the way";
    ScopedEnv blocked("XDG_DATA_HOME", root + "/file");
    // An own folder that cannot be made is left out of the list, not added as an empty string.
    EXPECT_EQ(platform::PictureFolderPlaces(), std::vector<std::string>{root + "/bundled/pictures"});
}

}  // namespace
