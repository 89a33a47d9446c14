// The progress and resume files shared by copies of the game that run at the same time,
// and a game whose state and data folders cannot be looked at: it plays on and closes.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "pictures/progress_store.h"
#include "platform/file_access.h"
#include "tests/play_scenarios.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_folder.h"

namespace fs = std::filesystem;
using child_test::Companion;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

uint64_t KeyOf(int n) { return 0x51ed270b27b1c3a5ull * uint64_t(n + 1); }

class ProgressSharing : public ::testing::Test {
protected:
    void SetUp() override {
        dir = folder_test::FreshTestFolder("quiltora_sharing_");
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
        ProgressReset();
    }
    void TearDown() override {
        ProgressReset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path StateFolder() const { return dir / "state" / "quiltoras"; }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (auto it = fs::directory_iterator(StateFolder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            names.push_back(it->path().filename().string());
        return names;
    }
    fs::path dir;
};

// Two copies that read the file before either wrote: each writes what the other added too.
TEST_F(ProgressSharing, TwoCopiesGivingHintsAtOnceKeepEveryOne) {
    const int kHints = 40;
    Companion copies[2];
    for (int n = 0; n < 2; n++) {
        ASSERT_TRUE(copies[n].Start([n](Companion& self) {
            ProgressReset();
            ProgressOf(KeyOf(0));  // the file as it was at this copy's start
            self.TellParent();
            self.AwaitParent();
            for (int i = 0; i < kHints; i++) {
                ProgressRecordHint(KeyOf(0));
                if (i == kHints / 2) ProgressRecordSolve(KeyOf(1 + n), false, 0);  // a figure of its own
            }
            ProgressFlush();
            return 0;
        }));
    }
    for (Companion& c : copies) c.AwaitChild();
    for (Companion& c : copies) c.TellChild();
    for (Companion& c : copies) EXPECT_EQ(c.Wait(), 0);
    ProgressReset();
    EXPECT_EQ(ProgressOf(KeyOf(0)).nHints, 2 * kHints) << ReadText(StateFolder() / "progress");
    EXPECT_TRUE(ProgressIsSolved(KeyOf(1)));
    EXPECT_TRUE(ProgressIsSolved(KeyOf(2)));
    EXPECT_EQ(Entries(), std::vector<std::string>{"progress"}) << "no temporary or lock file left";
}

// A copy sees the figures another one solved once it has written its own.
TEST_F(ProgressSharing, AWriteTakesInWhatAnotherCopyWrote) {
    ProgressOf(KeyOf(0));  // read while the file is not there yet
    Companion other;
    ASSERT_TRUE(other.Start([](Companion&) {
        ProgressReset();
        ProgressRecordSolve(KeyOf(1), false, 0);
        return 0;
    }));
    ASSERT_EQ(other.Wait(), 0);
    ProgressRecordSolve(KeyOf(2), false, 0);
    EXPECT_TRUE(ProgressIsSolved(KeyOf(1)));
    ProgressReset();
    EXPECT_TRUE(ProgressIsSolved(KeyOf(1)));
    EXPECT_TRUE(ProgressIsSolved(KeyOf(2)));
}

// The last resume point written wins, and none is ever half written.
TEST_F(ProgressSharing, TwoCopiesWritingResumePointsLeaveOneWhole) {
    const int kPoints = 60;
    Companion copies[2];
    for (int n = 0; n < 2; n++) {
        ASSERT_TRUE(copies[n].Start([n](Companion& self) {
            ProgressReset();
            self.TellParent();
            self.AwaitParent();
            for (int i = 0; i < kPoints; i++) {
                ResumePoint p;
                p.bNothing = false;
                p.file = "/pictures/copy" + std::to_string(n) + ".qui";
                p.nIndex = i % MAXPICS;
                p.key = KeyOf(i);
                ProgressSaveResume(p);
            }
            ProgressFlush();
            return 0;
        }));
    }
    for (Companion& c : copies) c.AwaitChild();
    for (Companion& c : copies) c.TellChild();
    for (Companion& c : copies) EXPECT_EQ(c.Wait(), 0);
    ProgressReset();
    ResumePoint back;
    ASSERT_TRUE(ProgressLoadResume(&back)) << ReadText(StateFolder() / "resume");
    EXPECT_TRUE(back.file == "/pictures/copy0.qui" || back.file == "/pictures/copy1.qui") << back.file;
    EXPECT_EQ(back.nIndex, (kPoints - 1) % MAXPICS);
    EXPECT_EQ(back.key, KeyOf(kPoints - 1));
    EXPECT_EQ(Entries(), std::vector<std::string>{"resume"});
}

// Another copy that holds the lock past the wait: this one does not stop for it, and
// writes its progress once the lock is free again.
TEST_F(ProgressSharing, ALockHeldByAnotherCopyDelaysTheWriteOnly) {
    ProgressRecordSolve(KeyOf(0), false, 0);
    const std::string lock = (StateFolder() / "progress.lock").string();
    Companion other;
    ASSERT_TRUE(other.Start([&](Companion& self) {
        HFILE hf = platform::TakeLock(lock.c_str(), 0);
        if (hf == HFILE_ERROR) return 1;
        self.TellParent();
        self.AwaitParent();  // holds the lock until told
        platform::ReleaseLock(hf, lock.c_str());
        return 0;
    }));
    other.AwaitChild();
    testing::internal::CaptureStderr();
    ProgressRecordHint(KeyOf(0));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("another copy"), std::string::npos) << err;
    EXPECT_EQ(ReadText(StateFolder() / "progress").find("hints 1"), std::string::npos) << "not written past the lock";
    EXPECT_EQ(ProgressOf(KeyOf(0)).nHints, 1) << "kept in memory";
    other.TellChild();
    EXPECT_EQ(other.Wait(), 0);
    ProgressRecordHint(KeyOf(0));
    ProgressReset();
    EXPECT_EQ(ProgressOf(KeyOf(0)).nHints, 2);
    EXPECT_FALSE(fs::exists(lock));
}

// ---- A game whose folders cannot be looked at ---------------------------------------------

// Takes from this process what lets root past permission bits, so that a folder without
// them is shut to it as to anyone. False when that cannot be done.
bool WithoutPermissionOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) data[cap / 32].effective &= ~(1u << (cap % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

struct BadFolder {
    const char* name;
    // Makes the folder in `dir` and returns the path to hand the game.
    std::string (*make)(const fs::path& dir);
};

const BadFolder kBadFolders[] = {
    {"a loop of links",
     [](const fs::path& dir) {
         fs::create_symlink("loop", dir / "loop");
         return (dir / "loop").string();
     }},
    {"no permission",
     [](const fs::path& dir) {
         fs::create_directories(dir / "shut" / "inside");
         fs::permissions(dir / "shut", fs::perms::none);
         return (dir / "shut" / "inside").string();
     }},
    {"a name too long", [](const fs::path& dir) { return (dir / std::string(300, 'n')).string(); }},
};

void PrintTo(const BadFolder& f, std::ostream* os) { *os << f.name; }

class UnreachableFolders : public ::testing::TestWithParam<BadFolder> {};

constexpr int kNoPermissionCheck = 77;

// Plays a little with $XDG_STATE_HOME and $XDG_DATA_HOME at `bad` (in a child process):
// 0 when the game went through it all and closed normally.
int PlayWithFoldersAt(const std::string& bad) {
    if (!WithoutPermissionOverride()) return kNoPermissionCheck;
    struct stat st;
    if (::stat(bad.c_str(), &st) == 0) return kNoPermissionCheck;  // it can be looked at after all
    play_test::HeadlessGame game;
    quiltora_test::ScopedEnv state("XDG_STATE_HOME", bad), data("XDG_DATA_HOME", bad);
    POINT fig[7][6];
    play_test::GridFigure(0, fig);
    const std::string path = game.WriteFile("pics.qui", "QUIPICS" + play_test::PictureRecord(fig));
    auto& s = game.Script();
    bool bReachedTheEnd = false;
    game.DismissAbout();
    s.ChooseFile(path);  // the Open dialog lists the player's picture folder
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
    s.MenuCommand(IDM_HINT);  // a hint: a progress write
    s.MenuCommand(IDM_NEXTPICTURE);
    s.Do([&] { bReachedTheEnd = ProgressOf(ProgressKey(fig)).nHints == 1; });
    s.MenuCommand(IDM_EXIT);
    const int rc = game.Run();
    if (rc != 0) return 10 + rc % 100;
    if (!bReachedTheEnd) return 2;
    return game.Record().ScriptErrors().empty() ? 0 : 3;
}

TEST_P(UnreachableFolders, TheGamePlaysOnAndClosesNormally) {
    const fs::path dir = folder_test::FreshTestFolder("quiltora_unreachable_");
    const std::string bad = GetParam().make(dir);
    int code = child_test::RunInChild([&]() -> int {
        try {
            return PlayWithFoldersAt(bad);
        } catch (...) {
            return 4;  // what the game would not have survived
        }
    });
    std::error_code ec;
    fs::permissions(dir / "shut", fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
    if (code == kNoPermissionCheck) GTEST_SKIP() << "the folder stays open to this process";
    EXPECT_EQ(code, 0) << "4: ended by an exception; 10 + n: the game ended with n; 2: the hint was not kept; 3: the script "
                          "did not run";
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreachableFolders, ::testing::ValuesIn(kBadFolders), quiltora_test::ByName());

}  // namespace
