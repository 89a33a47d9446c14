// The names of figures: the names file beside a picture file, the player's own names and the
// bundled library's, looked up in that order by the figure's content; sanitised names;
// damaged, unreadable and unwritable files told once while the game goes on; and picture
// files whose bytes naming never touches.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "pictures/figure_names.h"
#include "pictures/progress_store.h"
#include "platform/file_access.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/file_modes.h"
#include "tests/support/picture_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_folder.h"

namespace fs = std::filesystem;
using quiltora_test::ScopedEnv;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Makes the folders on the way, replaces what the file held, and has it closed when the statement
// ends, so the game reads the full text straight afterwards.
void WriteText(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

// Figure n of our own: the grid figure with its square moved down by 3n pixels, so that
// every n has a key of its own (a figure only moved as a whole keeps its key).
void Figure(int n, POINT pts[7][6]) {
    picture_test::GridFigure(0, pts);
    for (int k = 0; k < 6; k++) pts[3][k].y = int16_t(pts[3][k].y + 3 * n);
}

uint64_t KeyOf(int n) {
    POINT pts[7][6];
    Figure(n, pts);
    return ProgressKey(pts);
}

// A picture file of the given figures, in that order.
std::string PictureFileOf(const std::vector<int>& figures) {
    std::string bytes = picture_test::Header();
    // Position in the list is the picture's index and n its figure: {2, 1, 0} puts figure 2 at
    // index 0. The tests on reordered files need the two to differ.
    for (int n : figures) {
        POINT pts[7][6];
        Figure(n, pts);
        bytes += picture_test::PictureRecord(pts);
    }
    return bytes;
}

// Opens a picture file as the game does: szFile and its table.
void Open(const fs::path& file) {
    // SetPictureFileName comes first because LoadPics reads the file it names. A failed ASSERT
    // leaves this helper only; the calling test goes on.
    ASSERT_TRUE(SetPictureFileName(file.c_str()));
    nPicCnt = (int16_t)LoadPics();
    ASSERT_GT(nPicCnt, 0);
}

// Gives a test a folder tree of its own and points HOME, the state folder and the data folder into
// it, so that the player's names and the bundled library's are both files the test writes. The
// names code keeps what it has read between calls, which is why it is reset before and after a
// test.
class FigureNames : public ::testing::Test {
protected:
    fs::path root;
    std::unique_ptr<ScopedEnv> home, state, data;
    void SetUp() override {
        root = folder_test::FreshTestFolder("quiltora-names-");
        // The environment is set before the resets below, so whatever names are read after them
        // come from this test's folders. The state folder is not made here: saving a player's name
        // has to make it.
        home = std::make_unique<ScopedEnv>("HOME", (root / "home").string());
        state = std::make_unique<ScopedEnv>("XDG_STATE_HOME", (root / "state").string());
        data = std::make_unique<ScopedEnv>("QUILTORA_DATA_DIR", (root / "data").string());
        fs::create_directories(root / "data" / "pictures");
        fs::create_directories(root / "mine");
        ResetGameState();
        ProgressReset();
        FigureNamesReset();
        platform::ClearFileFaults();
    }
    void TearDown() override {
        platform::ClearFileFaults();
        FigureNamesReset();
        // With an error code these calls report failure instead of throwing out of TearDown.
        // Folders get their owner's rights back first: an ordinary user can remove nothing from
        // the 0555 folder that the read-only test leaves.
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(root, ec))
            if (e.is_directory(ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    fs::path Players() const { return root / "state" / "quiltoras" / "names"; }
    // The folder, not one file: names files in it are looked up whatever they are called, as
    // LIB.names and MORE.names show.
    fs::path Bundled() const { return root / "data" / "pictures"; }
};

// ---- Names as they are kept ---------------------------------------------------------------

struct SanitiseCase {
    const char* name;
    std::string given;
    std::string kept;
};

class Sanitise : public ::testing::TestWithParam<SanitiseCase> {};

TEST_P(Sanitise, KeepsPrintableUtf8WithinTheCap) { EXPECT_EQ(SanitiseFigureName(GetParam().given), GetParam().kept); }

// Some literals are split in two because a hex escape takes in every hex digit that follows:
// "\x7f" "fast" would otherwise run on into the f and a. CutAtTheCap expects 80 letters cut to the
// cap. In CapCountsCharacters the first two-byte letter brings the count to the cap and stays
// whole, one byte over it, while the second is dropped. In NoSpaceAtTheCut letters fill the cap,
// so nothing after them survives, the space included.
INSTANTIATE_TEST_SUITE_P(
    Names, Sanitise,
    ::testing::Values(
        SanitiseCase{"Plain", "Cat", "Cat"},
        SanitiseCase{"Utf8Kept", "Caf\xc3\xa9 \xe2\x98\x95", "Caf\xc3\xa9 \xe2\x98\x95"},
        SanitiseCase{"ControlsBecomeOneSpace", "Running\t\r\nman\x01\x7f" "fast", "Running man fast"},
        SanitiseCase{"C1ControlGoes", "a\xc2\x85" "b", "a b"},
        SanitiseCase{"SpacesTrimmedAndJoined", "   two    words  ", "two words"},
        SanitiseCase{"InvalidBytesDropped", "ca\xff" "t\xc3", "cat"},
        SanitiseCase{"OverlongDropped", "a\xc0\xaf" "b", "ab"},
        SanitiseCase{"OnlyControls", "\t\n\x1b", ""},
        SanitiseCase{"CutAtTheCap", std::string(80, 'x'), std::string(kMaxFigureNameChars, 'x')},
        // The cap counts characters, not bytes, and never cuts one in half.
        SanitiseCase{"CapCountsCharacters", std::string(kMaxFigureNameChars - 1, 'x') + "\xc3\xa9\xc3\xa9",
                     std::string(kMaxFigureNameChars - 1, 'x') + "\xc3\xa9"},
        // A space at the cap is not left dangling.
        SanitiseCase{"NoSpaceAtTheCut", std::string(kMaxFigureNameChars, 'x') + " y", std::string(kMaxFigureNameChars, 'x')}),
    quiltora_test::ByName{});

struct PathCase {
    const char* name;
    const char* picture;
    const char* names;
};

class NamesPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(NamesPath, ReplacesTheExtension) { EXPECT_EQ(FigureNamesPathFor(GetParam().picture), GetParam().names); }

// A dot begins an extension only inside the last part of the path and not at its start: in
// /a.b/pics the dot belongs to the folder and in .pics it opens the name, so .names is added. In
// mine.qui it replaces .qui. An empty path stays empty.
INSTANTIATE_TEST_SUITE_P(Paths, NamesPath,
                         ::testing::Values(PathCase{"Bundled", "/usr/share/quiltoras/pictures/ANIMALS.QUI",
                                                    "/usr/share/quiltoras/pictures/ANIMALS.names"},
                                           PathCase{"LowerCase", "mine.qui", "mine.names"},
                                           PathCase{"NoExtension", "/a.b/pics", "/a.b/pics.names"},
                                           PathCase{"HiddenName", "/home/kim/.pics", "/home/kim/.pics.names"},
                                           PathCase{"None", "", ""}),
                         quiltora_test::ByName{});

TEST(NamesText, ReadsWhatItWritesAndSkipsLinesItCannotRead) {
    const std::map<uint64_t, std::string> names = {{0x0123456789abcdefull, "Cat"}, {0xfedcba9876543210ull, "Caf\xc3\xa9"}};
    const std::string text = FigureNamesText(names);
    // The map is ordered by key, so the lines come out in key order, each key as 16 hexadecimal
    // digits with its leading zeros.
    EXPECT_EQ(text, "quiltoras names 1\n0123456789abcdef Cat\nfedcba9876543210 Caf\xc3\xa9\n");
    std::map<uint64_t, std::string> back;
    int nBad = -1;
    ASSERT_TRUE(ParseFigureNames(text, &back, &nBad));
    EXPECT_EQ(back, names);
    EXPECT_EQ(nBad, 0);
    // Lines from another system, a short key, no name, a key of no hexadecimal digits.
    ASSERT_TRUE(ParseFigureNames("quiltoras names 1\r\n0123456789abcdef Cat\r\n0123 Dog\r\nfedcba9876543210\r\n"
                                 "zzzzzzzzzzzzzzzz Owl\r\n\r\nfedcba9876543210  Two  words \r\n",
                                 &back, &nBad));
    // Of the lines after the first, Cat is read; 0123 is too short a key, the bare
    // fedcba9876543210 has no name and the z key is not hexadecimal, which makes 3 bad ones. The
    // blank line is not counted. The last line gives the second key again, this time with a name,
    // cleaned to "Two words".
    EXPECT_EQ(back, (std::map<uint64_t, std::string>{{0x0123456789abcdefull, "Cat"}, {0xfedcba9876543210ull, "Two words"}}));
    EXPECT_EQ(nBad, 3);
    // A wrong first line refuses the whole text, however good the lines after it, and empties the
    // map instead of leaving the names of the call before.
    EXPECT_FALSE(ParseFigureNames("quiltoras progress 1\n0123456789abcdef Cat\n", &back, &nBad));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(ParseFigureNames("", &back, &nBad));
}

// ---- Beside the picture file ------------------------------------------------------------

TEST_F(FigureNames, ANameGoesBesideThePictureFileWhoseBytesStayAsTheyWere) {
    const fs::path pics = root / "mine" / "Pics.QUI";
    const std::string bytes = PictureFileOf({0, 1, 2});
    WriteText(pics, bytes);
    fs::permissions(pics, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Open(pics);
    EXPECT_EQ(FigureName(1), "");
    EXPECT_FALSE(fs::exists(root / "mine" / "Pics.names")) << "looking up writes nothing";

    ASSERT_TRUE(SetFigureName(1, "  Running\tman "));
    ASSERT_TRUE(SetFigureName(2, "Owl"));
    EXPECT_EQ(ReadText(pics), bytes);
    // Which of the two keys is smaller is not fixed here, so the expected text is put in key order
    // with min and max, each name following its own key.
    EXPECT_EQ(ReadText(root / "mine" / "Pics.names"),
              "quiltoras names 1\n" + ProgressKeyText(std::min(KeyOf(1), KeyOf(2))) + " " +
                  (KeyOf(1) < KeyOf(2) ? "Running man\n" : "Owl\n") + ProgressKeyText(std::max(KeyOf(1), KeyOf(2))) +
                  " " + (KeyOf(1) < KeyOf(2) ? "Owl\n" : "Running man\n"));
    EXPECT_EQ(fs::status(root / "mine" / "Pics.names").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "a new names file may be read by whoever reads the pictures";
    EXPECT_FALSE(fs::exists(Players())) << "the player's names are left alone";
    EXPECT_EQ(FigureName(0), "");
    EXPECT_EQ(FigureName(1), "Running man");
    EXPECT_EQ(FigureName(2), "Owl");
    // Three pictures have indices 0 to 2, so 3 is one past the end: the lookup gives no name and
    // the setter returns false.
    EXPECT_EQ(FigureName(3), "") << "no such picture";
    EXPECT_FALSE(SetFigureName(3, "Nothing"));

    // A new run reads them from the file.
    FigureNamesReset();
    EXPECT_EQ(FigureName(1), "Running man");
    // Taken away again.
    ASSERT_TRUE(SetFigureName(1, ""));
    EXPECT_EQ(FigureName(1), "");
    EXPECT_EQ(FigureName(2), "Owl");
    EXPECT_EQ(ReadText(pics), bytes);
    for (const auto& e : fs::directory_iterator(root / "mine"))
        EXPECT_TRUE(e.path().filename() == "Pics.QUI" || e.path().filename() == "Pics.names") << e.path();
}

TEST_F(FigureNames, ReorderedAndCopiedFilesKeepTheNamesOfTheirFigures) {
    const fs::path pics = root / "mine" / "pics.qui";
    WriteText(pics, PictureFileOf({0, 1, 2}));
    Open(pics);
    ASSERT_TRUE(SetFigureName(0, "Zero"));
    ASSERT_TRUE(SetFigureName(2, "Two"));

    // The same figures the other way round.
    WriteText(pics, PictureFileOf({2, 1, 0}));
    Open(pics);
    // Index 0 now holds figure 2. The names file was not rewritten, so the name follows the key
    // and not the position.
    EXPECT_EQ(FigureName(0), "Two");
    EXPECT_EQ(FigureName(1), "");
    EXPECT_EQ(FigureName(2), "Zero");

    // Copied under another name with its names file, in another folder.
    fs::create_directories(root / "other");
    fs::copy_file(pics, root / "other" / "Copy.QUI");
    fs::copy_file(root / "mine" / "pics.names", root / "other" / "Copy.names");
    Open(root / "other" / "Copy.QUI");
    EXPECT_EQ(FigureName(0), "Two");
    EXPECT_EQ(FigureName(2), "Zero");
}

TEST_F(FigureNames, ABundledFigureCopiedIntoAFileOfThePlayersKeepsItsName) {
    WriteText(Bundled() / "LIB.QUI", PictureFileOf({0, 1}));
    WriteText(Bundled() / "LIB.names", FigureNamesText({{KeyOf(0), "Cat"}, {KeyOf(1), "Dog"}}));
    // There is no MORE.QUI: a names file of the library counts without pictures beside it.
    WriteText(Bundled() / "MORE.names", FigureNamesText({{KeyOf(4), "Owl"}}));
    WriteText(root / "mine" / "mine.qui", PictureFileOf({5, 1, 4}));
    Open(root / "mine" / "mine.qui");
    EXPECT_EQ(FigureName(0), "");
    EXPECT_EQ(FigureName(1), "Dog");
    EXPECT_EQ(FigureName(2), "Owl");
    // Found by the key alone too, with no picture file at all.
    EXPECT_EQ(FigureNameOfKey(KeyOf(0), ""), "Cat");
}

TEST_F(FigureNames, BesideThenThePlayersThenTheBundledNames) {
    WriteText(Bundled() / "LIB.names", FigureNamesText({{KeyOf(0), "Bundled"}, {KeyOf(1), "Bundled"}, {KeyOf(2), "Bundled"}}));
    WriteText(Players(), FigureNamesText({{KeyOf(0), "Players"}, {KeyOf(1), "Players"}}));
    WriteText(root / "mine" / "mine.QUI", PictureFileOf({0, 1, 2, 3}));
    // Each source knows one figure fewer than the next: library 0 to 2, player 0 and 1, beside
    // only 0. So figure 0 can be had from all three, and figures 1, 2 and 3 fall through one place
    // further each.
    WriteText(root / "mine" / "mine.names", FigureNamesText({{KeyOf(0), "Beside"}}));
    Open(root / "mine" / "mine.QUI");
    EXPECT_EQ(FigureName(0), "Beside");
    EXPECT_EQ(FigureName(1), "Players");
    EXPECT_EQ(FigureName(2), "Bundled");
    EXPECT_EQ(FigureName(3), "");
    // A file with no names file beside it: the player's and the library's.
    WriteText(root / "mine" / "bare.QUI", PictureFileOf({0, 1, 2, 3}));
    Open(root / "mine" / "bare.QUI");
    EXPECT_EQ(FigureName(0), "Players");
    EXPECT_EQ(FigureName(2), "Bundled");
    // Taking a name away takes it from beside the file and from the player's names: the
    // library's shows again.
    Open(root / "mine" / "mine.QUI");
    ASSERT_TRUE(SetFigureName(0, ""));
    // Only the removal from both files lets "Bundled" through: had the player's entry stayed,
    // "Players" would show.
    EXPECT_EQ(FigureName(0), "Bundled");
}

TEST_F(FigureNames, ANameThatCannotGoBesideTheFileGoesToThePlayersAndShows) {
    WriteText(root / "lib" / "LIB.QUI", PictureFileOf({0, 1}));
    WriteText(root / "lib" / "LIB.names", FigureNamesText({{KeyOf(0), "Cat"}}));
    Open(root / "lib" / "LIB.QUI");
    // No file can be made beside it (a full disk, a folder of another's).
    platform::SetFileFault(platform::FileCall::Create, 1, -1, false);
    // True although the file beside failed, because the player's file took the name; false is left
    // for when neither can.
    ASSERT_TRUE(SetFigureName(1, "Dog"));
    platform::ClearFileFaults();
    EXPECT_EQ(ReadText(root / "lib" / "LIB.names"), FigureNamesText({{KeyOf(0), "Cat"}}));
    EXPECT_EQ(ReadText(Players()), FigureNamesText({{KeyOf(1), "Dog"}}));
    EXPECT_EQ(FigureName(1), "Dog");
}

TEST_F(FigureNames, AReadOnlyLibrarysNamesGiveWayToThePlayersOwn) {
    if (file_modes::UnderFakeroot()) GTEST_SKIP() << "fakeroot keeps every file writable";
    WriteText(root / "lib" / "LIB.QUI", PictureFileOf({0, 1}));
    WriteText(root / "lib" / "LIB.names", FigureNamesText({{KeyOf(0), "Cat"}}));
    const std::string names = ReadText(root / "lib" / "LIB.names");
    // The names file is 0444, and with its folder at 0555 an ordinary user can put no new file
    // beside LIB.QUI either. The state folder is opened to everyone so that the child, after
    // changing user, can still write the player's names there.
    file_modes::RealChmod((root / "lib" / "LIB.names").c_str(), 0444);
    file_modes::RealChmod((root / "lib").c_str(), 0555);
    fs::create_directories(root / "state");
    file_modes::RealChmod((root / "state").c_str(), 0777);
    Open(root / "lib" / "LIB.QUI");
    // As an ordinary user (root writes whatever the modes say), in a process of its own.
    const int r = child_test::RunInChild([&] {
        if (file_modes::RealRoot() && !file_modes::BecomeNobody()) return 10;
        if (FigureName(0) != "Cat") return 11;
        if (!SetFigureName(0, "Kitty")) return 12;
        // LIB.names still says "Cat", and it is asked before the player's names, yet the name just
        // given must be the one shown.
        if (FigureName(0) != "Kitty") return 13;
        return 0;
    });
    EXPECT_EQ(r, 0) << "10: no ordinary user, 11: the library's name, 12: not kept, 13: not shown";
    EXPECT_EQ(ReadText(root / "lib" / "LIB.names"), names);
    EXPECT_EQ(ReadText(Players()), FigureNamesText({{KeyOf(0), "Kitty"}}));
}

TEST_F(FigureNames, AnotherCopysNameWrittenMeanwhileIsKept) {
    WriteText(root / "mine" / "p.QUI", PictureFileOf({0, 1}));
    Open(root / "mine" / "p.QUI");
    ASSERT_TRUE(SetFigureName(0, "Cat"));
    // Another copy of the game adds a name after this one read the file.
    EXPECT_EQ(FigureName(0), "Cat");
    WriteText(root / "mine" / "p.names", FigureNamesText({{KeyOf(0), "Cat"}, {KeyOf(7), "Theirs"}}));
    // This copy last read the file before KeyOf(7) was added. The names are read afresh when one
    // is set, and "Dog" is added to them; writing back the older set would lose "Theirs".
    ASSERT_TRUE(SetFigureName(1, "Dog"));
    EXPECT_EQ(ReadText(root / "mine" / "p.names"),
              FigureNamesText({{KeyOf(0), "Cat"}, {KeyOf(1), "Dog"}, {KeyOf(7), "Theirs"}}));
}

// ---- Damaged, unreadable and failing files ------------------------------------------------

TEST_F(FigureNames, ADamagedNamesFileBesideAPictureFileIsToldOnceAndNeverWrittenOver) {
    WriteText(root / "mine" / "p.QUI", PictureFileOf({0, 1}));
    // The second line would be good in a names file, but the wrong first line makes the whole file
    // count as no names file, so "Cat" must not show.
    const std::string junk = "not a names file\n" + ProgressKeyText(KeyOf(0)) + " Cat\n";
    WriteText(root / "mine" / "p.names", junk);
    Open(root / "mine" / "p.QUI");
    testing::internal::CaptureStderr();
    EXPECT_EQ(FigureName(0), "");
    EXPECT_EQ(FigureName(1), "");
    FigureNamesReset();  // a file read again: its problem is told again only in a new run
    EXPECT_EQ(FigureName(0), "");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("p.names is not a names file"), std::string::npos) << told;

    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; i++) EXPECT_EQ(FigureName(0), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "told once";
    ASSERT_TRUE(SetFigureName(0, "Kitty"));
    EXPECT_EQ(ReadText(root / "mine" / "p.names"), junk);
    EXPECT_EQ(FigureName(0), "Kitty");
}

TEST_F(FigureNames, ADamagedLineIsLeftOutAndTheOthersRead) {
    WriteText(root / "mine" / "p.QUI", PictureFileOf({0, 1}));
    WriteText(root / "mine" / "p.names", "quiltoras names 1\nxyz Cat\n" + ProgressKeyText(KeyOf(1)) + " Dog\n");
    Open(root / "mine" / "p.QUI");
    testing::internal::CaptureStderr();
    EXPECT_EQ(FigureName(0), "");
    EXPECT_EQ(FigureName(1), "Dog");
    const std::string told = testing::internal::GetCapturedStderr();
    // xyz is no key, which makes the 1 line; the line for figure 1 still counts.
    EXPECT_NE(told.find("p.names is damaged; 1 line(s)"), std::string::npos) << told;
    ASSERT_TRUE(SetFigureName(0, "Cat"));
    EXPECT_EQ(FigureName(0), "Cat");
    EXPECT_EQ(FigureName(1), "Dog");
}

TEST_F(FigureNames, TheDamagedNamesOfThePlayerAreKeptAsideAndANewFileStarted) {
    WriteText(Players(), "\x01\x02garbage");
    WriteText(root / "mine" / "p.QUI", PictureFileOf({0}));
    Open(root / "mine" / "p.QUI");
    testing::internal::CaptureStderr();
    EXPECT_EQ(FigureNameOfKey(KeyOf(0), ""), "");
    ASSERT_TRUE(SetFigureNameOfKey(KeyOf(0), "Cat", ""));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("names.damaged"), std::string::npos) << told;
    // The player's own file is treated otherwise than one beside pictures: its bytes move to
    // names.damaged and the new file holds just the new name, where a damaged file beside pictures
    // is left in place and not written.
    EXPECT_EQ(ReadText(Players().string() + ".damaged"), "\x01\x02garbage");
    EXPECT_EQ(ReadText(Players()), FigureNamesText({{KeyOf(0), "Cat"}}));
    EXPECT_EQ(FigureNameOfKey(KeyOf(0), ""), "Cat");
}

TEST_F(FigureNames, AnUnreadableNamesFileShowsNoNamesAndTheGameGoesOn) {
    WriteText(root / "mine" / "p.QUI", PictureFileOf({0}));
    WriteText(root / "mine" / "p.names", FigureNamesText({{KeyOf(0), "Cat"}}));
    Open(root / "mine" / "p.QUI");
    testing::internal::CaptureStderr();
    // Set after Open, so the picture file has loaded and only the reading of names meets the
    // fault.
    platform::SetFileFault(platform::FileCall::Open, 1, -1, false, platform::FileError::NoPermission);
    EXPECT_EQ(FigureName(0), "");
    platform::ClearFileFaults();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("cannot read"), std::string::npos) << told;
}

TEST_F(FigureNames, AFailedWriteLeavesTheNamesFileAsItWas) {
    WriteText(root / "mine" / "p.QUI", PictureFileOf({0, 1}));
    const std::string before = FigureNamesText({{KeyOf(0), "Cat"}});
    WriteText(root / "mine" / "p.names", before);
    Open(root / "mine" / "p.QUI");
    testing::internal::CaptureStderr();
    // Every write fails, beside the file and in the player's folder.
    platform::SetFileFault(platform::FileCall::Write, 1, 3, true);
    // False, because neither place could take the name. The name must not linger in memory either:
    // figure 1 has none afterwards, and figure 0 still has "Cat".
    EXPECT_FALSE(SetFigureName(1, "Dog"));
    platform::ClearFileFaults();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadText(root / "mine" / "p.names"), before);
    EXPECT_EQ(FigureName(0), "Cat");
    EXPECT_EQ(FigureName(1), "");
    for (const auto& e : fs::directory_iterator(root / "mine"))
        EXPECT_TRUE(e.path().filename() == "p.QUI" || e.path().filename() == "p.names") << "no temporary file left: " << e.path();
}

}  // namespace
