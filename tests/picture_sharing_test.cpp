// The picture library when more than one program works on one picture file (a second
// copy of the game in a second process), when the file has more than one name (symbolic
// and hard links), when a copy of the game died half way, and on files it may not write.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/file_access.h"
#include "tests/support/file_modes.h"
#include "tests/support/test_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/other_user.h"
#include "tests/support/scoped_env.h"
#include "tests/support/picture_files.h"

namespace {

namespace fs = std::filesystem;
using namespace picture_test;
using child_test::Companion;
using child_test::RunInChild;
using platform::FileCall;

class Sharing : public ::testing::Test {
protected:
    void SetUp() override {
        dir = folder_test::FreshTestFolder("quiltora_share_");
        // The player's folders (the kept rewrites are in the state folder) beside it.
        home = folder_test::FreshTestFolder("quiltora_share_home_");
        homeEnv.emplace("HOME", home.string());
        stateEnv.emplace("XDG_STATE_HOME", (home / "state").string());
        file = (dir / "pictures.qui").string();
        ASSERT_EQ(SetPictureFileName(file.c_str()), 1);
        platform::ResetFileCallCounts();
        nPicCnt = 0;
        for (int16_t& f : nDeleteFlag) f = 0;
        PlaceFigure();
    }
    void TearDown() override {
        platform::ResetFileCallCounts();
        fs::remove_all(dir);
        stateEnv.reset();
        homeEnv.reset();
        fs::remove_all(home);
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Read() const { return ReadFile(file); }
    void Write(const std::string& bytes) const { std::ofstream(file, std::ios::binary) << bytes; }
    std::vector<std::string> Names(const fs::path& in) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(in)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Loads the file and marks the pictures with these indices.
    void LoadAndMark(const std::vector<int>& marked) {
        nPicCnt = (int16_t)LoadPics();
        for (int n : marked) nDeleteFlag[n] = 1;
    }

    fs::path dir, home;
    std::optional<quiltora_test::ScopedEnv> homeEnv, stateEnv;
    std::string file;
};

// ---- A second copy of the game -------------------------------------------------------

long RecordEnd(int n) { return PICFILE_HEADER_LEN + (long)PICRECORD_LEN * (n + 1); }

TEST_F(Sharing, DeletionKeepsWhatAnotherCopyAppendedSinceTheLoad) {
    Write(PictureFile(5));
    LoadAndMark({1, 3});
    // The other copy saves a picture after this one loaded the file.
    ASSERT_EQ(RunInChild([] { return SavePic() == PIC_SAVE_OK ? 0 : 1; }), 0);
    ASSERT_EQ(Read(), PictureFile(5) + FigureRecord());
    EXPECT_EQ(DeletePics(), PIC_DELETE_OK);
    EXPECT_EQ(Read(), Header() + Record(0) + Record(2) + Record(4) + FigureRecord());
}

struct ChangedCase {
    const char* name;
    std::vector<int> othersMarks;  // what the other copy deleted after this one loaded
    std::vector<int> marked;       // what this copy marked
    int want;
    std::vector<int> left;         // the seeds left in the file
};

class ChangedMeanwhile : public Sharing, public ::testing::WithParamInterface<ChangedCase> {};

TEST_P(ChangedMeanwhile, MarkedPicturesAreFoundByTheirBytes) {
    const ChangedCase& c = GetParam();
    Write(PictureFile(6));
    LoadAndMark(c.marked);
    ASSERT_EQ(RunInChild([&] {
                  for (int16_t& f : nDeleteFlag) f = 0;
                  LoadAndMark(c.othersMarks);
                  return DeletePics() == PIC_DELETE_OK ? 0 : 1;
              }),
              0);
    EXPECT_EQ(DeletePics(), c.want);
    std::string want = Header();
    for (int seed : c.left) want += Record(seed);
    EXPECT_EQ(Read(), want);
    EXPECT_EQ(Names(dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedMeanwhile,
    ::testing::Values(ChangedCase{"MovedUp", {0}, {3}, PIC_DELETE_OK, {1, 2, 4, 5}},
                      ChangedCase{"AlreadyGone", {2}, {2}, PIC_DELETE_NOT_ALL_FOUND, {0, 1, 3, 4, 5}},
                      ChangedCase{"OneGoneOneThere", {2}, {1, 2}, PIC_DELETE_NOT_ALL_FOUND, {0, 3, 4, 5}},
                      ChangedCase{"UntouchedByTheOther", {}, {0, 5}, PIC_DELETE_OK, {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sharing, ADuplicatePictureLosesOnlyTheMarkedCopy) {
    Write(Header() + Record(1) + Record(2) + Record(1) + Record(3));
    LoadAndMark({2});
    EXPECT_EQ(DeletePics(), PIC_DELETE_OK);
    EXPECT_EQ(Read(), Header() + Record(1) + Record(2) + Record(3));
}

TEST_F(Sharing, SaveWaitsForAnotherCopysLockAndThenSaysItIsInUse) {
    Write(PictureFile(3));
    Companion other;
    ASSERT_TRUE(other.Start([&](Companion& self) {
        int fd = ::open(file.c_str(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
        self.TellParent();
        self.AwaitParent();
        return 0;
    }));
    other.AwaitChild();
    EXPECT_EQ(SavePic(), PIC_SAVE_LOCKED);
    LoadAndMark({0});
    EXPECT_EQ(DeletePics(), PIC_DELETE_FAILED);
    EXPECT_EQ(Read(), PictureFile(3)) << "nothing written while the other holds the file";
    other.TellChild();
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(Read(), PictureFile(3) + FigureRecord());
}

TEST_F(Sharing, TwoCopiesSavingAndDeletingAtOnceLoseNothing) {
    // One copy saves 20 pictures of its own while the other deletes 20 of the first
    // 25, one at a time, each after loading the file anew.
    constexpr int kOld = 25, kSaves = 20;
    Write(PictureFile(kOld));
    Companion saver;
    ASSERT_TRUE(saver.Start([&](Companion& self) {
        self.AwaitParent();
        for (int i = 0; i < kSaves; i++) {
            PlaceFigure(i + 1);
            if (SavePic() != PIC_SAVE_OK) return 10 + i;
        }
        return 0;
    }));
    saver.TellChild();
    for (int round = 0; round < kSaves; round++) {
        for (int16_t& f : nDeleteFlag) f = 0;
        const std::string loaded = Read();
        nPicCnt = (int16_t)LoadPics();
        // The first old picture still there (the file may have grown since it was read
        // here: only what both saw counts).
        int mark = -1;
        for (int n = 0; n < nPicCnt && mark < 0; n++)
            for (int seed = 0; seed < kOld && mark < 0; seed++)
                if (loaded.size() >= (size_t)RecordEnd(n) &&
                    loaded.compare(PICFILE_HEADER_LEN + n * PICRECORD_LEN, PICRECORD_LEN, Record(seed)) == 0)
                    mark = n;
        ASSERT_GE(mark, 0);
        nDeleteFlag[mark] = 1;
        int result = DeletePics();
        ASSERT_TRUE(result == PIC_DELETE_OK || result == PIC_DELETE_NOT_ALL_FOUND) << result;
    }
    EXPECT_EQ(saver.Wait(), 0) << "every save went through";
    const std::string now = Read();
    ASSERT_EQ((now.size() - PICFILE_HEADER_LEN) % PICRECORD_LEN, 0u);
    auto holds = [&](const std::string& rec) {
        for (size_t at = PICFILE_HEADER_LEN; at < now.size(); at += PICRECORD_LEN)
            if (now.compare(at, PICRECORD_LEN, rec) == 0) return true;
        return false;
    };
    for (int i = 0; i < kSaves; i++) EXPECT_TRUE(holds(FigureRecord(i + 1))) << "saved picture " << i;
    int oldLeft = 0;
    for (int seed = 0; seed < kOld; seed++) oldLeft += holds(Record(seed));
    EXPECT_EQ(oldLeft, kOld - kSaves);
    EXPECT_EQ(now.size(), PICFILE_HEADER_LEN + (size_t)(kOld - kSaves + kSaves) * PICRECORD_LEN);
    EXPECT_EQ(Names(dir).size(), 1u);
}

// ---- Links ---------------------------------------------------------------------------

TEST_F(Sharing, ASymbolicLinkStaysALinkAndItsFileIsTheOneWritten) {
    fs::create_directories(dir / "real");
    const std::string real = (dir / "real" / "pics.qui").string();
    std::ofstream(real, std::ios::binary) << PictureFile(4);
    const std::string link = (dir / "link.qui").string();
    fs::create_symlink(real, link);
    ASSERT_EQ(SetPictureFileName(link.c_str()), 1);
    LoadAndMark({1});
    ASSERT_EQ(DeletePics(), PIC_DELETE_OK);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real), Header() + Record(0) + Record(2) + Record(3));
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real), Header() + Record(0) + Record(2) + Record(3) + FigureRecord());
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.qui", "real"}));
    EXPECT_EQ(Names(dir / "real"), (std::vector<std::string>{"pics.qui"}));
}

TEST_F(Sharing, HardLinksStayOneFile) {
    Write(PictureFile(4));
    const std::string other = (dir / "other.qui").string();
    fs::create_hard_link(file, other);
    LoadAndMark({0, 2});
    ASSERT_EQ(DeletePics(), PIC_DELETE_OK);
    EXPECT_TRUE(fs::equivalent(file, other));
    EXPECT_EQ(ReadFile(other), Header() + Record(1) + Record(3));
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(ReadFile(other), Header() + Record(1) + Record(3) + FigureRecord());
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"other.qui", "pictures.qui"}));
}

// ---- A copy that died half way ---------------------------------------------------------

TEST_F(Sharing, ARewriteInPlaceThatBrokeOffIsFinishedByTheNextWrite) {
    Write(PictureFile(5));
    fs::create_hard_link(file, (dir / "other.qui").string());
    // The other copy's in-place rewrite breaks off after 100 bytes and it dies.
    ASSERT_EQ(RunInChild([&] {
                  LoadAndMark({0, 1});
                  platform::SetFileFault(FileCall::Write, 2, 100);
                  platform::SetFileFault(FileCall::Write, 3, -1, true);  // nor can it be put back
                  return DeletePics() == PIC_DELETE_NOT_RESTORED ? 0 : 1;
              }),
              0);
    ASSERT_NE(Read(), PictureFile(5)) << "the file was left half rewritten";
    ASSERT_EQ(Names(dir), (std::vector<std::string>{"other.qui", "pictures.qui"}))
        << "the finished contents wait in the player's own folder, not beside it";
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(Read(), Header() + Record(2) + Record(3) + Record(4) + FigureRecord());
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"other.qui", "pictures.qui"}));
}

