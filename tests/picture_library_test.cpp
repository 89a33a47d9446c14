// The picture library over real files in a temporary folder, with every file call made
// to fail in turn: a failed save or rewrite must leave the file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "pictures/picture_format.h"
#include "platform/file_access.h"
#include "tests/support/file_modes.h"
#include "tests/support/test_folder.h"
#include "tests/support/picture_files.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using platform::FileCall;

using namespace picture_test;

// Gives each library test its own folder and a picture file name inside it, and puts the library's
// global state back to a known start. The globals outlive a test, so counts, selection, delete
// flags and file faults are reset here instead of being trusted from the test before. The file
// itself is not created: a test that needs one calls Write first, and one that doesn't starts with
// no file.
class PictureLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        dir = folder_test::FreshTestFolder("quiltora_pics_");
        file = (dir / "pictures.qui").string();
        ASSERT_EQ(SetPictureFileName(file.c_str()), 1);
        platform::ResetFileCallCounts();
        nPicCnt = 0;
        nSelectIndex = 0;
        for (int16_t& f : nDeleteFlag) f = 0;
        PlaceFigure();
    }
    void TearDown() override {
        // Faults set by a test would otherwise stay armed for the next one, whose file calls would
        // then fail for no visible reason.
        platform::ResetFileCallCounts();
        fs::remove_all(dir);
    }

    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the library opens the file. Opening it this way also truncates, so old contents never remain
    // behind shorter new ones.
    void Write(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    // A missing file reads as an empty string, just like an empty one. Tests that must tell the
    // two apart check Exists as well.
    std::string Read() const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists() const { return fs::exists(file); }
    // Counts every entry in the folder, so a temporary file left behind by a save or a delete
    // shows up as a number above the expected one.
    size_t FilesInDir() const { return (size_t)std::distance(fs::directory_iterator(dir), {}); }

    fs::path dir;
    std::string file;
};

// ---- LoadPics -----------------------------------------------------------------------------

struct LoadCase {
    const char* name;
    std::string bytes;
    // Either a number of pictures or one of the PIC_LOAD_ codes, as LoadPics returns both through
    // the same int.
    int want;
};

// The fixture derives from plain Test, so the parameter comes in through WithParamInterface. The
// other tables here are built the same way.
class LoadTable : public PictureLibrary, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTable, ResultFromTheBytes) {
    Write(GetParam().bytes);
    // Any value but 0 will do: it makes the reset by LoadPics visible, since SetUp has already set
    // the index to 0.
    nSelectIndex = 9;
    EXPECT_EQ(LoadPics(), GetParam().want);
    EXPECT_EQ(nSelectIndex, 0);
    EXPECT_EQ(nPicCnt, 0);  // the caller stores the count
}

