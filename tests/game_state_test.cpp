// The game state at start-up and the five sound cues.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/backend.h"
#include "platform/sound.h"
#include "tests/support/headless_game.h"

namespace {

namespace fs = std::filesystem;

// The reset has to come first: the table below copies each global as it is built, so values left
// by an earlier test in the same process would otherwise be compared.
TEST(GameState, InitialValues) {
    quiltora_test::StartAsAFreshProcess();  // what the process had before the game first ran
    struct Var {
        const char* name;
        int16_t value;
        int16_t want;
    } vars[] = {
        {"nLevel", nLevel, 3},         {"nMakeMode", nMakeMode, 0},
        {"nPicOnBoard", nPicOnBoard, 0}, {"nSelectColor", nSelectColor, 0},
        {"nBlackSwitch", nBlackSwitch, 0}, {"nSnap", nSnap, 1},
        {"nSoundFlag", nSoundFlag, 0}, {"nAnyShapeOnBoard", nAnyShapeOnBoard, 0},
        {"nDidPaint", nDidPaint, 0},   {"nDragOn", nDragOn, 0},
        {"nDirFlag", nDirFlag, 0},     {"nWhich", nWhich, 7},
        {"nShape", nShape, 7},         {"nDelFlag", nDelFlag, 0},
        {"nEnableDelButton", nEnableDelButton, 0}, {"nSaveFlag", nSaveFlag, 0},
        {"nPicCnt", nPicCnt, 0},       {"nSelectIndex", nSelectIndex, 0},
    };
    // The name goes with each failure, since a bare pair of numbers would not tell which variable
    // is off.
    for (const Var& v : vars) EXPECT_EQ(v.value, v.want) << v.name;
    EXPECT_EQ(ptMouseStart.x, 0);
    EXPECT_EQ(ptMouseStart.y, 0);
    EXPECT_EQ(hMenu, 0);
    EXPECT_EQ(szFile[0], '\0');
    for (int n = 0; n < MAXPICS; n++) EXPECT_EQ(nDeleteFlag[n], 0);
}

// One sound cue and what it should request. The shape matters to SelectSnd, which picks its file
// by nShape.
struct Cue {
    const char* name;
    void (*play)(void);
    int16_t shape;  // nShape while it plays
    const char* file;  // nullptr: nothing plays
};

class CueTest : public ::testing::TestWithParam<Cue> {
protected:
    // The sound flag and the request log are globals that outlive a test, so each case starts with
    // sound off and an empty log.
    void SetUp() override {
        nSoundFlag = 0;
        platform::ClearSoundRequests();
    }
};

// Plays the same cue twice, first with the flag at 0, then at 1. The first pass must leave the log
// empty, so the single request found afterwards can only come from the second.
TEST_P(CueTest, PlaysOnlyWithSoundOn) {
    const Cue& c = GetParam();
    nShape = c.shape;
    nSoundFlag = 0;
    c.play();
    EXPECT_TRUE(platform::SoundRequests().empty());

    nSoundFlag = 1;
    c.play();
    if (c.file == nullptr) {
        EXPECT_TRUE(platform::SoundRequests().empty());
    } else {
        // An ASSERT, because the next lines index element 0 and must not run on an empty log.
        ASSERT_EQ(platform::SoundRequests().size(), 1u);
        EXPECT_EQ(platform::SoundRequests()[0].name, c.file);
        EXPECT_EQ(platform::SoundRequests()[0].flags, 0);
    }
}

// The flag is tested against zero, not for being 1 or positive: 2 and -1 both let the cue through.
TEST_P(CueTest, OnlyZeroSilencesTheCues) {
    const Cue& c = GetParam();
    nShape = c.shape;
    for (int16_t flag : {2, -1}) {
        // Cleared for each flag value, or the second round would count two requests.
        platform::ClearSoundRequests();
        nSoundFlag = flag;
        c.play();
        if (c.file == nullptr) {
            EXPECT_TRUE(platform::SoundRequests().empty()) << flag;
        } else {
            ASSERT_EQ(platform::SoundRequests().size(), 1u) << flag;
            EXPECT_EQ(platform::SoundRequests()[0].name, c.file);
        }
    }
}

// For the select cues the file number is the shape plus one: shape 0 asks for snd1.wav, shape 6
// for snd7.wav. Shapes 7, -1 and 8 lie just outside that range and must request nothing.
INSTANTIATE_TEST_SUITE_P(
    Cues, CueTest,
    ::testing::Values(Cue{"Snap", Snapsnd, 7, "sndsnap.wav"}, Cue{"CCW", RotateSndCCW, 7, "sndccw.wav"},
                      Cue{"CW", RotateSndCW, 7, "sndcw.wav"}, Cue{"Replace", ReplaceSnd, 7, "sndrpl.wav"},
                      Cue{"Select0", SelectSnd, 0, "snd1.wav"}, Cue{"Select1", SelectSnd, 1, "snd2.wav"},
                      Cue{"Select2", SelectSnd, 2, "snd3.wav"}, Cue{"Select3", SelectSnd, 3, "snd4.wav"},
                      Cue{"Select4", SelectSnd, 4, "snd5.wav"}, Cue{"Select5", SelectSnd, 5, "snd6.wav"},
                      Cue{"Select6", SelectSnd, 6, "snd7.wav"}, Cue{"SelectNone", SelectSnd, 7, nullptr},
                      Cue{"SelectNegative", SelectSnd, -1, nullptr}, Cue{"SelectEight", SelectSnd, 8, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- sndPlaySound and its back end ------------------------------------------------------

class RecordingBackend : public platform::Backend {
public:
    std::vector<std::string> played;
    void WindowShown(HWND, int) override {}
    void WindowDestroyed(HWND) override {}
    void DialogOpened(HWND) override {}
    void DialogClosed(HWND) override {}
    void SurfaceChanged(HWND, const RECT&) override {}
    void CaptionChanged(HWND, const std::string&) override {}
    void MenuChanged(HMENU) override {}
    void ControlChanged(HWND) override {}
    bool WaitForInput() override { return false; }
    int MessageBox(HWND, const std::string&, const std::string&, UINT) override { return IDOK; }
    bool FileDialog(HWND, const platform::FileDialogRequest&, std::string*) override { return false; }
    void SetCursor(platform::CursorShape) override {}
    void CaptureChanged(HWND) override {}
    void Help(HWND, const std::string&, UINT, const std::string&) override {}
    // Keeps the path instead of playing it, so a test can see what the lookup settled on.
    void PlaySound(const std::string& path) override { played.push_back(path); }
};

class SoundLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("quiltora_sound_" + std::to_string(::getpid()));
        fs::create_directories(root / "cwd");
        fs::create_directories(root / "data" / "sounds");
        // sndcw.wav exists in both places and sndccw.wav only in the data folder, so the result
        // shows which place was searched first.
        Touch(root / "cwd" / "sndcw.wav");
        Touch(root / "data" / "sounds" / "sndcw.wav");
        Touch(root / "data" / "sounds" / "sndccw.wav");
        // Taken before the change of folder, as TearDown needs it to go back.
        oldCwd = fs::current_path();
        fs::current_path(root / "cwd");
        setenv("QUILTORA_DATA_DIR", (root / "data").c_str(), 1);
        platform::SetBackend(&backend);
        platform::ClearSoundRequests();
    }
    void TearDown() override {
        // Detached here because the backend is a member of the fixture and dies with it; a pointer
        // left registered would dangle.
        platform::SetBackend(nullptr);
        // Leaves the test's folder before it is deleted, so later tests do not run in a folder
        // that is gone.
        fs::current_path(oldCwd);
        unsetenv("QUILTORA_DATA_DIR");
        fs::remove_all(root);
    }
    static void Touch(const fs::path& p) { std::ofstream(p) << "RIFF"; }

    fs::path root, oldCwd;
    RecordingBackend backend;
};

TEST_F(SoundLookup, CurrentFolderFirstThenDataFolderElseDefault) {
    struct Case {
        const char* name;
        // The path the back end receives: the bare name for a hit in the current folder, the full
        // path for one in the data folder, empty when neither has the file.
        std::string want;
    } cases[] = {
        {"sndcw.wav", "sndcw.wav"},  // in the current folder
        {"sndccw.wav", (root / "data" / "sounds" / "sndccw.wav").string()},
        {"nosuch.wav", ""},  // the default sound
    };
    for (const Case& c : cases) {
        backend.played.clear();
        platform::ClearSoundRequests();
        sndPlaySound(c.name, 0);
        ASSERT_EQ(backend.played.size(), 1u) << c.name;
        EXPECT_EQ(backend.played[0], c.want) << c.name;
        ASSERT_EQ(platform::SoundRequests().size(), 1u);
        // The log holds the name as asked for, even where the back end was given a full path or an
        // empty one.
        EXPECT_EQ(platform::SoundRequests()[0].name, c.name);
    }
}

// Goes the whole way from a game cue to the back end: the cue asks for sndccw.wav, which the
// current folder lacks, so the data folder's path arrives.
TEST_F(SoundLookup, CueReachesTheBackEnd) {
    nSoundFlag = 1;
    RotateSndCCW();
    // Switched off before the checks, since a failing ASSERT leaves the test at once and would
    // leave sound on for later tests.
    nSoundFlag = 0;
    ASSERT_EQ(backend.played.size(), 1u);
    EXPECT_EQ(backend.played[0], (root / "data" / "sounds" / "sndccw.wav").string());
}

TEST(Sound, ClearEmptiesTheLog) {
    platform::ClearSoundRequests();
    sndPlaySound("x.wav", SND_ASYNC);
    ASSERT_EQ(platform::SoundRequests().size(), 1u);
    EXPECT_EQ(platform::SoundRequests()[0].flags, SND_ASYNC);
    platform::ClearSoundRequests();
    EXPECT_TRUE(platform::SoundRequests().empty());
}

// A null name still counts as one request, and is logged as an empty string.
TEST(Sound, NullNameIsRecordedEmpty) {
    platform::ClearSoundRequests();
    sndPlaySound(nullptr, 0);
    ASSERT_EQ(platform::SoundRequests().size(), 1u);
    EXPECT_EQ(platform::SoundRequests()[0].name, "");
}

}  // namespace