TEST_F(Sharing, TemporaryFilesOfDeadCopiesGoWithTheNextWrite) {
    Write(PictureFile(3));
    // Copies killed during their rewrites leave their unfinished new files behind.
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(RunInChild([&] {
                      std::string temp;
                      HFILE hf = platform::CreateTempBeside(file.c_str(), &temp);
                      if (hf == HFILE_ERROR || _lwrite(hf, "QUIPICS", 7) != 7) return 1;
                      ::_exit(0);  // dies without a word
                  }),
                  0);
    }
    ASSERT_EQ(Names(dir).size(), 4u);
    LoadAndMark({0});
    ASSERT_EQ(DeletePics(), PIC_DELETE_OK);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"pictures.qui"}));
    // And a save cleans up the same way.
    ASSERT_EQ(RunInChild([&] {
                  std::string temp;
                  return platform::CreateTempBeside(file.c_str(), &temp) == HFILE_ERROR ? 1 : 0;
              }),
              0);
    ASSERT_EQ(Names(dir).size(), 2u);
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"pictures.qui"}));
}

TEST_F(Sharing, AFailureTheGameSawLeavesNoTemporaryFile) {
    Write(PictureFile(3));
    // The rename fails and so does every removal: the temporary file stays for now,
    // and goes with the next write.
    LoadAndMark({0});
    platform::SetFileFault(FileCall::Rename, 1);
    platform::SetFileFault(FileCall::Remove, 1, -1, true);
    ASSERT_EQ(DeletePics(), PIC_DELETE_FAILED);
    platform::ClearFileFaults();
    ASSERT_EQ(Names(dir).size(), 2u);
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"pictures.qui"}));
    EXPECT_EQ(Read(), PictureFile(3) + FigureRecord());
}