// A file is a 7-byte header and then records of 294 bytes, and only complete records count. With
// 293 bytes behind the third record the result is still 3, one byte short of 4. The count stops at
// 50, so sixty records also give 50, and a header alone is a valid file with 0 pictures, unlike an
// empty file.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadTable,
    ::testing::Values(LoadCase{"Empty", "", PIC_LOAD_EMPTY}, LoadCase{"OneByte", "Q", PIC_LOAD_NOT_PICTURE_FILE},
                      LoadCase{"SixBytes", "QUIPIC", PIC_LOAD_NOT_PICTURE_FILE},
                      LoadCase{"LowerCase", "quipics", PIC_LOAD_NOT_PICTURE_FILE},
                      LoadCase{"OtherKind", "MZ\x90\x00\x03\x00\x00\x00", PIC_LOAD_NOT_PICTURE_FILE},
                      LoadCase{"HeaderOnly", PictureFile(0), 0}, LoadCase{"OnePicture", PictureFile(1), 1},
                      LoadCase{"ThreeAndAHundredBytes", PictureFile(3, 100), 3},
                      LoadCase{"ThreeAnd293Bytes", PictureFile(3, 293), 3}, LoadCase{"Fifty", PictureFile(50), 50},
                      LoadCase{"Sixty", PictureFile(60), 50}, LoadCase{"HeaderAndGarbage", Header() + "xyz", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks all 42 points of each picture against the one generated from its index, so x, y, piece
// order and record order are covered together.
TEST_F(PictureLibrary, LoadReadsThePointsOfEveryPicture) {
    Write(PictureFile(4));
    ASSERT_EQ(LoadPics(), 4);
    for (int n = 0; n < 4; n++) {
        POINT want[7][6];
        FillPicture(want, n);
        for (int p = 0; p < 7; p++)
            for (int k = 0; k < 6; k++) {
                ASSERT_EQ(ptPics[n][p][k].x, want[p][k].x);
                ASSERT_EQ(ptPics[n][p][k].y, want[p][k].y);
            }
    }
}

TEST_F(PictureLibrary, LoadLeavesUnreadableFieldsAsTheyWere) {
    std::string bytes = PictureFile(1);
    // Offset 7 + 42 + 14 = 63 is the field of piece 1, point 2 in the first record: 7 header
    // bytes, 42 bytes per piece and 7 per point. Six of the field's seven characters are
    // overwritten, so no number can be read from it.
    std::memcpy(&bytes[7 + 42 * 1 + 7 * 2], "??????", 6);
    Write(bytes);
    // Marker values set before the load. Finding them afterwards shows that the bad field was
    // skipped and not stored as zeros, and that the picture still counts.
    ptPics[0][1][2] = {-7, -8};
    ASSERT_EQ(LoadPics(), 1);
    EXPECT_EQ(ptPics[0][1][2].x, -7);
    EXPECT_EQ(ptPics[0][1][2].y, -8);
}

TEST_F(PictureLibrary, LoadWithoutAFile) {
    struct Case {
        const char* path;
    } cases[] = {{""}, {"/no/such/folder/x.qui"}, {"relative-missing.qui"}};
    for (const Case& c : cases) {
        ASSERT_EQ(SetPictureFileName(c.path), 1);
        // Set again for each path, because the load before it has reset the index. The reset must
        // happen even when the file can't be opened.
        nSelectIndex = 5;
        EXPECT_EQ(LoadPics(), PIC_LOAD_CANNOT_OPEN) << c.path;
        EXPECT_EQ(nSelectIndex, 0);
    }
    ASSERT_EQ(SetPictureFileName(dir.c_str()), 1);  // a folder is no picture file
    EXPECT_EQ(LoadPics(), PIC_LOAD_CANNOT_OPEN);
}

struct LoadFaultCase {
    const char* name;
    FileCall call;
    // nth counts calls of that kind from 1. With bytes at -1 the call fails outright; from 0 up it
    // transfers just that many bytes.
    int nth, bytes;
    int want;
};

class LoadFaults : public PictureLibrary, public ::testing::WithParamInterface<LoadFaultCase> {};

TEST_P(LoadFaults, FailedCallsGiveTheirCodes) {
    const LoadFaultCase& c = GetParam();
    Write(PictureFile(5));
    platform::SetFileFault(c.call, c.nth, c.bytes);
    EXPECT_EQ(LoadPics(), c.want);
    // Proves that the load reached the failing call. Without this, a case whose call is never made
    // could pass by accident.
    EXPECT_EQ(platform::FileFaultsFired(), 1);
    EXPECT_EQ(platform::OpenFileCount(), 0u) << "every open is closed";
}

// The first read takes the header and each later one takes a record, so read 4 is the third record
// and its failure leaves 2 pictures. A failed record read is thus no error code but a shorter
// count. For the header, a read of nothing means an empty file, while a failed read or 4 of 7
// bytes means no picture file.
INSTANTIATE_TEST_SUITE_P(Faults, LoadFaults,
                         ::testing::Values(LoadFaultCase{"Open", FileCall::Open, 1, -1, PIC_LOAD_CANNOT_OPEN},
                                           LoadFaultCase{"HeaderRead", FileCall::Read, 1, -1, PIC_LOAD_NOT_PICTURE_FILE},
                                           LoadFaultCase{"HeaderReadNothing", FileCall::Read, 1, 0, PIC_LOAD_EMPTY},
                                           LoadFaultCase{"ShortHeader", FileCall::Read, 1, 4, PIC_LOAD_NOT_PICTURE_FILE},
                                           LoadFaultCase{"ThirdRecord", FileCall::Read, 4, -1, 2},
                                           LoadFaultCase{"ShortFirstRecord", FileCall::Read, 2, 293, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- SavePic ------------------------------------------------------------------------------

TEST_F(PictureLibrary, SaveCreatesANewFile) {
    // The expected record is worked out before the save, and the file is then compared byte for
    // byte. The load that follows checks the other direction: the points read back must equal
    // those in ptSave.
    std::string rec = FigureRecord();
    EXPECT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(nPicCnt, 1);
    EXPECT_EQ(Read(), Header() + rec);
    EXPECT_EQ(LoadPics(), 1);
    for (int p = 0; p < 7; p++)
        for (int k = 0; k < 6; k++) {
            EXPECT_EQ(ptPics[0][p][k].x, ptSave[p][k].x);
            EXPECT_EQ(ptPics[0][p][k].y, ptSave[p][k].y);
        }
}

struct SaveCase {
    const char* name;
    std::string before;
    int want;
    std::string after;  // expected bytes: "{R}" stands for the figure's record, "=" for unchanged
    // Expected nPicCnt after the save. For a file that is refused as no picture file this is the
    // negative answer of the load, a PIC_LOAD_ code, and not a number of pictures.
    int wantCount;
};

class SaveTable : public PictureLibrary, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTable, AppendsBehindTheLastCompleteRecord) {
    const SaveCase& c = GetParam();
    // The record is computed here and not in the table, because the table's values are built
    // before SetUp has placed a figure. That is why the table holds the marker "{R}".
    std::string rec = FigureRecord();
    Write(c.before);
    EXPECT_EQ(SavePic(), c.want);
    std::string want = c.after;
    if (want == "=") {
        want = c.before;
    } else {
        size_t r = want.find("{R}");
        ASSERT_NE(r, std::string::npos);
        want.replace(r, 3, rec);
    }
    EXPECT_EQ(Read(), want);
    EXPECT_EQ(nPicCnt, c.wantCount);
}

// A new record goes where the last complete one ends, not at the end of the file. Three pictures
// and 100 stray bytes make 7 + 882 + 100 = 989 bytes, and after the save 7 + 4 * 294 = 1183, with
// the stray bytes overwritten. Appending behind them would shift the new record out of step, and a
// load would misread it. A full or foreign file must keep its bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveTable,
    ::testing::Values(
        SaveCase{"HeaderOnly", PictureFile(0), PIC_SAVE_OK, Header() + "{R}", 1},
        SaveCase{"Empty", "", PIC_SAVE_OK, Header() + "{R}", 1},
        SaveCase{"Three", PictureFile(3), PIC_SAVE_OK, PictureFile(3) + "{R}", 4},
        SaveCase{"ThreeAndAHundredBytes", PictureFile(3, 100), PIC_SAVE_OK, PictureFile(3) + "{R}", 4},
        SaveCase{"HeaderAnd293Bytes", PictureFile(0, 293), PIC_SAVE_OK, Header() + "{R}", 1},
        SaveCase{"FortyNine", PictureFile(49), PIC_SAVE_OK, PictureFile(49) + "{R}", 50},
        SaveCase{"Fifty", PictureFile(50), PIC_SAVE_FULL, "=", 50},
        SaveCase{"Sixty", PictureFile(60), PIC_SAVE_FULL, "=", 50},
        SaveCase{"OtherKind", "Some text file\n", PIC_SAVE_NOT_PICTURE_FILE, "=", PIC_LOAD_NOT_PICTURE_FILE},
        SaveCase{"ShortFile", "QUI", PIC_SAVE_NOT_PICTURE_FILE, "=", PIC_LOAD_NOT_PICTURE_FILE},
        SaveCase{"LowerCaseHeader", "quipics" + Record(1), PIC_SAVE_NOT_PICTURE_FILE, "=",
                 PIC_LOAD_NOT_PICTURE_FILE}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the table's stray-byte case through a load: the new picture must come back at index 3,
// directly behind the three old ones.
TEST_F(PictureLibrary, SavedIntoATrailingRestLoadsTheNewPicture) {
    Write(PictureFile(3, 100));
    ASSERT_EQ(SavePic(), PIC_SAVE_OK);
    ASSERT_EQ(LoadPics(), 4);
    for (int p = 0; p < 7; p++)
        for (int k = 0; k < 6; k++) {
            EXPECT_EQ(ptPics[3][p][k].x, ptSave[p][k].x);
            EXPECT_EQ(ptPics[3][p][k].y, ptSave[p][k].y);
        }
}

TEST_F(PictureLibrary, SaveWithoutAUsableName) {
    struct Case {
        std::string path;
    } cases[] = {{""}, {"/no/such/folder/new.qui"}};
    for (const Case& c : cases) {
        ASSERT_EQ(SetPictureFileName(c.path.c_str()), 1);
        EXPECT_EQ(SavePic(), PIC_SAVE_NO_FILE) << c.path;
    }
    // A folder is no picture file, and is never written.
    ASSERT_EQ(SetPictureFileName(dir.c_str()), 1);
    // A folder gets a code of its own, so a caller can tell it from a path that can't be opened or
    // created.
    EXPECT_EQ(SavePic(), PIC_SAVE_NOT_REGULAR_FILE);
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(PictureLibrary, ExistingFileThatCannotBeOpenedIsNeverTruncated) {
    Write(PictureFile(4));
    // Every open fails, for no reason the library can name.
    platform::SetFileFault(FileCall::Open, 1, -1, true);
    EXPECT_EQ(SavePic(), PIC_SAVE_NO_FILE);
    // The lasting fault has to go before the next part. An ordinary user gets no new fault below,
    // so the old one would still answer in place of the read-only file.
    platform::ClearFileFaults();
    EXPECT_EQ(Read(), PictureFile(4));
    // A file without write permission is told as read-only. Root may write any file: there
    // the open fails as the kernel refuses it to anyone else.
    ASSERT_EQ(file_modes::RealChmod(file.c_str(), 0444), 0);
    if (!file_modes::WriteRefused(file.c_str()))
        platform::SetFileFault(FileCall::Open, 1, -1, true, platform::FileError::NoPermission);
    EXPECT_EQ(SavePic(), PIC_SAVE_READ_ONLY);
    platform::ClearFileFaults();
    file_modes::RealChmod(file.c_str(), 0644);
    EXPECT_EQ(Read(), PictureFile(4));
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(PictureLibrary, PointWithoutASevenCharacterFieldIsNotWritten) {
    Write(PictureFile(2));
    // A figure wider than the board centres into x below 100.
    OffsetShapePoints(6, 600, 0);
    // A field is seven characters, three digits, a space and three digits. An x of 99 with a y of
    // 213 gives "99 213", only six, which would shift every field behind it, so the save is
    // refused before the file changes.
    EXPECT_EQ(SavePic(), PIC_SAVE_WRITE_FAILED);
    EXPECT_EQ(Read(), PictureFile(2));
}

// Runs `op` once for every call of `kind` it makes, with that call failing (or, with
// bytes >= 0, coming up short; with `lasting`, every later call of the kind failing too),
// rebuilding the file before each run with `prepare`. `also`, when not Count_, fails every
// call of a second kind from the start. `check` sees the result of every run in which
// the fault fired. Returns the runs.
int ForEveryFault(FileCall kind, int bytes, bool lasting, FileCall also, const std::function<void()>& prepare,
                  const std::function<int()>& op, const std::function<void(int result, int nth)>& check) {
    int runs = 0;
    // Ends the loop after 199 runs at the latest, even if a fault fires in each of them.
    for (int nth = 1; nth < 200; nth++) {
        // The file is prepared before the counts are reset, because prepare may call the library
        // itself, as the delete tests do with LoadPics. Those calls must not count towards nth,
        // nor meet the fault.
        prepare();
        platform::ResetFileCallCounts();
        platform::SetFileFault(kind, nth, bytes, lasting);
        if (also != FileCall::Count_) platform::SetFileFault(also, 1, -1, true);
        int result = op();
        // Read before the reset below, which starts the counting afresh.
        bool fired = platform::FileFaultsFired() > 0;
        platform::ResetFileCallCounts();
        // A run without a fired fault means op makes fewer than nth such calls, so all of them
        // have been tried. With two writes and no second kind, runs 1 and 2 fire, run 3 doesn't,
        // and the result is 2.
        if (!fired) break;
        runs++;
        check(result, nth);
    }
    return runs;
}

// One way for file calls to fail, shared by the save and delete tests. The defaults let most table
// rows give only name, kind and bytes.
struct FaultCase {
    const char* name;
    FileCall call;
    int bytes;
    bool lasting = false;
    FileCall also = FileCall::Count_;  // a second kind that fails throughout
};

// WriteMost stops at 293 bytes, one short of a record, so that a nearly complete record is not
// taken for a saved one. The last three rows break a write and also the call that could undo it. A
// kind that a save doesn't use for some file simply gives no runs.
const FaultCase kSaveFaults[] = {
    {"Open", FileCall::Open, -1},         {"Create", FileCall::Create, -1},
    {"Read", FileCall::Read, -1},         {"ShortRead", FileCall::Read, 10},
    {"Write", FileCall::Write, -1},       {"WriteNothing", FileCall::Write, 0},
    {"WriteOneByte", FileCall::Write, 1}, {"WriteMost", FileCall::Write, 293},
    {"Seek", FileCall::Seek, -1},         {"Sync", FileCall::Sync, -1},
    {"Close", FileCall::Close, -1},       {"Lock", FileCall::Lock, -1},
    {"Truncate", FileCall::Truncate, -1}, {"Remove", FileCall::Remove, -1},
    // Lasting faults: from the nth call on, every call of the kind fails (a disk that
    // stays full, a file system gone read-only).
    {"OpenLasting", FileCall::Open, -1, true},
    {"ReadLasting", FileCall::Read, -1, true},
    {"WriteLasting", FileCall::Write, -1, true},
    {"WriteMostLasting", FileCall::Write, 293, true},
    {"SeekLasting", FileCall::Seek, -1, true},
    {"SyncLasting", FileCall::Sync, -1, true},
    {"TruncateLasting", FileCall::Truncate, -1, true},
    {"WriteMostNoTruncate", FileCall::Write, 200, false, FileCall::Truncate},
    {"WriteMostNoSeek", FileCall::Write, 200, false, FileCall::Seek},
    {"WriteNoRemove", FileCall::Write, -1, false, FileCall::Remove},
};

struct SaveFaultFile {
    const char* name;
    std::string bytes;  // "" with exists false: no file yet
    // Separates "New" from "Empty": both have no bytes, but after a failed save the first must be
    // missing again and the second must still be there.
    bool exists;
};

const SaveFaultFile kSaveFiles[] = {
    {"New", "", false},
    {"Empty", "", true},
    {"HeaderOnly", PictureFile(0), true},
    {"Ten", PictureFile(10), true},
    {"ThreeAndARest", PictureFile(3, 150), true},
    {"HeaderAndARest", PictureFile(0, 200), true},
};

class SaveFaults : public PictureLibrary,
                   public ::testing::WithParamInterface<std::tuple<SaveFaultFile, FaultCase>> {};

// Makes each file call of a save fail in turn and holds the result code to its word: saved means
// the exact new bytes, any ordinary failure means the exact old ones, and only
// PIC_SAVE_NOT_RESTORED allows a change.
TEST_P(SaveFaults, EitherSavedOrAsItWas) {
    const SaveFaultFile& f = std::get<0>(GetParam());
    const FaultCase& fault = std::get<1>(GetParam());
    const std::string rec = FigureRecord();
    std::string saved;  // the file after a save that succeeded
    // Empty files are kept out of the division below, as size minus header length is unsigned and
    // would wrap round. For ThreeAndARest the body is 882 + 150 = 1032 bytes, 1032 / 294 gives 3,
    // and so the first 889 bytes stay and the record follows them.
    if (!f.exists || f.bytes.empty())
        saved = Header() + rec;
    else
        saved = f.bytes.substr(0, PICFILE_HEADER_LEN + (f.bytes.size() - PICFILE_HEADER_LEN) / PICRECORD_LEN *
                                                           PICRECORD_LEN) + rec;
    auto prepare = [&] {
        // Needed for the "New" case, where the run before may have created the file.
        fs::remove(file);
        if (f.exists) Write(f.bytes);
        nPicCnt = 0;
    };
    // The complete records of the old file: no failure may lose one.
    const size_t complete =
        f.bytes.empty() ? 0
                        : PICFILE_HEADER_LEN + (f.bytes.size() - PICFILE_HEADER_LEN) / PICRECORD_LEN * PICRECORD_LEN;
    int runs = ForEveryFault(fault.call, fault.bytes, fault.lasting, fault.also, prepare, SavePic, [&](int result,
                                                                                                        int nth) {
        if (result == PIC_SAVE_OK) {
            EXPECT_EQ(Read(), saved) << "call " << nth;
        } else if (result == PIC_SAVE_NOT_RESTORED) {
            // Reported as changed: it may be, but it still holds every picture it had.
            if (f.exists) {
                EXPECT_EQ(Read().substr(0, complete), f.bytes.substr(0, complete)) << "call " << nth;
            }
            EXPECT_TRUE(fault.lasting || fault.also != FileCall::Count_) << "a single failed call is undone, call " << nth;
        } else {
            // None of these files holds more than ten pictures, so a report of a full file could
            // only be a failure given the wrong code.
            EXPECT_NE(result, PIC_SAVE_FULL) << "call " << nth;
            // Covers both directions: a file begun by a failed save must be gone again, and an
            // existing one must not vanish.
            EXPECT_EQ(Exists(), f.exists) << "call " << nth;
            if (f.exists) {
                EXPECT_EQ(Read(), f.bytes) << "reported as left as it was, call " << nth;
            }
        }
        // A save that could not be undone may leave more behind, so only the other results are
        // held to a tidy folder.
        if (result != PIC_SAVE_NOT_RESTORED) {
            EXPECT_EQ(FilesInDir(), Exists() ? 1u : 0u) << "call " << nth;
        }
        EXPECT_EQ(platform::OpenFileCount(), 0u) << "call " << nth;
    });
    // Every save opens and writes, so no runs here would mean that the faults never reach the
    // library and the checks above never ran. Other kinds may rightly have none.
    if (fault.call == FileCall::Write || fault.call == FileCall::Open) {
        EXPECT_GE(runs, 1);
    }
    // With no fault left, the save goes through.
    fs::remove_all(dir);  // what a save that could not be undone left
    fs::create_directories(dir);
    prepare();
    EXPECT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(Read(), saved);
}

TEST_F(PictureLibrary, EveryWriteOfASaveIsCovered) {
    // The write paths: a new file (header, record), an empty file (header, record), an
    // existing one (record). Each has at least one write that the fault test makes fail.
    struct Case {
        bool exists;
        std::string bytes;
        // A file with only a header takes two writes, as a new or empty one does. Once there are
        // pictures, the record is the only write.
        int writes;
    } cases[] = {{false, "", 2}, {true, "", 2}, {true, PictureFile(0), 2}, {true, PictureFile(5), 1}};
    for (const Case& c : cases) {
        fs::remove(file);
        if (c.exists) Write(c.bytes);
        platform::ResetFileCallCounts();
        ASSERT_EQ(SavePic(), PIC_SAVE_OK);
        EXPECT_EQ(platform::FileCallCount(FileCall::Write), c.writes);
        EXPECT_EQ(platform::OpenFileCount(), 0u);
    }
}

TEST_F(PictureLibrary, FailedSaveWhoseUndoAlsoFailsLosesNoPicture) {
    // The disk fills part way through the record and the file cannot be cut back: the
    // rest is an incomplete record, which no load counts and the next save overwrites.
    // The file did change, and the result says so.
    Write(PictureFile(6));
    platform::SetFileFault(FileCall::Write, 1, 200);
    platform::SetFileFault(FileCall::Truncate, 1, -1, true);
    EXPECT_EQ(SavePic(), PIC_SAVE_NOT_RESTORED);
    platform::ResetFileCallCounts();
    // Compares just the first 7 + 6 * 294 = 1771 bytes, since part of the broken record may follow
    // them. Up to 200 such bytes are less than a record, so the load below still counts 6.
    EXPECT_EQ(Read().substr(0, PictureFile(6).size()), PictureFile(6));
    EXPECT_EQ(LoadPics(), 6);
    EXPECT_EQ(SavePic(), PIC_SAVE_OK);
    EXPECT_EQ(Read(), PictureFile(6) + FigureRecord());
}

// Joins both names, as in "Ten_WriteLasting", because googletest needs a different name for each
// combination.
std::string FaultName(const ::testing::TestParamInfo<std::tuple<SaveFaultFile, FaultCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(All, SaveFaults,
                         ::testing::Combine(::testing::ValuesIn(kSaveFiles), ::testing::ValuesIn(kSaveFaults)),
                         FaultName);

// ---- DeletePics ---------------------------------------------------------------------------

// The file after deleting from a file of `count` pictures those with the given seeds.
std::string Without(int count, const std::vector<int>& marked, int kept_beyond = 0) {
    std::string s = Header();
    for (int n = 0; n < count; n++)
        if (std::find(marked.begin(), marked.end(), n) == marked.end()) s += Record(n);
    // The seeds go on from count, so Without(50, {2, 3}, 10) holds records 0 to 59 except 2 and 3.
    // That is what remains of PictureFile(60) when the last ten could not be marked.
    for (int n = 0; n < kept_beyond; n++) s += Record(count + n);
    return s;
}

struct DeleteCase {
    const char* name;
    std::string before;
    std::vector<int> marked;
    std::string after;
};

class DeleteTable : public PictureLibrary, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTable, RewritesWithoutTheMarkedPictures) {
    const DeleteCase& c = GetParam();
    Write(c.before);
    // DeletePics works on the state a load leaves, so the count is stored first, as a caller does,
    // and the flags are set by index into the loaded pictures.
    nPicCnt = (int16_t)LoadPics();
    for (int n : c.marked) nDeleteFlag[n] = 1;
    // In the files with more than fifty records, index 49 is a real picture, and the expected
    // bytes still contain it.
    nDeleteFlag[49] = 2;  // only 1 marks a picture
    EXPECT_EQ(DeletePics(), PIC_DELETE_OK);
    EXPECT_EQ(Read(), c.after);
    // Count and flags are cleared, so a caller has to load again before it shows or marks
    // pictures.
    EXPECT_EQ(nPicCnt, 0);
    for (int16_t f : nDeleteFlag) EXPECT_EQ(f, 0);
    EXPECT_EQ(FilesInDir(), 1u);
}

// Marks reach only the fifty pictures that can be loaded, and the complete records behind them are
// carried over. An incomplete rest is dropped even when nothing is marked: 53 records and 20 bytes
// become 53 records.
INSTANTIATE_TEST_SUITE_P(
    Files, DeleteTable,
    ::testing::Values(DeleteCase{"NoMarksSameBytes", PictureFile(12), {}, PictureFile(12)},
                      DeleteCase{"Some", PictureFile(12), {0, 5, 11}, Without(12, {0, 5, 11})},
                      DeleteCase{"All", PictureFile(3), {0, 1, 2}, Header()},
                      DeleteCase{"HeaderOnly", PictureFile(0), {}, Header()},
                      DeleteCase{"TrailingRestDropped", PictureFile(4, 100), {1}, Without(4, {1})},
                      DeleteCase{"BeyondTheFiftiethKept", PictureFile(60), {2, 3}, Without(50, {2, 3}, 10)},
                      DeleteCase{"BeyondTheFiftiethKeptNoMarks", PictureFile(53, 20), {}, PictureFile(53)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureLibrary, DeletingEveryPictureLeavesAFileThatLoads) {
    Write(PictureFile(5));
    nPicCnt = (int16_t)LoadPics();
    for (int n = 0; n < 5; n++) nDeleteFlag[n] = 1;
    ASSERT_EQ(DeletePics(), PIC_DELETE_OK);
    // The header stays, which makes the file load as 0 pictures. Without it the load would answer
    // PIC_LOAD_EMPTY.
    EXPECT_EQ(fs::file_size(file), 7u);
    EXPECT_EQ(LoadPics(), 0);
}

// The two offsets are the first points of pieces 3 and 4 in the second record. Reading and
// encoding those fields anew would change their characters, so the test passes only if kept
// records are copied as raw bytes.
TEST_F(PictureLibrary, DeleteKeepsDamagedPicturesByteForByte) {
    std::string bytes = PictureFile(3);
    std::memcpy(&bytes[7 + 294 * 1 + 42 * 3], " 12  34", 7);   // readable, but not "%d %d"
    std::memcpy(&bytes[7 + 294 * 1 + 42 * 4], "9999999", 7);   // clamped when read
    Write(bytes);
    nPicCnt = (int16_t)LoadPics();
    nDeleteFlag[0] = 1;
    ASSERT_EQ(DeletePics(), PIC_DELETE_OK);
    // The first record is gone, and the other two, 588 bytes from offset 301, are unchanged,
    // damage included.
    EXPECT_EQ(Read(), Header() + bytes.substr(7 + 294, 294 * 2));
}

TEST_F(PictureLibrary, DeleteNeverLosesRecordsAFailedLoadLeftOut) {
    Write(PictureFile(8));
    platform::SetFileFault(FileCall::Read, 4, -1);  // the third record cannot be read
    nPicCnt = (int16_t)LoadPics();
    // Header and two records are reads 1 to 3, so the load ends at two pictures although the file
    // holds eight. A rewrite from the loaded pictures alone would lose six; all but the marked one
    // must remain. The fault fires once, so the delete itself reads without trouble.
    ASSERT_EQ(nPicCnt, 2);
    nDeleteFlag[0] = 1;
    ASSERT_EQ(DeletePics(), PIC_DELETE_OK);
    EXPECT_EQ(Read(), Without(8, {0}));
}

TEST_F(PictureLibrary, DeleteWithoutAFileFails) {
    ASSERT_EQ(SetPictureFileName(""), 1);
    nPicCnt = 3;
    nDeleteFlag[1] = 1;
    EXPECT_EQ(DeletePics(), PIC_DELETE_FAILED);
    // Cleared on failure too, so old marks can't be applied to a later load.
    EXPECT_EQ(nPicCnt, 0);
    EXPECT_EQ(nDeleteFlag[1], 0);
}

// Removed after the load: nothing is made in its place, and the caller can say so.
TEST_F(PictureLibrary, DeleteOnAFileThatWasRemovedSaysItIsGone) {
    Write(PictureFile(4));
    nPicCnt = (int16_t)LoadPics();
    std::filesystem::remove(file);
    nDeleteFlag[0] = 1;
    EXPECT_EQ(DeletePics(), PIC_DELETE_FILE_GONE);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(nDeleteFlag[0], 0);
}

// The file is checked again at the time of the delete. What the earlier load found says nothing
// about the contents that are there now.
TEST_F(PictureLibrary, DeleteRefusesAFileThatIsNoLongerAPictureFile) {
    Write(PictureFile(4));
    nPicCnt = (int16_t)LoadPics();
    Write("replaced by something else");
    nDeleteFlag[0] = 1;
    EXPECT_EQ(DeletePics(), PIC_DELETE_FAILED);
    EXPECT_EQ(Read(), "replaced by something else");
}

TEST_F(PictureLibrary, DeleteLeavesAReadOnlyFileAlone) {
    Write(PictureFile(4));
    ASSERT_EQ(file_modes::RealChmod(file.c_str(), 0444), 0);
    nPicCnt = (int16_t)LoadPics();
    nDeleteFlag[1] = 1;
    int result = PIC_DELETE_OK;
    // In a folder the user may write, the system would allow a new file to be renamed over the
    // read-only one. The refusal therefore has to come from the library's regard for the file's
    // own permissions.
    if (file_modes::RealRoot()) {
        // Root may write any file: try as an ordinary user, in a folder that user may write.
        ::chmod(dir.c_str(), 0777);
        // Rights are given up in a child process, so the test program itself stays root. The child
        // has copies of the loaded count and flags and leaves through _exit, which skips the
        // parent's cleanup and test reporting.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!file_modes::BecomeNobody()) ::_exit(2);
            ::_exit(DeletePics() == PIC_DELETE_FAILED ? 0 : 1);
        }
        // The child's exit code carries the answer: 0 for a refused delete, 1 for any other
        // result, and 2 when it could not change user, which says nothing about the library.
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "cannot become an ordinary user";
        result = WEXITSTATUS(status) == 0 ? PIC_DELETE_FAILED : PIC_DELETE_OK;
    } else {
        result = DeletePics();
    }
    EXPECT_EQ(result, PIC_DELETE_FAILED);
    EXPECT_EQ(Read(), PictureFile(4));
    EXPECT_EQ(FilesInDir(), 1u);
    file_modes::RealChmod(file.c_str(), 0644);
}

TEST_F(PictureLibrary, DeleteKeepsThePermissions) {
    Write(PictureFile(4));
    ::chmod(file.c_str(), 0640);
    nPicCnt = (int16_t)LoadPics();
    nDeleteFlag[2] = 1;
    ASSERT_EQ(DeletePics(), PIC_DELETE_OK);
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask leaves only the permission bits, as st_mode also holds the file type. A rewrite
    // through a new file would lose 0640 unless the mode is carried over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

const FaultCase kDeleteFaults[] = {
    {"Open", FileCall::Open, -1},         {"Read", FileCall::Read, -1},       {"ShortRead", FileCall::Read, 3},
    {"Seek", FileCall::Seek, -1},         {"Create", FileCall::Create, -1},   {"Write", FileCall::Write, -1},
    {"WriteNothing", FileCall::Write, 0}, {"WriteMost", FileCall::Write, 293}, {"Sync", FileCall::Sync, -1},
    {"Close", FileCall::Close, -1},       {"Rename", FileCall::Rename, -1},   {"Lock", FileCall::Lock, -1},
    {"Truncate", FileCall::Truncate, -1},
    {"ReadLasting", FileCall::Read, -1, true},
    {"SeekLasting", FileCall::Seek, -1, true},
    {"WriteLasting", FileCall::Write, -1, true},
    {"WriteMostLasting", FileCall::Write, 293, true},
    {"SyncLasting", FileCall::Sync, -1, true},
    {"TruncateLasting", FileCall::Truncate, -1, true},
    {"RenameLasting", FileCall::Rename, -1, true},
};

struct DeleteFaultFile {
    const char* name;
    // Complete records, and stray bytes behind them.
    int count, trailing;
    std::vector<int> marked;
    std::string after;
    bool hardLinked = false;  // the file has a second name, so it is rewritten in place
};

class DeleteFaults : public PictureLibrary,
                     public ::testing::WithParamInterface<std::tuple<DeleteFaultFile, FaultCase>> {};

// Makes each file call of a delete fail in turn, for a file with one name and for one with two.
// Either the new contents are in place or the old ones are untouched; the one exception is a
// rewrite in place that breaks off, which must be recoverable.
TEST_P(DeleteFaults, EitherRewrittenOrAsItWas) {
    const DeleteFaultFile& f = std::get<0>(GetParam());
    const FaultCase& fault = std::get<1>(GetParam());
    const std::string before = PictureFile(f.count, f.trailing);
    const std::string other = (dir / "other-name.qui").string();
    auto prepare = [&] {
        // The whole folder is rebuilt, because a run may leave a second name or a half-written
        // file, and create_hard_link fails if the name already exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(before);
        if (f.hardLinked) fs::create_hard_link(file, other);
        platform::ResetFileCallCounts();
        nPicCnt = (int16_t)LoadPics();
        for (int n : f.marked) nDeleteFlag[n] = 1;
    };
    // The finished contents of a rewrite in place wait in a state folder of this case's own.
    const fs::path state = dir.string() + "_state";
    quiltora_test::ScopedEnv xdg("XDG_STATE_HOME", state.string());
    auto keptCopies = [&] {
        std::vector<std::string> kept;
        // The folder need not exist. With an error code the iterator is then simply at its end and
        // the list stays empty, where the other form would throw.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(platform::RewriteKeepFolder(), ec))
            if (e.is_regular_file()) kept.push_back(e.path().string());
        return kept;
    };
    const size_t names = f.hardLinked ? 2u : 1u;
    int runs = ForEveryFault(fault.call, fault.bytes, fault.lasting, fault.also, prepare, DeletePics,
                             [&](int result, int nth) {
        if (result == PIC_DELETE_NOT_RESTORED) {
            // Only a rewrite in place breaks off half way, and then its finished contents
            // wait beside the file, and the next write finishes it.
            EXPECT_TRUE(f.hardLinked && fault.lasting) << "call " << nth;
            auto kept = keptCopies();
            ASSERT_EQ(kept.size(), 1u) << "call " << nth;
            std::ifstream in(kept[0], std::ios::binary);
            const std::string copy(std::istreambuf_iterator<char>(in), {});
            ASSERT_GE(copy.size(), f.after.size()) << "call " << nth;
            // Only the end of the copy is compared, so that it may hold something of its own
            // before the new contents.
            EXPECT_EQ(copy.substr(copy.size() - f.after.size()), f.after) << "the new contents, call " << nth;
            EXPECT_EQ(FilesInDir(), names) << "nothing beside the file, call " << nth;
        } else {
            EXPECT_EQ(Read(), result == PIC_DELETE_OK ? f.after : before) << "call " << nth;
            EXPECT_EQ(FilesInDir(), names) << "no temporary file is left, call " << nth;
        }
        if (f.hardLinked) {
            // Renaming a new file over one name would leave the other with the old pictures. Both
            // must go on naming the same file, whatever the result.
            EXPECT_TRUE(fs::equivalent(file, other)) << "the names stay one file, call " << nth;
        }
        EXPECT_EQ(platform::OpenFileCount(), 0u) << "call " << nth;
        EXPECT_EQ(nPicCnt, 0);
        for (int16_t flag : nDeleteFlag) EXPECT_EQ(flag, 0);
        if (result == PIC_DELETE_NOT_RESTORED) {
            // The next write of the file (here a save) finishes the rewrite first.
            platform::ResetFileCallCounts();
            ASSERT_EQ(SavePic(), PIC_SAVE_OK) << "call " << nth;
            // Both steps must show: the interrupted delete is completed and the new picture stands
            // behind its result. A save straight onto the half-written file would not give these
            // bytes.
            EXPECT_EQ(Read(), f.after + FigureRecord()) << "call " << nth;
            EXPECT_EQ(FilesInDir(), names) << "call " << nth;
            EXPECT_TRUE(keptCopies().empty()) << "call " << nth;
        }
    });
    // A file with two names is rewritten in place, so it need not reach a rename and is left out
    // of that demand.
    if (fault.call == FileCall::Write || fault.call == FileCall::Create ||
        (fault.call == FileCall::Rename && !f.hardLinked)) {
        EXPECT_GE(runs, 1);
    }
    prepare();
    EXPECT_EQ(DeletePics(), PIC_DELETE_OK);
    EXPECT_EQ(Read(), f.after);
    if (f.hardLinked) {
        EXPECT_TRUE(fs::equivalent(file, other));
    }
    EXPECT_TRUE(keptCopies().empty());
    fs::remove_all(state);
}

// HardLinked shrinks from 7 + 6 * 294 + 40 = 1811 bytes to 7 + 4 * 294 = 1183, so a rewrite in
// place has to cut the file as well as write it. Beyond50 has its mark in the loaded part and five
// records behind it that must be kept.
const DeleteFaultFile kDeleteFiles[] = {
    {"Some", 6, 0, {1, 4}, Without(6, {1, 4})},
    {"All", 2, 0, {0, 1}, Header()},
    {"Beyond50", 55, 9, {0}, Without(50, {0}, 5)},
    {"HardLinked", 6, 40, {0, 5}, Without(6, {0, 5}), true},
};

std::string DeleteFaultName(const ::testing::TestParamInfo<std::tuple<DeleteFaultFile, FaultCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(All, DeleteFaults,
                         ::testing::Combine(::testing::ValuesIn(kDeleteFiles), ::testing::ValuesIn(kDeleteFaults)),
                         DeleteFaultName);

// ---- CenterPic, names, lClearString -------------------------------------------------------

TEST_F(PictureLibrary, CenterPicFrame) {
    // A figure 101 wide and 100 high with its box at (20, 150).
    DefineTangShapes();
    // Before the corner below is set, the box runs from (20, 150). Moving one point to (121, 250)
    // makes it 101 wide and 100 high; the odd width shows that the half is rounded down, 209 / 2 =
    // 104.
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = {(int16_t)(20 + 10 * i), (int16_t)(150 + 10 * k)};
    SHAPE[3].ptcurr[2] = {121, 250};  // the far corner
    SHAPE[5].ptcurr[4] = {900, 900};  // points 4 and 5 take no part
    SHAPE[5].ptcurr[5] = {-900, -900};
    tangshape before[7];
    std::memcpy(before, SHAPE, sizeof before);
    CenterPic();
    // nXadd = (310 - 101) / 2 = 104, nYadd = (323 - 100) / 2 = 111: the box starts at (418, 213).
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) {
            // Every point moves by the same amount, also points 4 and 5, which don't count for the
            // box. The x of 900 becomes 900 - 20 + 418 = 1298.
            EXPECT_EQ(ptSave[i][k].x, SHAPE[i].ptcurr[k].x - 20 + 418);
            EXPECT_EQ(ptSave[i][k].y, SHAPE[i].ptcurr[k].y - 150 + 213);
        }
    EXPECT_EQ(ptSave[3][2].x, 519);
    // Centring writes to ptSave only. The pieces on the board must stay where the player put them.
    EXPECT_EQ(std::memcmp(before, SHAPE, sizeof before), 0);
}

TEST_F(PictureLibrary, CenteredFiguresOnTheBoardAlwaysEncode) {
    // Any figure within the whole board gives fields of exactly seven characters.
    for (int spread : {0, 100, 300, 500}) {
        DefineTangShapes();
        // Piece 6 moves furthest: a spread of 500 gives it 503 to the right and 104 + 200 = 304
        // down. A spread of 300 leaves the vertical offset at 104 for every piece, which tests a
        // figure that is wide but not tall.
        for (int i = 0; i < 7; i++) OffsetShapePoints(i, 3 + spread * i / 6, 104 + (spread % 300) * i / 6);
        CenterPic();
        char rec[PICRECORD_LEN];
        EXPECT_TRUE(EncodePicRecord(ptSave, rec)) << spread;
    }
}

TEST(PictureNames, PathsThatDoNotFitAreRefused) {
    // The longest path that fits: 119 characters and the terminator make 120. One more character
    // is refused.
    std::string fits(119, 'a');
    std::string tooLong(120, 'b');
    ASSERT_EQ(SetPictureFileName(fits.c_str()), 1);
    EXPECT_EQ(std::string(szFile), fits);
    EXPECT_EQ(SetPictureFileName(tooLong.c_str()), 0);
    EXPECT_EQ(std::string(szFile), fits);  // unchanged, never cut short
    EXPECT_EQ(SetPictureFileName(nullptr), 0);
    // An empty name is accepted and clears the path, while a null pointer is refused.
    EXPECT_EQ(SetPictureFileName(""), 1);
    EXPECT_EQ(szFile[0], '\0');
}

TEST(PictureNames, ClearString) {
    struct Case {
        const char* text;
    } cases[] = {{""}, {"a"}, {"C:\\PICS\\ANIMALS.QUI"}};
    for (const Case& c : cases) {
        char buf[40];
        // The filler makes it visible where the clearing stops. The longest text is 19 characters,
        // so the byte checked behind its terminator is still inside the buffer.
        std::memset(buf, 'Z', sizeof buf);
        std::strcpy(buf, c.text);
        size_t len = std::strlen(c.text);
        EXPECT_EQ(lClearString(buf), nullptr);
        for (size_t i = 0; i <= len; i++) EXPECT_EQ(buf[i], '\0');
        EXPECT_EQ(buf[len + 1], 'Z');  // stops at the terminator
    }
}

}  // namespace
