// The platform's file access over things that are not regular files, over a file another
// process has locked, and over temporary files left behind.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "platform/surface.h"
#include "platform/gdi/gdi.h"
#include "tests/support/test_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/other_user.h"
#include "tests/support/picture_files.h"
#include "tests/support/scoped_env.h"
#include "pictures/progress_store.h"

namespace {

namespace fs = std::filesystem;
using child_test::Companion;
using child_test::RunInChild;
using platform::FileCall;
using platform::FileError;

// Gives each test its own folder and file call counts that start from zero. The counts are shared
// by the whole process, so they are reset on both sides of a test.
class FileAccess : public ::testing::Test {
public:
    void SetUp() override {
        dir = folder_test::FreshTestFolder("quiltora_files_");
        platform::ResetFileCallCounts();
    }
    void TearDown() override {
        platform::ResetFileCallCounts();
        fs::remove_all(dir);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the caller opens it. An existing file is overwritten.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    fs::path dir;
};

// ---- Files that are not regular files --------------------------------------------------

struct NotRegularCase {
    const char* name;
    // A function rather than a path, because the test folder does not exist yet when the table is
    // built.
    std::function<std::string(FileAccess&)> make;  // returns the path
};

std::string MakeFifo(FileAccess& t) {
    std::string p = t.Path("pipe.qui");
    EXPECT_EQ(::mkfifo(p.c_str(), 0666), 0);
    return p;
}

const NotRegularCase kNotRegular[] = {
    {"Fifo", MakeFifo},
    {"LinkToAFifo",
     [](FileAccess& t) {
         // Opening the link leads to the FIFO, so a check that looked only at the link itself
         // would not be enough.
         std::string fifo = MakeFifo(t), link = t.Path("link.qui");
         fs::create_symlink(fifo, link);
         return link;
     }},
    {"Folder", [](FileAccess& t) { return t.dir.string(); }},
    {"Device", [](FileAccess&) { return std::string("/dev/null"); }},
};

struct OpenKind {
    const char* name;
    std::function<bool(const std::string&)> refused;  // opens, closes, tells whether it was refused
};

// An open that succeeded is closed again and counts as not refused. A failure counts only if the
// reason is NotRegular, so a missing file or a denied permission does not pass for a refusal.
bool RefusedHandle(HFILE hf) {
    if (hf != HFILE_ERROR) {
        _lclose(hf);
        return false;
    }
    return platform::LastFileError() == FileError::NotRegular;
}

const OpenKind kOpens[] = {
    {"Read", [](const std::string& p) { return RefusedHandle(_lopen(p.c_str(), OF_READ)); }},
    {"Write", [](const std::string& p) { return RefusedHandle(_lopen(p.c_str(), OF_WRITE)); }},
    {"ReadWrite", [](const std::string& p) { return RefusedHandle(_lopen(p.c_str(), OF_READWRITE)); }},
    {"Create", [](const std::string& p) { return RefusedHandle(_lcreat(p.c_str(), 0)); }},
    {"Locked", [](const std::string& p) { return RefusedHandle(platform::OpenLocked(p.c_str(), OF_READWRITE)); }},
    {"WholeFile",
     [](const std::string& p) {
         std::string bytes;
         // The limit of 1 MiB is far above what these paths hold, so size cannot be the reason for
         // the refusal.
         return platform::ReadRegularFile(p, 1 << 20, &bytes) == FileError::NotRegular;
     }},
    {"Bitmap",
     [](const std::string& p) {
         platform::Surface pixels;
         // The reader answers only yes or no, so here any failure counts as a refusal.
         return !platform::gdi::ReadBmpFile(p, &pixels);
     }},
    {"Font",  // named by QUILTORA_FONT: the built-in font takes its place
     [](const std::string& p) {
         ::setenv("QUILTORA_FONT", p.c_str(), 1);
         // The variable is set first because the reload has to see it. This runs in the child
         // process, so the parent keeps its own environment and font.
         platform::gdi::ReloadDefaultFont();
         return !platform::gdi::UsingFreeTypeFont();
     }},
};

// Combines every kind of path with every way to open it: 4 * 8 = 32 tests.
class NotRegular : public FileAccess,
                   public ::testing::WithParamInterface<std::tuple<NotRegularCase, OpenKind>> {};

TEST_P(NotRegular, IsRefusedAtOnce) {
    const NotRegularCase& c = std::get<0>(GetParam());
    const OpenKind& open = std::get<1>(GetParam());
    // Made in the parent, so the path is still there for the check after the child has ended.
    const std::string path = c.make(*this);
    // In a child: an open that blocks (a FIFO without its other end) ends by the watchdog.
    int code = RunInChild([&] { return open.refused(path) ? 0 : 1; }, 10);
    // An exit code of 128 plus a signal number means that the signal ended the child; with SIGALRM
    // as 14 that is 142. Code 1 comes from the lambda itself.
    EXPECT_EQ(code, 0) << (code == 128 + SIGALRM ? "the open blocked" : "the open was not refused");
    // Matters most for Create and for the writing opens: an implementation that removed the FIFO
    // and made a regular file in its place would be caught here.
    EXPECT_FALSE(fs::is_regular_file(path)) << "nothing replaced it";
}

INSTANTIATE_TEST_SUITE_P(All, NotRegular, ::testing::Combine(::testing::ValuesIn(kNotRegular), ::testing::ValuesIn(kOpens)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// ---- Whole files with a size limit -----------------------------------------------------

TEST_F(FileAccess, WholeFileWithinItsLimit) {
    struct Case {
        const char* name;
        size_t size, limit;
        FileError want;
    } cases[] = {{"Empty", 0, 10, FileError::None},
                 {"AtTheLimit", 4096, 4096, FileError::None},
                 {"OneByteOver", 4097, 4096, FileError::TooLarge},
                 {"FarOver", 1 << 20, 1000, FileError::TooLarge}};
    for (const Case& c : cases) {
        std::string bytes(c.size, 'x');
        // The repeating alphabet makes lost or shifted bytes show in the comparison, which a run
        // of one letter would hide.
        for (size_t i = 0; i < bytes.size(); i++) bytes[i] = char('a' + i % 26);
        Write("f.bin", bytes);
        // A marker that shows whether the output was written. On TooLarge the caller's string must
        // stay as it was, and an empty file must replace it with an empty string.
        std::string got = "untouched";
        EXPECT_EQ(platform::ReadRegularFile(Path("f.bin"), c.limit, &got), c.want) << c.name;
        EXPECT_EQ(got, c.want == FileError::None ? bytes : "untouched") << c.name;
    }
    std::string got;
    EXPECT_EQ(platform::ReadRegularFile(Path("missing.bin"), 100, &got), FileError::Missing);
    // Neither the successful reads nor the failed ones may leave a descriptor open.
    EXPECT_EQ(platform::OpenFileCount(), 0u);
}

// ---- Locks -----------------------------------------------------------------------------

TEST_F(FileAccess, ALockAnotherProcessHoldsIsWaitedForThenReported) {
    Write("pics.qui", "QUIPICS");
    const std::string path = Path("pics.qui");
    Companion other;
    ASSERT_TRUE(other.Start([&](Companion& self) {
        int fd = ::open(path.c_str(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
        // Told only once the lock is held; otherwise the parent could reach OpenLocked first and
        // take the lock itself.
        self.TellParent();
        self.AwaitParent();  // holds the lock until told
        return 0;
    }));
    other.AwaitChild();
    EXPECT_EQ(platform::OpenLocked(path.c_str(), OF_READWRITE), HFILE_ERROR);
    EXPECT_EQ(platform::LastFileError(), FileError::Locked);
    EXPECT_EQ(platform::OpenFileCount(), 0u);
    other.TellChild();
    // The child never closes its descriptor, so the lock goes when the process ends. Waiting for
    // that end makes the next open certain to find the file free.
    EXPECT_EQ(other.Wait(), 0);
    HFILE hf = platform::OpenLocked(path.c_str(), OF_READWRITE);
    ASSERT_NE(hf, HFILE_ERROR) << "free again once the other let go";
    // Held now: another process cannot take it.
    int code = RunInChild([&] {
        // The child opens the file anew because flock belongs to the open file description: a
        // descriptor inherited from the parent would share the lock instead of competing for it.
        // LOCK_NB makes the attempt fail at once rather than wait.
        int fd = ::open(path.c_str(), O_RDWR);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    _lclose(hf);
}

// The parent may be waiting for the lock on the old file while the child renames a new one over
// the name. A lock then won on the old file is worth nothing, since no name leads to it, so
// OpenLocked has to notice and open the path again.
TEST_F(FileAccess, ALockedFileReplacedMeanwhileIsOpenedAnew) {
    Write("pics.qui", "old");
    const std::string path = Path("pics.qui");
    Companion other;
    ASSERT_TRUE(other.Start([&](Companion& self) {
        int fd = ::open(path.c_str(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
        self.TellParent();
        // Replaces the file under its lock, as a rewrite does, then lets go.
        std::ofstream(path + ".new", std::ios::binary) << "new";
        if (::rename((path + ".new").c_str(), path.c_str()) != 0) return 2;
        return 0;
    }));
    other.AwaitChild();
    HFILE hf = platform::OpenLocked(path.c_str(), OF_READ);
    ASSERT_NE(hf, HFILE_ERROR);
    // Eight zeroed bytes for a three byte file, so the text read is still terminated when it
    // becomes a string.
    char buf[8] = {};
    EXPECT_EQ(_lread(hf, buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf), "new") << "the lock is on the file the name has now";
    _lclose(hf);
    EXPECT_EQ(other.Wait(), 0);
}

// ---- Temporary files left behind -------------------------------------------------------

long DeadProcess() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Our temporary files of processes that are gone go; anything else stays, whoever's it is.
TEST_F(FileAccess, OnlyOurOwnStaleTemporaryFilesAreRemoved) {
    const std::string d = std::to_string(DeadProcess()), self = std::to_string(::getpid()),
                      alive = std::to_string(::getppid());
    Write("pics.qui", "QUIPICS");
    Write("notes.txt", "x");
    Write("report.odt", "x");
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {".pics.qui.quiltoras-" + d + "-0.tmp", true},  // its process is gone
        {".pics.qui.quiltoras-" + d + "-17.tmp", true},
        {".pics.qui.quiltoras-" + self + "-2.tmp", true},  // our own, left by a failure
        {".notes.txt.quiltoras-" + d + "-0.tmp", true},    // of another file of the folder
        {".gone.qui.quiltoras-" + d + "-0.tmp", true},     // of a file that went since
        {".pics.qui.quiltoras-" + alive + "-0.tmp", false},  // its process still runs
        {"notes.txt." + d + ".2.tmp", false},  // other programs' files, named much like ours once were
        {"report.odt." + d + ".0.tmp", false},
        {"pics.qui." + d + ".0.tmp", false},  // in a folder that is not the game's, even of the file itself
        {"pics.qui." + d + ".0.keep", false},
        {"pics.qui.quiltoras-" + d + "-0.tmp", false},  // not our naming
        {".pics.qui.quiltoras-x" + d + "-0.tmp", false},
        {".pics.qui.quiltoras-" + d + ".tmp", false},
        {".quiltoras-" + d + "-0.tmp", false},
    };
    int stale = 0;
    for (const Case& c : cases) {
        Write(c.name, "QUIPICS");
        stale += c.removed;
    }
    // Named as ours, but a folder, or a link (to a file that must stay).
    fs::create_directory(dir / (".dir.quiltoras-" + d + "-0.tmp"));
    fs::create_symlink(dir / "report.odt", dir / (".link.quiltoras-" + d + "-0.tmp"));
    EXPECT_EQ(platform::RemoveStaleTempFiles(Path("pics.qui").c_str()), stale);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(Path(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir / (".dir.quiltoras-" + d + "-0.tmp")));
    EXPECT_TRUE(fs::is_symlink(dir / (".link.quiltoras-" + d + "-0.tmp")));
    EXPECT_TRUE(fs::exists(Path("report.odt")));
}

TEST_F(FileAccess, OldNamesGoOnlyInAFolderOfOurOwnAndOnlyOfTheFileItself) {
    const std::string d = std::to_string(DeadProcess()), alive = std::to_string(::getppid());
    Write("progress", "quiltoras progress 1\n");
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {"progress." + d + ".0.tmp", true},
        {".progress.quiltoras-" + d + "-0.tmp", true},
        {"progress." + alive + ".0.tmp", false},
        {"resume." + d + ".0.tmp", false},  // of another file: its own write takes it
        {"progress." + d + ".tmp", false},
        {"progress." + d + ".0.keep", false},
    };
    int stale = 0;
    for (const Case& c : cases) {
        Write(c.name, "x");
        stale += c.removed;
    }
    EXPECT_EQ(platform::RemoveStaleTempFiles(Path("progress").c_str(), true), stale);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(Path(c.name)), !c.removed) << c.name;
}

// In a folder anyone may write in (mode 1777), another user's files stay whatever their
// names: a temporary file of a copy of theirs killed while it wrote, and a file of another
// program named much like ours once were.
TEST_F(FileAccess, AnotherUsersFilesInASharedFolderStay) {
    child_test::OtherUser user;
    if (!child_test::FindOtherUser(&user)) GTEST_SKIP() << "needs root and a second, unprivileged user";
    ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
    Write("pics.qui", picture_test::PictureFile(2));
    ASSERT_EQ(::chmod(Path("pics.qui").c_str(), 0666), 0);
    const std::string theirs = Path("notes.txt." + std::to_string(DeadProcess()) + ".2.tmp");
    std::string temp;
    int code = RunInChild([&] {
        if (!child_test::BecomeOtherUser(user)) return 99;
        std::ofstream(theirs) << "their notes";
        HFILE hf = platform::CreateTempBeside(Path("pics.qui").c_str(), nullptr);
        if (hf == HFILE_ERROR) return 1;
        platform::SetFileDeath(FileCall::Write, 1, 3);
        _lwrite(hf, "QUIPICS", 7);  // killed part way
        return 2;
    });
    ASSERT_EQ(code, 128 + SIGKILL);
    std::vector<std::string> before;
    for (const auto& e : fs::directory_iterator(dir)) before.push_back(e.path().filename().string());
    ASSERT_EQ(before.size(), 3u) << "the picture file, their notes and their temporary file";
    // This user's save cleans the folder of what is provably its own only.
    ASSERT_EQ(SetPictureFileName(Path("pics.qui").c_str()), 1);
    picture_test::PlaceFigure();
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    for (const std::string& name : before) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_EQ(platform::RemoveStaleTempFiles(Path("pics.qui").c_str()), 0);
}

// ---- Permissions of new files ----------------------------------------------------------

TEST_F(FileAccess, NewFilesAreNoOneElsesToWriteWhateverTheUmask) {
    for (mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write("existing", "x");
        ASSERT_EQ(::chmod(Path("existing").c_str(), 0640), 0);
        const fs::path state = dir / "state";
        int code = RunInChild([&] {
            ::umask(mask);
            quiltora_test::ScopedEnv xdg("XDG_STATE_HOME", state.string());
            std::string temp;
            HFILE a = platform::CreateTempBeside(Path("new-file").c_str(), &temp);
            HFILE b = platform::CreateTempBeside(Path("existing").c_str(), nullptr);
            if (a == HFILE_ERROR || b == HFILE_ERROR) return 1;
            if (!platform::RenameFile(temp.c_str(), Path("new-file").c_str())) return 2;
            // The state folder's files, as the game writes them.
            ProgressReset();
            POINT pts[7][6];
            picture_test::FillPicture(pts, 3);
            ProgressRecordHint(ProgressKey(pts));
            ProgressSaveResume(ResumePoint{});
            // A new picture file, as a save makes it (in a folder of its own: a save cleans
            // up the temporary files of this process in its folder).
            fs::create_directory(dir / "pics");
            if (SetPictureFileName(Path("pics/new.qui").c_str()) != 1) return 3;
            picture_test::PlaceFigure();
            return SavePic() == PIC_SAVE_OK ? 0 : 4;
        });
        ASSERT_EQ(code, 0);
        auto mode = [](const fs::path& p) {
            struct stat st;
            return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xffffu;
        };
        EXPECT_EQ(mode(Path("new-file")), 0600u);
        EXPECT_EQ(mode(state / "quiltoras" / "progress"), 0600u);
        EXPECT_EQ(mode(state / "quiltoras" / "resume"), 0600u);
        EXPECT_EQ(mode(Path("pics/new.qui")), 0666u & ~mask) << "a picture file is made as other programs make files";
        bool sawExistingsTemp = false;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(".existing", 0) == 0) {
                sawExistingsTemp = true;
                EXPECT_EQ(mode(e.path()), 0640u) << "one for an existing file has its permissions";
            }
        }
        EXPECT_TRUE(sawExistingsTemp);
    }
}

// ---- The state folder ------------------------------------------------------------------

// Copies killed while they wrote the progress or the resume file leave their temporary
// files; the next write of either cleans them up (also under the names earlier versions
// gave them), and leaves anything else in the folder alone.
TEST_F(FileAccess, KilledWritesOfTheStateFolderAreCleanedUp) {
    const fs::path state = dir / "state", folder = state / "quiltoras";
    quiltora_test::ScopedEnv xdg("XDG_STATE_HOME", state.string());
    POINT pts[7][6];
    picture_test::FillPicture(pts, 5);
    const uint64_t key = ProgressKey(pts);
    auto othersInFolder = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            // A killed writer's lock file stays too; the next writer takes it over.
            const bool lock = name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0;
            n += name != "progress" && name != "resume" && !lock;
        }
        return n;
    };
    for (int round = 0; round < 3; round++) {
        for (bool resume : {false, true}) {
            int code = RunInChild([&] {
                ProgressReset();
                platform::ResetFileCallCounts();
                platform::SetFileDeath(FileCall::Write, 1, 5);
                if (resume)
                    ProgressSaveResume(ResumePoint{});
                else
                    ProgressRecordHint(key);
                return 0;
            });
            ASSERT_EQ(code, 128 + SIGKILL);
            // Each killed write leaves its file, and takes those the ones before left.
            EXPECT_EQ(othersInFolder(), 1) << "round " << round << (resume ? ", resume" : ", progress");
        }
    }
    const std::string d = std::to_string(DeadProcess());
    std::ofstream(folder / ("progress." + d + ".0.tmp")) << "quiltoras progress 1\n";  // an earlier version's
    std::ofstream(folder / ("resume." + d + ".3.tmp")) << "quiltoras resume 1\n";
    std::ofstream(folder / "notes") << "the player's own";
    ASSERT_EQ(othersInFolder(), 4) << "the last killed copy's file, two older ones, the notes";
    ProgressReset();
    ProgressRecordHint(key);
    ProgressSaveResume(ResumePoint{});
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"notes", "progress", "resume"}));
}

TEST_F(FileAccess, ResolvedPathFollowsLinks) {
    Write("real.qui", "QUIPICS");
    fs::create_directories(dir / "sub");
    fs::create_symlink(dir / "real.qui", dir / "sub" / "link.qui");
    fs::create_symlink(dir / "sub" / "link.qui", dir / "link2.qui");
    // The expected path is made canonical too, because the folder for temporary files may itself
    // be reached through a link.
    const std::string real = fs::canonical(dir / "real.qui").string();
    EXPECT_EQ(platform::ResolvedPath(Path("sub/link.qui").c_str()), real);
    // Two links deep: link2.qui leads to sub/link.qui, which leads to real.qui. A missing file
    // gives back the path as it was passed.
    EXPECT_EQ(platform::ResolvedPath(Path("link2.qui").c_str()), real);
    EXPECT_EQ(platform::ResolvedPath(Path("missing.qui").c_str()), Path("missing.qui"));
}

}  // namespace