// ---- A copy killed during an in-place deletion ------------------------------------------

// Where a deleting copy is killed: the nth call of a kind (a write part way through).
struct KillPoint {
    const char* name;
    FileCall call;
    int bytes;
};

const KillPoint kKillPoints[] = {
    {"Create", FileCall::Create, -1}, {"Write", FileCall::Write, -1},     {"WritePartWay", FileCall::Write, 100},
    {"Sync", FileCall::Sync, -1},     {"Rename", FileCall::Rename, -1},   {"Truncate", FileCall::Truncate, -1},
    {"Seek", FileCall::Seek, -1},     {"Remove", FileCall::Remove, -1},
};

struct OtherName {
    const char* name;
    const char* path;  // relative to the test folder
};

const OtherName kOtherNames[] = {{"SameFolder", "other.qui"}, {"OtherFolder", "sub/other.qui"}};

class KilledDeletion : public Sharing, public ::testing::WithParamInterface<std::tuple<KillPoint, OtherName>> {};

// The copy deleting pictures from a file with two names is killed at every file call in
// turn; a copy then saves through the other name, then through the first. Both saves
// stay, and the file ends up either as before the deletion or as after it.
TEST_P(KilledDeletion, NoLaterSaveIsLost) {
    const KillPoint& kill = std::get<0>(GetParam());
    const std::string other = (dir / std::get<1>(GetParam()).path).string();
    const std::string before = PictureFile(5), after = Header() + Record(2) + Record(3) + Record(4);
    int kills = 0;
    for (int nth = 1; nth < 60; nth++) {
        fs::remove_all(dir);
        fs::create_directories(fs::path(other).parent_path());
        Write(before);
        fs::create_hard_link(file, other);
        ASSERT_EQ(SetPictureFileName(file.c_str()), 1);
        int code = RunInChild([&] {
            LoadAndMark({0, 1});
            platform::ResetFileCallCounts();
            platform::SetFileDeath(kill.call, nth, kill.bytes);
            return DeletePics() == PIC_DELETE_OK ? 0 : 1;
        });
        if (code != 128 + SIGKILL) {
            EXPECT_EQ(code, 0) << "call " << nth << ": the deletion ran to its end";
            EXPECT_EQ(Read(), after);
            break;
        }
        kills++;
        ASSERT_EQ(SetPictureFileName(other.c_str()), 1);
        PlaceFigure(1);
        ASSERT_EQ(SavePic(), PIC_SAVE_OK) << "call " << nth;
        ASSERT_EQ(SetPictureFileName(file.c_str()), 1);
        PlaceFigure(2);
        ASSERT_EQ(SavePic(), PIC_SAVE_OK) << "call " << nth;
        const std::string now = Read();
        const std::string saves = FigureRecord(1) + FigureRecord(2);
        EXPECT_TRUE(now == before + saves || now == after + saves) << "killed at call " << nth;
        EXPECT_TRUE(fs::equivalent(file, other)) << "call " << nth;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            EXPECT_TRUE(e.path() == file || e.path() == other || e.is_directory())
                << e.path() << " left behind, call " << nth;
    }
    EXPECT_GE(kills, 1) << "the deletion makes such calls";
}

