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
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/file_access.h"
#include "tests/support/test_folder.h"
#include "tests/support/child_process.h"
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

    fs::path dir;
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
    ASSERT_EQ(Names(dir).size(), 3u) << "with the finished contents beside it";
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

// ---- Files that may not be written ----------------------------------------------------

TEST_F(Sharing, AReadOnlyFileIsReportedAsSuch) {
    Write(PictureFile(2));
    ::chmod(file.c_str(), 0444);
    // Root may write any file: the save runs as an ordinary user.
    ::chmod(dir.c_str(), 0777);
    int code = RunInChild([] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
        return SavePic() == PIC_SAVE_READ_ONLY ? 0 : 1;
    });
    ASSERT_NE(code, 2) << "cannot become an ordinary user";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Read(), PictureFile(2));
    ::chmod(file.c_str(), 0644);
}

TEST_F(Sharing, AMissingFolderIsStillNoPictureFile) {
    ASSERT_EQ(SetPictureFileName((dir / "no-such-folder" / "pics.qui").c_str()), 1);
    EXPECT_EQ(SavePic(), PIC_SAVE_NO_FILE);
}

}  // namespace