INSTANTIATE_TEST_SUITE_P(All, KilledDeletion,
                         ::testing::Combine(::testing::ValuesIn(kKillPoints), ::testing::ValuesIn(kOtherNames)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Killed once its new contents were written but before the file was cut to their length;
// then another program (that knows nothing of the game's ways) appends to the file. What
// the killed copy left is no longer applied: it would undo that change.
TEST_F(Sharing, ABrokenOffDeletionIsNotFinishedOverAChangeMadeSince) {
    Write(PictureFile(5));
    fs::create_hard_link(file, (dir / "other.qui").string());
    ASSERT_EQ(RunInChild([&] {
                  LoadAndMark({0, 1});
                  platform::SetFileDeath(FileCall::Truncate, 1);
                  return DeletePics();
              }),
              128 + SIGKILL);
    const std::string left = Read();
    ASSERT_EQ(left.size(), PictureFile(5).size()) << "written, not yet cut";
    std::ofstream(file, std::ios::binary | std::ios::app) << Record(7);
    PlaceFigure(1);
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(Read(), left + Record(7) + FigureRecord(1));
}

// ---- A folder other users may write in ------------------------------------------------

class SharedFolder : public Sharing {
protected:
    void SetUp() override {
        Sharing::SetUp();
        if (!child_test::FindOtherUser(&user)) GTEST_SKIP() << "needs root and a second, unprivileged user";
        ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);  // as /tmp: anyone may add, none remove another's
    }
    // Runs `body` as the other user in a child; its exit code.
    int AsOtherUser(const std::function<int()>& body) {
        return RunInChild([&] { return child_test::BecomeOtherUser(user) ? body() : 99; });
    }
    static long DeadProcess() {
        pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        ::waitpid(pid, nullptr, 0);
        return pid;
    }
    child_test::OtherUser user;
};

// Another user plants a file named as earlier versions named a finished rewrite, holding
// pictures of theirs: no save nor deletion of the owner's takes it, or removes it.
TEST_F(SharedFolder, APlantedCopyBesideThePictureFileIsNeverApplied) {
    if (file_modes::UnderFakeroot())
        GTEST_SKIP() << "under fakeroot a child only pretends to become another user: what it makes is ours";
    Write(PictureFile(3));
    const std::vector<std::string> planted = {file + ".30000.0.keep", file + "." + std::to_string(DeadProcess()) + ".0.keep"};
    ASSERT_EQ(AsOtherUser([&] {
                  for (const std::string& p : planted) {
                      std::ofstream(p, std::ios::binary) << Header() + Record(40);
                      if (!fs::exists(p)) return 1;
                  }
                  return 0;
              }),
              0);
    for (const std::string& p : planted) {
        struct stat st;
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        ASSERT_EQ(st.st_uid, user.uid);
    }
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(Read(), PictureFile(3) + FigureRecord());
    fs::create_hard_link(file, (dir / "other.qui").string());
    LoadAndMark({0});
    ASSERT_EQ(DeletePics(), PIC_DELETE_OK);
    PlaceFigure(1);
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(Read(), Header() + Record(1) + Record(2) + FigureRecord() + FigureRecord(1));
    for (const std::string& p : planted) EXPECT_TRUE(fs::exists(p)) << p << " is not ours to remove";
}

// A rewrite's kept contents are only trusted where no one else could have made or changed
// them. A copy killed during a deletion leaves them; then someone else could have: the
// copy or its folder is another user's, others may write them, or the copy is a link.
struct KeepTamper {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& keep, const child_test::OtherUser&)> tamper;
    bool applied;
};

const KeepTamper kTampers[] = {
    {"Untouched", [](const fs::path&, const fs::path&, const child_test::OtherUser&) {}, true},
    {"CopyOfAnotherUser",
     [](const fs::path&, const fs::path& keep, const child_test::OtherUser& u) {
         EXPECT_EQ(::chown(keep.c_str(), u.uid, u.gid), 0);
     },
     false},
    {"CopyOthersMayWrite", [](const fs::path&, const fs::path& keep, const child_test::OtherUser&) {
         EXPECT_EQ(::chmod(keep.c_str(), 0666), 0);
     },
     false},
    {"CopyIsALink",
     [](const fs::path& folder, const fs::path& keep, const child_test::OtherUser&) {
         fs::rename(keep, folder.parent_path() / "elsewhere");
         fs::create_symlink(folder.parent_path() / "elsewhere", keep);
     },
     false},
    {"FolderOfAnotherUser",
     [](const fs::path& folder, const fs::path&, const child_test::OtherUser& u) {
         EXPECT_EQ(::chown(folder.c_str(), u.uid, u.gid), 0);
     },
     false},
    {"FolderOthersMayWrite", [](const fs::path& folder, const fs::path&, const child_test::OtherUser&) {
         EXPECT_EQ(::chmod(folder.c_str(), 01777), 0);
     },
     false},
};

class TamperedKeep : public SharedFolder, public ::testing::WithParamInterface<KeepTamper> {};

TEST_P(TamperedKeep, AppliedOnlyIfNoOneElseCouldWriteIt) {
    quiltora_test::ScopedEnv state("XDG_STATE_HOME", (dir / "state").string());
    Write(PictureFile(5));
    fs::create_hard_link(file, (dir / "other.qui").string());
    ASSERT_EQ(RunInChild([&] {
                  LoadAndMark({0, 1});
                  platform::SetFileDeath(FileCall::Truncate, 1);
                  return DeletePics();
              }),
              128 + SIGKILL);
    const fs::path folder = platform::RewriteKeepFolder();
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(folder)) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u) << "the finished contents wait";
    const std::string left = Read();
    GetParam().tamper(folder, kept[0], user);
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    if (GetParam().applied) {
        EXPECT_EQ(Read(), Header() + Record(2) + Record(3) + Record(4) + FigureRecord());
    } else {
        EXPECT_EQ(Read(), left + FigureRecord()) << "what another may have written is not applied";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TamperedKeep, ::testing::ValuesIn(kTampers),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Files that may not be written ----------------------------------------------------

TEST_F(Sharing, AReadOnlyFileIsReportedAsSuch) {
    Write(PictureFile(2));
    ASSERT_EQ(file_modes::RealChmod(file.c_str(), 0444), 0);
    // Root may write any file: the save runs as an ordinary user.
    ::chmod(dir.c_str(), 0777);
    int code = RunInChild([] {
        if (file_modes::RealRoot() && !file_modes::BecomeNobody()) return 2;
        return SavePic() == PIC_SAVE_READ_ONLY ? 0 : 1;
    });
    ASSERT_NE(code, 2) << "cannot become an ordinary user";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Read(), PictureFile(2));
    file_modes::RealChmod(file.c_str(), 0644);
}

TEST_F(Sharing, AMissingFolderIsStillNoPictureFile) {
    ASSERT_EQ(SetPictureFileName((dir / "no-such-folder" / "pics.qui").c_str()), 1);
    EXPECT_EQ(SavePic(), PIC_SAVE_NO_FILE);
}

}  // namespace
