// The menu commands, played headless through the real window with scripted dialog and
// message-box answers: their messages, menu marks, repaints and file effects.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "QUILTORA.h"
#include "platform/file_access.h"
#include "platform/window_table.h"
#include "tests/play_scenarios.h"

using namespace play_test;
using platform::headless::MessageBoxShown;

namespace {

// Runs one headless game from start to finish. The scenario is called before the game starts, so
// it only queues steps; the Do steps and their checks execute later, inside Run. Locals of the
// scenario are gone by then and have to be captured by value, while the game object lives until
// the end of Play and may be captured by reference.
void Play(const std::function<void(HeadlessGame&, HeadlessBackend&)>& scenario,
          const std::vector<std::string>& args = {}) {
    HeadlessGame game;
    game.DismissAbout();
    // Sound is a toggle, so this queued command also sets the starting state that the cue counts
    // and the Sound toggle case build on.
    game.Script().MenuCommand(IDM_SOUND);  // sound on, so the cues can be counted
    scenario(game, game.Script());
    game.Run(args);
    // A check inside a Do step that was not reached would pass unnoticed. Requiring an empty queue
    // turns a run that stopped early into a failure.
    EXPECT_EQ(game.Script().PendingSteps(), 0u) << "the whole script was played";
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

// Counts openings over the whole record, not dialogs open now. A test that opened the picture
// dialog once during its setup therefore expects 2 after opening it again.
int CountDialogs(const HeadlessGame& game, const std::string& name) {
    int n = 0;
    for (const auto& d : game.Record().DialogsOpened())
        if (d == name) n++;
    return n;
}

// Compares a recorded box field by field. The owner has to be the main window even for boxes
// raised while the picture dialog is closing.
void ExpectMessage(const MessageBoxShown& box, const std::string& text, const std::string& caption, UINT style) {
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.style, style);
    EXPECT_EQ(box.owner, platform::MainWindow());
}

// Opens a picture file with File, Open...; the Select command that follows opens the
// dialog, where `press` ends it.
void OpenAndSelect(HeadlessBackend& s, const std::string& path, int press = IDOK) {
    // The answer is queued ahead of the command that needs it, because the file dialog opens while
    // that command is being handled. The same order holds for message-box answers throughout these
    // tests.
    s.ChooseFile(path);
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", press);
}

// ---- Select... and what it says --------------------------------------------------------------

struct SelectCase {
    const char* name;
    const char* bytes;  // the file opened first; nullptr: none
    bool saveMode;
    // Written with a placeholder because the path is known only once the test has created its
    // file.
    std::string text;   // "%s" stands for the file's path in capitals
    const char* caption;
    UINT style;
    // The value nPicCnt must have after the refusal: -3 when no file is open, 0 when Save Mode
    // refuses or the file holds no picture.
    int wantPicCnt;
};

// GoogleTest finds this overload through the namespace of the parameter type and prints the case
// name in failure output. Without it the struct would be shown as raw bytes.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class SelectRefused : public ::testing::TestWithParam<SelectCase> {};

// There are two ways into the refusal. With a file, Open leads to Select by itself; without one,
// Select is sent directly. Either way one message box must appear, no picture dialog may open and
// no picture may reach the board.
TEST_P(SelectRefused, ShowsItsMessageAndNoDialog) {
    const SelectCase c = GetParam();
    // Declared outside the scenario because the scenario fills it in and the later Do step reads
    // it by reference; both happen before Play returns.
    std::string path;
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        if (c.bytes) {
            path = game.WriteFile("pics.qui", c.bytes);
            s.ChooseFile(path);
            s.MenuCommand(IDM_OPEN);  // posts Select
        }
        if (c.saveMode) s.MenuCommand(IDM_SAVE_MODE);
        // Sent only when no file was opened. After Open a second Select would raise a second
        // message and break the count of one below.
        if (!c.bytes) s.MenuCommand(IDM_SELECT);
        s.Do([&game, &path, c] {
            // A failed ASSERT leaves only this lambda, which is enough to keep the index 0 below
            // from reading an empty list.
            ASSERT_EQ(game.Record().MessageBoxes().size(), 1u);
            std::string text = c.text;
            // Replaces the two characters of the placeholder with the path by plain text search,
            // so percent signs in the path cannot disturb the expected text.
            size_t at = text.find("%s");
            if (at != std::string::npos) text.replace(at, 2, Upper(path));
            ExpectMessage(game.Record().MessageBoxes()[0], text, c.caption, c.style);
            EXPECT_EQ(nPicCnt, c.wantPicCnt);
            EXPECT_EQ(CountDialogs(game, "SELPIC"), 0);
            EXPECT_EQ(nPicOnBoard, 0);
        });
    });
}

// The file's name goes into a message by copying, never as a format: a "%" in it, with
// what follows, stands in the text as it is.
TEST(SelectRefused, AFileNameWithPercentSignsStandsInTheMessageAsItIs) {
    std::string path;
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        // Used as a format, the doubled percent sign would shrink to one and the "%s" would ask
        // for an argument, so either slip would change the text compared below.
        path = game.WriteFile("100%% and 5%s.qui", "");
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.Do([&game, &path] {
            ASSERT_EQ(game.Record().MessageBoxes().size(), 1u);
            ExpectMessage(game.Record().MessageBoxes()[0], "There are no Pictures in " + Upper(path), "QUILTORAs",
                          MB_OK);
        });
    });
}

// The last argument turns the name field into the test's name, so names must be unique within the
// list and hold only letters, digits or underscores. EmptyFile and HeaderOnly expect the same
// result: a file with no bytes and one with just the 7-byte mark both count as holding no
// pictures.
INSTANTIATE_TEST_SUITE_P(
    Messages, SelectRefused,
    ::testing::Values(
        SelectCase{"NoFileOpen", nullptr, false, "No Picture file is open!", "!! ERROR !!", MB_ICONSTOP, -3},
        SelectCase{"InSaveMode", nullptr, true, "Cannot select a picture in Save Mode", "!! ERROR !!", MB_ICONSTOP, 0},
        SelectCase{"EmptyFile", "", false, "There are no Pictures in %s", "QUILTORAs", MB_OK, 0},
        SelectCase{"HeaderOnly", "QUIPICS", false, "There are no Pictures in %s", "QUILTORAs", MB_OK, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the recovery path: the wrong mark raises the error box, a second file dialog opens
// without another menu command, and the file chosen there loads and goes on to the picture dialog.
TEST(Select, AFileOfAnotherKindLeadsToTheOpenDialogAndThenToTheGoodFile) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        std::string bad = game.WriteFile("notes.qui", "quipics and more");  // the mark is case-sensitive
        std::string good = game.WriteFile("good.qui", PictureFileBytes(3));
        // Two answers are queued for one Open command. The first goes to the command's own dialog,
        // the second to the one that follows the error message.
        s.ChooseFile(bad);
        s.ChooseFile(good);
        s.MenuCommand(IDM_OPEN);
        s.PressInDialog("SELPIC", IDOK);
        s.Do([&game, good] {
            ASSERT_EQ(game.Record().MessageBoxes().size(), 1u);
            ExpectMessage(game.Record().MessageBoxes()[0], "Not a valid Picture File!", "!! ERROR !!", MB_ICONSTOP);
            // Two file dialogs for one Open show that the second came from the rejection of the
            // first file.
            EXPECT_EQ(game.Record().FileDialogs().size(), 2u);
            EXPECT_EQ(std::string(szFile), good);
            EXPECT_EQ(nPicCnt, 3);
            EXPECT_EQ(nPicOnBoard, 1);
            EXPECT_EQ(CountDialogs(game, "SELPIC"), 1);
        });
    });
}

TEST(Select, WithPicturesLoadedTheDialogOpensWithoutReadingTheFileAgain) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        std::string path = game.WriteFile("pics.qui", PictureFileBytes(2));
        OpenAndSelect(s, path);
        // With the file deleted, a second read could not succeed, and with the counters reset, an
        // attempt to open it would show in the count below.
        s.Do([path] {
            std::remove(path.c_str());  // the table in memory is what the dialog shows
            platform::ResetFileCallCounts();
        });
        s.MenuCommand(IDM_SELECT);
        s.PressInDialog("SELPIC", IDOK);
        s.Do([&game] {
            EXPECT_EQ(platform::FileCallCount(platform::FileCall::Open), 0);
            // The record was not cleared between the two selections, so the first opening is
            // counted as well: 1 + 1 = 2.
            EXPECT_EQ(CountDialogs(game, "SELPIC"), 2);
            EXPECT_TRUE(game.Record().MessageBoxes().empty());
        });
    });
}

TEST(Select, LoadingShowsTheWaitCursorAndThenTheArrow) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        std::string path = game.WriteFile("pics.qui", PictureFileBytes(2));
        // Drops the cursors recorded so far, so that index 0 below is the first cursor set by the
        // loading itself.
        s.Do([&game] { game.Script().ClearRecord(); });
        OpenAndSelect(s, path);
        s.Do([&game] {
            const auto& c = game.Record().Cursors();
            // Only the first two cursors are checked; later changes, for example while the dialog
            // runs, are allowed.
            ASSERT_GE(c.size(), 2u);
            EXPECT_EQ(c[0], platform::CursorShape::Wait);
            EXPECT_EQ(c[1], platform::CursorShape::Arrow);
        });
    });
}

// Choosing another picture returns the pieces lying on the old silhouette. The test then checks
// that taking the piece away left no hole in the new silhouette.
TEST(Select, ANewPictureAtNoviceReturnsThePiecesAndLeavesTheSilhouetteWhole) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        std::string path = game.WriteFile("pics.qui", PictureFileBytes(2));
        s.MenuCommand(IDM_NOVICE);
        OpenAndSelect(s, path);
        // The piece has to overlap the silhouette, because erasing it there is what could damage
        // the drawing.
        PlacePiece(s, 3, 300, 200);  // over the silhouette
        // Discards the cues asked for during the setup, so that the count of 1 below belongs to
        // the new picture alone.
        s.Do([] { platform::ClearSoundRequests(); });
        s.MenuCommand(IDM_SELECT);
        // Control 101 leafs forward, here from index 0 to index 1, which is the value nSelectIndex
        // must have at the end.
        s.PressInDialog("SELPIC", 101);  // the second picture
        s.PressInDialog("SELPIC", IDOK);
        s.Do([&game] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0);
            EXPECT_EQ(SoundCount("sndrpl.wav"), 1);
            EXPECT_EQ(nSelectIndex, 1);
            // Square of the second figure, 156 to the left at Novice.
            POINT in = Offset(HomeInterior(3), 320 + 1 - 156, 210);
            // The horizontal offset is 320 + 1 - 156 = 165. The first picture uses 320 without the
            // extra 1, so the 1 belongs to the second picture of the generated file.
            EXPECT_EQ(game.Pixel(in.x, in.y), kBlack);
            // Compares what is on the screen with a fresh repaint of the board. Zero differing
            // pixels means that drawing step by step left nothing behind and nothing out.
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

// A dialog that ends without a new picture may still change the silhouette in play: Cancel
// after leafing keeps the picture last shown, and a reload after a deletion starts again at
// the first picture. The board then shows that silhouette at once, as a repaint draws it.
struct KeepCase {
    const char* name;
    int level;  // skill command first, 0 for none (Expert)
    // Queues the steps under test. They start with the third picture in play, its index still
    // selected, and piece 3 on the board.
    std::function<void(HeadlessBackend&)> dialogs;
};
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class SelectWithoutANewPicture : public ::testing::TestWithParam<KeepCase> {};

// Every case must leave a picture in play and piece 3 where it is, with no pixel differing from a
// repaint. The game is started with "/a" because some of the cases press Delete, control 200.
TEST_P(SelectWithoutANewPicture, LeavesTheBoardAsARepaintDrawsIt) {
    const KeepCase c = GetParam();
    Play(
        [c](HeadlessGame& game, HeadlessBackend& s) {
            std::string path = game.WriteFile("pics.qui", PictureFileBytes(3));
            if (c.level) s.MenuCommand(c.level);
            s.ChooseFile(path);
            s.MenuCommand(IDM_OPEN);
            // Two steps forward from the first of three pictures reach the third, so leafing back
            // or reloading later shows a different silhouette.
            s.PressInDialog("SELPIC", 101);
            s.PressInDialog("SELPIC", 101);
            s.PressInDialog("SELPIC", IDOK);  // the third picture is played
            // Placed before the dialogs run, so that a wrongly started new picture would show
            // itself by sending the piece back.
            PlacePiece(s, 3, 150, 200);
            c.dialogs(s);
            s.Do([&game] {
                EXPECT_EQ(nPicOnBoard, 1);
                EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1) << "the pieces stay";
                EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
            });
        },
        {"/a"});
}

// Control 101 leafs forward, 102 leafs back and 200 marks the picture shown. Leafing wraps around:
// from the third of three pictures, 101 leads to the first. The cases cover leaving after leafing,
// refusing a deletion, and reloading a file that became shorter or empty.
INSTANTIATE_TEST_SUITE_P(
    Endings, SelectWithoutANewPicture,
    ::testing::Values(KeepCase{"CancelAfterLeafingAtNovice", 93,
                               [](HeadlessBackend& s) {
                                   s.MenuCommand(IDM_SELECT);
                                   s.PressInDialog("SELPIC", 102);
                                   s.PressInDialog("SELPIC", IDCANCEL);
                               }},
                      KeepCase{"CancelAfterLeafingAtExpert", 0,
                               [](HeadlessBackend& s) {
                                   s.MenuCommand(IDM_SELECT);
                                   s.PressInDialog("SELPIC", 102);
                                   s.PressInDialog("SELPIC", IDCANCEL);
                               }},
                      KeepCase{"DeleteRefusedThenOkAtNovice", 93,
                               [](HeadlessBackend& s) {
                                   s.MenuCommand(IDM_SELECT);
                                   s.PressInDialog("SELPIC", 102);
                                   s.PressInDialog("SELPIC", 200);
                                   // Closing the dialog with a picture marked raises the question,
                                   // so the answer is queued before the press that closes it.
                                   s.AnswerMessageBox(IDNO);
                                   // Even with the deletion refused, this OK must not start a new
                                   // picture; piece 3 would otherwise leave the board.
                                   s.PressInDialog("SELPIC", IDOK);
                               }},
                      KeepCase{"CancelAfterTheFileWasRewrittenAtNovice", 93,
                               [](HeadlessBackend& s) {
                                   s.MenuCommand(IDM_SELECT);  // marks the first picture, shows the third again
                                   s.PressInDialog("SELPIC", 101);
                                   s.PressInDialog("SELPIC", 200);
                                   // Leafs back to the third picture before closing, so the
                                   // picture last shown is not the marked one.
                                   s.PressInDialog("SELPIC", 102);
                                   s.AnswerMessageBox(IDYES);
                                   // Cancel does not drop the marks: the question is still asked,
                                   // and Yes deletes although the dialog was cancelled.
                                   s.PressInDialog("SELPIC", IDCANCEL);
                                   s.MenuCommand(IDM_SELECT);  // reloads: two pictures, the first shown
                                   s.PressInDialog("SELPIC", IDCANCEL);
                               }},
                      KeepCase{"NoPicturesLeftAfterDeletingAllAtNovice", 93,
                               [](HeadlessBackend& s) {
                                   s.MenuCommand(IDM_SELECT);  // marks all three
                                   s.PressInDialog("SELPIC", 200);
                                   s.PressInDialog("SELPIC", 101);
                                   s.PressInDialog("SELPIC", 200);
                                   s.PressInDialog("SELPIC", 101);
                                   s.PressInDialog("SELPIC", 200);
                                   // One Yes covers all three marks; the question is asked once
                                   // for the whole dialog, not once per picture.
                                   s.AnswerMessageBox(IDYES);
                                   s.PressInDialog("SELPIC", IDCANCEL);
                                   // The reload finds nothing and the dialog does not open, yet
                                   // the picture already in play has to stay on the board.
                                   s.MenuCommand(IDM_SELECT);  // "There are no Pictures in ..."
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Deleting pictures (/a) ------------------------------------------------------------------

struct DeleteCase {
    const char* name;
    int closeWith;  // IDOK or IDCANCEL, after Delete on the second picture
    int answer;     // IDYES or IDNO
    // The kind of file call to fail. It is read only when withFault is set, so the Write in the
    // other rows has no effect.
    platform::FileCall fault;
    bool withFault;
    // Whether the second picture must be gone afterwards. It also sets the count expected from the
    // next Select: 2 pictures if deleted, 3 if not.
    bool wantDeleted;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteMarked : public ::testing::TestWithParam<DeleteCase> {};

// Checks the question, the bytes left in the file and the cleared marks for both ways of closing
// the dialog, both answers and two failing file calls. A failure has to leave the same bytes as a
// No.
TEST_P(DeleteMarked, AsksAndDeletesOnlyOnYes) {
    const DeleteCase c = GetParam();
    Play(
        [c](HeadlessGame& game, HeadlessBackend& s) {
            std::string path = game.WriteFile("pics.qui", PictureFileBytes(3));
            // The generator gives the same bytes for the same count, so this equals the file just
            // written and serves as the untouched state.
            const std::string before = PictureFileBytes(3);
            s.ChooseFile(path);
            s.MenuCommand(IDM_OPEN);
            s.PressInDialog("SELPIC", 101);
            s.PressInDialog("SELPIC", 200);  // marks the second picture
            // The marks are indexed from 0, so the second picture is entry 1. Checking here proves
            // that the mark was set before the dialog closes and clears it.
            s.Do([] { EXPECT_EQ(nDeleteFlag[1], 1); });
            s.AnswerMessageBox(c.answer);
            // Armed in a step right before the press. The first matching call after it is then
            // part of the deletion and not of the loading that came before.
            if (c.withFault) s.Do([c] { platform::SetFileFault(c.fault, 1); });
            s.PressInDialog("SELPIC", c.closeWith);
            s.Do([&game, c, path, before] {
                const auto& boxes = game.Record().MessageBoxes();
                // At least one box, because the failing cases add an error box after the question.
                // The exact count is checked in each branch.
                ASSERT_GE(boxes.size(), 1u);
                ExpectMessage(boxes[0], "Selected pictures in " + Upper(path) + "\nwill be deleted!", "!!!!!",
                              MB_YESNO | MB_ICONEXCLAMATION);
                std::string now = ReadWholeFile(path);
                if (c.wantDeleted) {
                    // The mark takes 7 bytes and each picture 294. The first picture fills bytes 7
                    // to 300, the second 301 to 594 and the third 595 to 888. Joining the mark,
                    // the first and the third gives the 595 bytes expected after the deletion.
                    std::string want = "QUIPICS" + PictureFileBytes(3).substr(7, 294) +
                                       PictureFileBytes(3).substr(7 + 2 * 294, 294);
                    EXPECT_EQ(now, want);
                    EXPECT_EQ(boxes.size(), 1u);
                } else {
                    EXPECT_EQ(now, before) << "the file is as it was";
                }
                // After a Yes that failed, a second box has to say so; the comparison above has
                // already shown that the file is unchanged.
                if (c.withFault && c.answer == IDYES) {
                    ASSERT_EQ(boxes.size(), 2u);
                    ExpectMessage(boxes[1],
                                  "The pictures could not be deleted from " + Upper(path) +
                                      ".\nThe file was left as it was.",
                                  "!! ERROR !!", MB_ICONSTOP);
                }
                // The marks must be cleared in every case, including No and a failed write. A mark
                // left over would apply to whatever picture has that index the next time the
                // dialog opens.
                for (int i = 0; i < MAXPICS; i++) EXPECT_EQ(nDeleteFlag[i], 0);
                EXPECT_EQ(nDelFlag, 0);
                EXPECT_EQ(nPicOnBoard, 0) << "no picture is chosen by a dialog that deleted";
            });
            // The next Select reads the file again.
            s.MenuCommand(IDM_SELECT);
            s.PressInDialog("SELPIC", IDCANCEL);
            // The count now comes from the file just read again, so it confirms the result through
            // the program's own loader as well as through the raw bytes.
            s.Do([c] { EXPECT_EQ(nPicCnt, c.wantDeleted ? 2 : 3); });
        },
        {"/a"});
}

// OkYes and CancelYes expect the same outcome, as do CancelNo and OkNo: the answer decides, not
// the button that closed the dialog. The last two rows break the write and the rename, two
// separate steps of a deletion.
INSTANTIATE_TEST_SUITE_P(
    Deletion, DeleteMarked,
    ::testing::Values(DeleteCase{"OkYes", IDOK, IDYES, platform::FileCall::Write, false, true},
                      DeleteCase{"CancelYes", IDCANCEL, IDYES, platform::FileCall::Write, false, true},
                      DeleteCase{"CancelNo", IDCANCEL, IDNO, platform::FileCall::Write, false, false},
                      DeleteCase{"OkNo", IDOK, IDNO, platform::FileCall::Write, false, false},
                      DeleteCase{"YesButTheWriteFails", IDOK, IDYES, platform::FileCall::Write, true, false},
                      DeleteCase{"YesButTheRenameFails", IDOK, IDYES, platform::FileCall::Rename, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The mark is set while the file holds three pictures, and the file is then replaced by one
// without the marked picture. The deletion has to notice this and not rely on the position
// remembered from loading.
TEST(DeleteMarked, APictureAnotherProgramRemovedMeanwhileIsReported) {
    Play(
        [](HeadlessGame& game, HeadlessBackend& s) {
            std::string path = game.WriteFile("pics.qui", PictureFileBytes(3));
            // What another program leaves: the second picture gone, the others kept.
            const std::string changed = "QUIPICS" + PictureFileBytes(3).substr(7, 294) +
                                        PictureFileBytes(3).substr(7 + 2 * 294, 294);
            s.ChooseFile(path);
            s.MenuCommand(IDM_OPEN);
            s.PressInDialog("SELPIC", 101);
            s.PressInDialog("SELPIC", 200);  // marks the second picture
            // Runs while the dialog is still open, after the mark was set and before the question
            // is answered.
            s.Do([&game, changed] { game.WriteFile("pics.qui", changed); });
            s.AnswerMessageBox(IDYES);
            s.PressInDialog("SELPIC", IDOK);
            s.Do([&game, path, changed] {
                const auto& boxes = game.Record().MessageBoxes();
                ASSERT_EQ(boxes.size(), 2u);
                ExpectMessage(boxes[1],
                              "Some of the selected pictures were no longer in " + Upper(path) +
                                  ".\nThe others were deleted.",
                              "QUILTORAs", MB_ICONEXCLAMATION);
                // The third picture now stands at the marked position. Deleting by position would
                // remove it, and the file would shrink from 595 bytes to 301.
                EXPECT_EQ(ReadWholeFile(path), changed) << "nothing else was removed";
            });
        },
        {"/a"});
}

// The file goes away while Select Picture is open (another program removed or renamed
// it): Delete writes nothing, creates nothing, and says the file is gone rather than that
// it was left as it was.
struct VanishCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the list capture nothing. It gets
    // the full path and runs while the picture dialog is open.
    void (*vanish)(const std::string& path);
};

void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name; }

class DeleteOnAVanishedFile : public ::testing::TestWithParam<VanishCase> {};

// Three ways for the path to stop leading to a file have to give the same message and the same
// cleared marks. What matters besides the text is that the deletion does not bring the file back
// into being.
TEST_P(DeleteOnAVanishedFile, SaysTheFileNoLongerExistsAndWritesNothing) {
    const VanishCase c = GetParam();
    Play(
        [c](HeadlessGame& game, HeadlessBackend& s) {
            std::string path = game.WriteFile("pics.qui", PictureFileBytes(3));
            // Kept as a path of its own, so that the folder can be searched for leftovers after
            // the file itself is gone.
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            s.ChooseFile(path);
            s.MenuCommand(IDM_OPEN);
            s.PressInDialog("SELPIC", 200);  // marks the first picture
            s.Do([c, path] { c.vanish(path); });
            s.AnswerMessageBox(IDYES);
            s.PressInDialog("SELPIC", IDOK);
            s.Do([&game, path, folder] {
                const auto& boxes = game.Record().MessageBoxes();
                ASSERT_EQ(boxes.size(), 2u);
                ExpectMessage(boxes[1],
                              "The pictures could not be deleted from " + Upper(path) +
                                  ".\nThe file no longer exists; nothing was deleted.",
                              "!! ERROR !!", MB_ICONSTOP);
                // The check follows symbolic links, so it holds for the dangling link too. If the
                // program had created the link's target, the path would exist again and this would
                // fail.
                EXPECT_FALSE(std::filesystem::exists(path)) << "no file was made in its place";
                for (const auto& e : std::filesystem::directory_iterator(folder)) {
                    const std::string name = e.path().filename().string();
                    // Accepts the exact name, which the dangling link still has, and names
                    // unrelated to it such as "moved.bin". An entry that merely contains the
                    // file's name counts as a leftover working file.
                    EXPECT_TRUE(name == "pics.qui" || name.find("pics.qui") == std::string::npos)
                        << "left beside it: " << name;
                }
                for (int i = 0; i < MAXPICS; i++) EXPECT_EQ(nDeleteFlag[i], 0);
                EXPECT_EQ(nDelFlag, 0);
            });
        },
        {"/a"});
}

INSTANTIATE_TEST_SUITE_P(
    Deletion, DeleteOnAVanishedFile,
    ::testing::Values(VanishCase{"Removed", [](const std::string& p) { std::filesystem::remove(p); }},
                      VanishCase{"RenamedAway",
                                 [](const std::string& p) {
                                     std::filesystem::rename(p, std::filesystem::path(p).parent_path() / "moved.bin");
                                 }},
                      VanishCase{"ItsLinkLeadsNowhere",
                                 [](const std::string& p) {
                                     // A symbolic link left behind by a file that was removed.
                                     std::filesystem::remove(p);
                                     // The target does not exist, so the name is still listed in
                                     // the folder while opening it for reading fails.
                                     std::filesystem::create_symlink(std::filesystem::path(p).parent_path() / "gone.bin", p);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Save ---------------------------------------------------------------------------------

// New..., then all seven pieces into the left half: Save becomes available.
void ComposeFigure(HeadlessBackend& s) {
    s.MenuCommand(IDM_NEW);
    PlaceAllSeven(s);
}

// Save has no name to write to here, so it has to open a file dialog. Cancelling must leave
// everything as it was: no name, no message, and Save Mode still on with the figure uncommitted.
TEST(Save, WithNoFileNameAsksForOneAndCancellingSavesNothing) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        ComposeFigure(s);
        s.Do([&game] {
            EXPECT_FALSE(game.Grayed(IDM_SAVE));
            EXPECT_FALSE(game.Grayed(IDM_CLOSE));
        });
        s.CancelFileDialog();
        s.MenuCommand(IDM_SAVE);
        s.Do([&game] {
            ASSERT_EQ(game.Record().FileDialogs().size(), 1u);
            // Tells the dialog for saving from the one for opening; both are recorded in the same
            // list.
            EXPECT_TRUE(game.Record().FileDialogs()[0].request.save);
            EXPECT_EQ(game.Record().FileDialogs()[0].request.flags, DWORD(0x2010));
            EXPECT_TRUE(game.Record().MessageBoxes().empty());
            EXPECT_EQ(szFile[0], '\0');
            EXPECT_FALSE(game.Grayed(IDM_CLOSE)) << "Close as it was";
            EXPECT_EQ(nMakeMode, 1);
        });
    });
}

// Saves the same figure twice. The first save creates the file and takes over its name; the second
// appends to it without asking.
TEST(Save, ToANewFileWritesTheCentredFigureAndReloads) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.PathOf("mine.qui");
        ComposeFigure(s);
        s.ChooseFile(path);
        s.MenuCommand(IDM_SAVE);
        s.Do([&game, path] {
            std::string bytes = ReadWholeFile(path);
            // One picture file is 7 + 294 = 301 bytes: the mark followed by a single record. The
            // assertion also guards the substrings taken below.
            ASSERT_EQ(bytes.size(), 7u + 294u);
            EXPECT_EQ(bytes.substr(0, 7), "QUIPICS");
            // Fills ptSave again from the pieces on the board, which have not moved since the
            // save. The stored record is thus compared with the program's own centring and not
            // with fixed coordinates.
            CenterPic();
            EXPECT_EQ(bytes.substr(7), PictureRecord(ptSave));
            // The count was 0 pictures before the save, so 1 shows that the program took the new
            // file in after writing it.
            EXPECT_EQ(nPicCnt, 1);
            EXPECT_EQ(nSaveFlag, 0);
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path));
            EXPECT_FALSE(game.Grayed(IDM_CLOSE));
            EXPECT_EQ(nMakeMode, 1) << "the figure stays, Save Mode stays";
            EXPECT_EQ(SHAPE[0].nShapeOnBoard, 1);
            EXPECT_TRUE(game.Record().MessageBoxes().empty());
        });
        s.MenuCommand(IDM_SAVE);  // the same figure again, without asking
        s.Do([&game, path] {
            // The second record is added behind the first: 7 + 2 * 294 = 595 bytes. The same
            // figure twice is not treated as a duplicate.
            EXPECT_EQ(ReadWholeFile(path).size(), 7u + 2 * 294u);
            EXPECT_EQ(game.Record().FileDialogs().size(), 1u);
            EXPECT_EQ(nPicCnt, 2);
        });
    });
}

struct SaveFailure {
    const char* name;
    std::string bytes;  // the file saved into
    bool fifo;          // the name is a FIFO instead
    // Failing calls: the first call of `fault` from the save on (Count_: none), reporting
    // `error`; `lasting` fails every call of that kind.
    platform::FileCall fault;
    // Used only together with `fault`; the lasting failure is armed without an error of its own.
    platform::FileError error;
    platform::FileCall lasting;
    // The PIC_SAVE_ code that nSaveFlag must hold once the save has failed.
    int wantFlag;
    std::string text;
    const char* caption;
    // Not compared in the FIFO case, where there are no contents to read back.
    std::string after;  // the file after the save
};

void PrintTo(const SaveFailure& c, std::ostream* os) { *os << c.name; }

class SaveFails : public ::testing::TestWithParam<SaveFailure> {};

// Each case breaks the save in one way and expects its own code and text. In all of them the
// chosen name must be dropped again, which the second Save proves by asking for a name once more.
TEST_P(SaveFails, SaysWhyAndLeavesTheFileAsItWas) {
    const SaveFailure c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("target.qui", c.bytes);
        if (c.fifo) {
            // The regular file has to go first, because mkfifo fails when the name already exists.
            std::filesystem::remove(path);
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        ComposeFigure(s);
        s.ChooseFile(path);
        s.Do([c] {
            // The faults are armed in a step, after the figure is composed, so that the count of
            // calls starts with the save. Armed directly in the scenario, they would already be in
            // force when the game starts.
            if (c.fault != platform::FileCall::Count_) platform::SetFileFault(c.fault, 1, -1, false, c.error);
            if (c.lasting != platform::FileCall::Count_) platform::SetFileFault(c.lasting, 1, -1, true);
        });
        s.MenuCommand(IDM_SAVE);
        s.Do([&game, c, path] {
            // A lasting fault would otherwise stay in force for the second Save and the rest of
            // the run.
            platform::ClearFileFaults();
            EXPECT_EQ(nSaveFlag, c.wantFlag);
            // Only the type is checked for a FIFO, since opening one for reading normally blocks
            // until something opens it for writing.
            if (c.fifo)
                EXPECT_TRUE(std::filesystem::is_fifo(path));
            else
                EXPECT_EQ(ReadWholeFile(path), c.after);
            ASSERT_EQ(game.Record().MessageBoxes().size(), 1u);
            std::string text = c.text;
            size_t at = text.find("%s");
            if (at != std::string::npos) text.replace(at, 2, Upper(path));
            ExpectMessage(game.Record().MessageBoxes()[0], text, c.caption, MB_ICONSTOP);
            EXPECT_EQ(szFile[0], '\0') << "a name that did not take the picture is not kept";
        });
        // The next Save asks for a name again.
        s.CancelFileDialog();
        s.MenuCommand(IDM_SAVE);
        // The first dialog belongs to the failed save. The second appears only because no name was
        // kept; its cancellation ends the test without another write.
        s.Do([&game] { EXPECT_EQ(game.Record().FileDialogs().size(), 2u); });
    });
}

using platform::FileCall;
using platform::FileError;

// Count_ stands for no fault of that kind. Three cases fail by the nature of the target alone: a
// foreign file, a file with 50 pictures and a FIFO. The others inject a failing call. The last one
// adds 100 stray bytes after the pictures and also fails every truncation, so the failed write
// cannot be taken back and the weaker promise appears in the message.
INSTANTIATE_TEST_SUITE_P(
    Failures, SaveFails,
    ::testing::Values(
        SaveFailure{"AnotherKindOfFile", "not a picture file at all", false, FileCall::Count_, FileError::Other,
                    FileCall::Count_, PIC_SAVE_NOT_PICTURE_FILE, "Not a valid Picture File!", "!! ERROR !!",
                    "not a picture file at all"},
        SaveFailure{"WriteFails", PictureFileBytes(2), false, FileCall::Write, FileError::Other, FileCall::Count_,
                    PIC_SAVE_WRITE_FAILED, "The picture could not be written to %s.\nThe file was left as it was.",
                    "!! ERROR !!", PictureFileBytes(2)},
        SaveFailure{"FileFull", PictureFileBytes(50), false, FileCall::Count_, FileError::Other, FileCall::Count_,
                    PIC_SAVE_FULL, "Cannot save picture. File full!", "QUILTORAs", PictureFileBytes(50)},
        SaveFailure{"Fifo", "", true, FileCall::Count_, FileError::Other, FileCall::Count_,
                    PIC_SAVE_NOT_REGULAR_FILE, "%s is not a regular file.\nThe picture was not saved.", "!! ERROR !!",
                    ""},
        SaveFailure{"ReadOnly", PictureFileBytes(2), false, FileCall::Open, FileError::NoPermission,
                    FileCall::Count_, PIC_SAVE_READ_ONLY, "%s is read-only.\nThe picture was not saved.",
                    "!! ERROR !!", PictureFileBytes(2)},
        SaveFailure{"LockedByAnotherProgram", PictureFileBytes(2), false, FileCall::Lock, FileError::Locked,
                    FileCall::Count_, PIC_SAVE_LOCKED,
                    "%s is in use by another program.\nThe picture was not saved; try again later.", "!! ERROR !!",
                    PictureFileBytes(2)},
        SaveFailure{"WriteFailsAndCannotBeUndone", PictureFileBytes(2) + std::string(100, '7'), false,
                    FileCall::Write, FileError::Other, FileCall::Truncate, PIC_SAVE_NOT_RESTORED,
                    "The picture could not be written to %s.\nThe file could not be put back exactly as it "
                    "was;\nevery picture it held is still in it.",
                    "!! ERROR !!", PictureFileBytes(2) + std::string(100, '7')}),
    [](const auto& info) { return std::string(info.param.name); });

// The count in memory and the count in the file drift apart here: 48 pictures were loaded, 50 are
// there when the save comes. The menu goes by the first, so the save itself has to check the
// second.
TEST(Save, AFileThatFilledUpMeanwhileIsReportedFull) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(48));
        // Cancelling keeps the file open without starting a picture, which gives the later Save a
        // name to use.
        OpenAndSelect(s, path, IDCANCEL);
        s.MenuCommand(IDM_SAVE_MODE);
        PlaceAllSeven(s);
        s.Do([&game, path] {
            EXPECT_FALSE(game.Grayed(IDM_SAVE)) << "48 pictures: Save available";
            // Written in the same step that checks the menu, after the pieces are placed, so that
            // the program still holds the count of 48.
            game.WriteFile("pics.qui", PictureFileBytes(50));
        });
        s.MenuCommand(IDM_SAVE);
        s.Do([&game, path] {
            ASSERT_EQ(game.Record().MessageBoxes().size(), 1u);
            ExpectMessage(game.Record().MessageBoxes()[0], "Cannot save picture. File full!", "QUILTORAs", MB_ICONSTOP);
            EXPECT_EQ(ReadWholeFile(path), PictureFileBytes(50));
            // Unlike a name just picked in the file dialog, the name of a file that was already
            // open survives a failed save.
            EXPECT_EQ(std::string(szFile), path) << "an open file stays open";
        });
    });
}

// The counterpart of the test above: with 48 pictures loaded and seven pieces placed Save is
// available, with 49 it is not, though the figure is complete in both.
TEST(Save, With49PicturesLoadedSaveStaysGrayed) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(49));
        OpenAndSelect(s, path, IDCANCEL);
        s.MenuCommand(IDM_SAVE_MODE);
        PlaceAllSeven(s);
        s.Do([&game] { EXPECT_TRUE(game.Grayed(IDM_SAVE)); });
    });
}

// ---- Options -------------------------------------------------------------------------------

struct ToggleCase {
    const char* name;
    UINT id;
    // Points at the program's own setting, so the test can read it and also change it behind the
    // menu's back.
    int16_t* flag;
};

void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class Toggle : public ::testing::TestWithParam<ToggleCase> {};

// Toggles twice and checks that the setting and the mark return to the start together, then sets
// them apart to see which of the two the command obeys.
TEST_P(Toggle, SwitchesTheMarkAndTheSettingTogetherAndFollowsTheMark) {
    const ToggleCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        // Sound was switched on by Play already: start from a known state.
        // The scripted steps run after this lambda has returned: keep the start value alive.
        auto start = std::make_shared<int16_t>(0);
        // Read in a step and not in the scenario, because the Sound command queued by Play has not
        // been carried out before the game runs. For Sound the sequence is then 1, 0, 1.
        s.Do([start, c] { *start = *c.flag; });
        s.MenuCommand(c.id);
        s.Do([&game, start, c] {
            EXPECT_EQ(*c.flag, *start ? 0 : 1);
            EXPECT_EQ(game.Checked(c.id), *c.flag == 1);
        });
        s.MenuCommand(c.id);
        s.Do([&game, start, c] {
            EXPECT_EQ(*c.flag, *start);
            EXPECT_EQ(game.Checked(c.id), *start == 1);
            // A mark out of step with the setting: the toggle goes by the mark.
            CheckMenuItem(hMenu, c.id, MF_CHECKED);
            *c.flag = 0;
        });
        s.MenuCommand(c.id);
        s.Do([&game, c] {
            // The mark said on and the setting said 0. A toggle that went by the setting would
            // give 1 with the mark set; going by the mark gives 0 with the mark cleared.
            EXPECT_EQ(*c.flag, 0);
            EXPECT_FALSE(game.Checked(c.id));
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Options, Toggle,
                         ::testing::Values(ToggleCase{"Snap", 60, &nSnap}, ToggleCase{"Sound", 75, &nSoundFlag}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SkillCase {
    const char* name;
    UINT id;
    int level;
    // False only when the chosen level is the one already in force.
    bool emptiesBoard;
};

void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.name; }

class Skill : public ::testing::TestWithParam<SkillCase> {};

// A change of level returns the pieces with one cue. Choosing the current level again must do
// neither, so the piece placed first has to survive.
TEST_P(Skill, SetsTheLevelAndEmptiesTheBoardUnlessAlreadyChosen) {
    const SkillCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);
        s.MenuCommand(c.id);
        s.Do([&game, c] {
            EXPECT_EQ(nLevel, c.level);
            EXPECT_EQ(game.Checked(IDM_BEGINNER), c.level == 1);
            EXPECT_EQ(game.Checked(IDM_NOVICE), c.level == 2);
            EXPECT_EQ(game.Checked(IDM_EXPERT), c.level == 3);
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, c.emptiesBoard ? 0 : 1);
            EXPECT_EQ(SoundCount("sndrpl.wav"), c.emptiesBoard ? 1 : 0);
            EXPECT_EQ(game.Pixel(314, 300), c.level == 3 ? kBlack : kWhite) << "centre line at Expert only";
            // The piece was placed with offset (150, 200) and its inner point at home is (32, 29),
            // so (182, 229) lies inside it. The pixel turns white once the piece has left.
            EXPECT_EQ(game.Pixel(182, 229), c.emptiesBoard ? kWhite : ShownColour(3));
        });
    });
}

// The game starts at Expert, so the third case chooses the level that is already checked.
INSTANTIATE_TEST_SUITE_P(Levels, Skill,
                         ::testing::Values(SkillCase{"Beginner", 91, 1, true}, SkillCase{"Novice", 93, 2, true},
                                           SkillCase{"ExpertAlreadyChecked", 92, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Save Mode uses only the left half for composing and shows a black copy on the right. Switching
// it on forces Expert, grays the skill items and moves stray pieces in; switching it off undoes
// the restrictions but clears the board.
TEST(SaveMode, OnKeepsThePiecesInsideTheLeftHalfAndOffEmptiesTheBoard) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        s.MenuCommand(IDM_BEGINNER);
        PlacePiece(s, 3, 560, 200);  // at Beginner in the right half: x 570 to 614
        s.MenuCommand(IDM_SAVE_MODE);
        s.Do([&game] {
            EXPECT_EQ(nMakeMode, 1);
            EXPECT_EQ(nLevel, 3);
            EXPECT_TRUE(game.Checked(IDM_SAVE_MODE));
            EXPECT_TRUE(game.Checked(IDM_EXPERT));
            EXPECT_FALSE(game.Checked(IDM_BEGINNER));
            EXPECT_TRUE(game.Grayed(IDM_BEGINNER) && game.Grayed(IDM_EXPERT) && game.Grayed(IDM_NOVICE));
            // The square's left corner is at x 10 at home and its side is 44 long. A left edge at
            // 266 means an offset of 256 and a right edge at 310, just short of the centre line at
            // 314.
            EXPECT_EQ(SHAPE[3].ptcurr[0].x, 266) << "brought inside the left half";
            // The inner point is at 256 + 32 = 288, and the copy stands 313 further right, at 601.
            EXPECT_EQ(game.Pixel(288 + 313, 229), kBlack) << "its black copy";
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - (Untitled)");
        });
        s.MenuCommand(IDM_SAVE_MODE);
        s.Do([&game] {
            EXPECT_EQ(nMakeMode, 0);
            EXPECT_FALSE(game.Checked(IDM_SAVE_MODE));
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0);
            EXPECT_FALSE(game.Grayed(IDM_BEGINNER) || game.Grayed(IDM_EXPERT) || game.Grayed(IDM_NOVICE));
            EXPECT_EQ(game.Pixel(288, 229), kWhite);
            EXPECT_EQ(game.Pixel(288 + 313, 229), kWhite);
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs");
        });
    });
}

// Open ends Save Mode but leaves the pieces, so the skill items must wait for Clear Screen.
// Checking only that Save Mode is off would miss this.
TEST(SaveMode, EndedByOpenKeepsTheSkillItemsGrayedUntilTheBoardIsClear) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(2));
        s.MenuCommand(IDM_SAVE_MODE);
        PlacePiece(s, 3, 150, 200);
        // Opens the file and cancels the picture dialog, so that no new picture empties the board.
        OpenAndSelect(s, path, IDCANCEL);
        s.Do([&game] {
            EXPECT_EQ(nMakeMode, 0);
            EXPECT_FALSE(game.Checked(IDM_SAVE_MODE));
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1) << "Open keeps the pieces";
            EXPECT_TRUE(game.Grayed(IDM_BEGINNER));
        });
        s.MenuCommand(IDM_CLEAR_SCREEN);
        s.Do([&game] { EXPECT_FALSE(game.Grayed(IDM_BEGINNER) || game.Grayed(IDM_EXPERT) || game.Grayed(IDM_NOVICE)); });
    });
}

// Show Answer at each level, with the square of the first grid figure to look at.
struct AnswerCase {
    const char* name;
    UINT level;  // 0 for Expert
    int xShift;  // where the silhouette stands: 0 at Expert, -156 otherwise
    bool enabled;
    // Colours of a point inside the square before and after the command. In insideAfter the value
    // 1 is a marker for the piece's own colour, which is looked up when the check runs.
    COLORREF insideBefore, insideAfter;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class ShowAnswer : public ::testing::TestWithParam<AnswerCase> {};

// At Novice the solid silhouette turns into outlines, at Expert the pieces appear in their
// colours, and at Beginner the command is grayed and nothing changes.
TEST_P(ShowAnswer, RevealsThePiecesAsTheLevelShowsThem) {
    const AnswerCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(1));
        if (c.level) s.MenuCommand(c.level);
        OpenAndSelect(s, path);
        // With the inner point (32, 29) this gives (352, 239) at Expert and, 156 further left,
        // (196, 239) at the other levels.
        POINT in = Offset(HomeInterior(3), 320 + c.xShift, 210);
        s.Do([&game, c, in] {
            EXPECT_EQ(game.Grayed(IDM_SHOW_ANSWER), !c.enabled);
            EXPECT_EQ(game.Pixel(in.x, in.y), c.insideBefore);
        });
        // Sent even where the item is grayed, so the Beginner case shows that the command itself
        // changes nothing.
        s.MenuCommand(IDM_SHOW_ANSWER);
        s.Do([&game, c, in] {
            EXPECT_EQ(nSelectColor, c.enabled ? 1 : 0);
            EXPECT_EQ(game.Checked(IDM_SHOW_ANSWER), c.enabled);
            COLORREF want = c.insideAfter == 1 ? ShownColour(3) : c.insideAfter;
            EXPECT_EQ(game.Pixel(in.x, in.y), want);
            // The square's top edge: a black outline, or at Expert the piece's own pen.
            EXPECT_EQ(game.Pixel(SHAPE[3].ptorg[0].x + 320 + c.xShift + 10, 217), c.level ? kBlack : ShownColour(3));
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Levels, ShowAnswer,
                         ::testing::Values(AnswerCase{"Beginner", 91, -156, false, kWhite, kWhite},
                                           AnswerCase{"Novice", 93, -156, true, kBlack, kWhite},
                                           AnswerCase{"Expert", 0, 0, true, kBlack, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowAnswer, ANewPictureClearsIt) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(2));
        OpenAndSelect(s, path);
        s.MenuCommand(IDM_SHOW_ANSWER);
        s.MenuCommand(IDM_SELECT);
        // OK without leafing plays the same picture again, and even that has to clear the answer.
        s.PressInDialog("SELPIC", IDOK);
        s.Do([&game] {
            EXPECT_EQ(nSelectColor, 0);
            EXPECT_FALSE(game.Checked(IDM_SHOW_ANSWER));
            EXPECT_EQ(game.Pixel(352, 239), kBlack);
        });
    });
}

// ---- Flip Parallelogram -------------------------------------------------------------------

struct FlipCase {
    const char* name;
    int place;  // 0 in the bar, 1 staged, 2 on the board, 3 on the board in Save Mode
    bool flips;
};

void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

class Flip : public ::testing::TestWithParam<FlipCase> {};

// In the bar or the staging box the command must leave the points at home. On the board it mirrors
// the piece, and in Save Mode it has to redraw the black copy as well.
TEST_P(Flip, MirrorsTheParallelogramOnlyOnTheBoard) {
    const FlipCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        if (c.place == 3) s.MenuCommand(IDM_SAVE_MODE);
        if (c.place == 1) PickFromBar(s, 6);
        // Covers both board cases; in the fourth, Save Mode has already been switched on, so the
        // piece is placed under its rules.
        if (c.place >= 2) PlacePiece(s, 6, 100, 200);
        s.Do([] { platform::ClearSoundRequests(); });
        s.MenuCommand(IDM_FLIP);
        s.Do([&game, c] {
            POINT want[6];
            // Flipped at home: (54,7) (10,7) (54,51) (98,51) (54,7) (54,29).
            static const POINT flipped[6] = {{54, 7}, {10, 7}, {54, 51}, {98, 51}, {54, 7}, {54, 29}};
            // Off the board the points are still the home coordinates, hence no offset. On the
            // board the first flipped point (54, 7) becomes (154, 207).
            int dx = c.place >= 2 ? 100 : 0, dy = c.place >= 2 ? 200 : 0;
            for (int k = 0; k < 6; k++) want[k] = Offset(c.flips ? flipped[k] : SHAPE[6].ptorg[k], dx, dy);
            EXPECT_TRUE(SamePoints(SHAPE[6].ptcurr, want)) << PointsText(SHAPE[6].ptcurr);
            EXPECT_EQ(SoundTotal(), 0u) << "no cue";
            // The pieces are numbered 0 to 6, so 7 stands for none.
            EXPECT_EQ(nWhich, 7);
            // Relative to the piece, the point looked at is (130 - 100, 215 - 200) = (30, 15). At
            // that height the flipped shape reaches from x 18 to x 62, so the point is inside.
            if (c.flips) {
                // The acute corner now points the other way: (40, 215) was outside, now inside.
                EXPECT_EQ(game.Pixel(130, 215), ShownColour(6));
                EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
            }
            if (c.place == 3) {
                // The copy in the right half must follow the flip too; it is looked at 313 further
                // right, at x 443.
                EXPECT_EQ(game.Pixel(130 + 313, 215), kBlack);
            }
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Places, Flip,
                         ::testing::Values(FlipCase{"InTheBar", 0, false}, FlipCase{"Staged", 1, false},
                                           FlipCase{"OnTheBoard", 2, true}, FlipCase{"InSaveMode", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Open, Clear Screen, Close, New ---------------------------------------------------------

TEST(Open, KeepsThePiecesAndCancellingChangesNothing) {
    // First cancels the file dialog, which must leave the file, the picture and the caption alone.
    // It then opens the file again with a piece on the board, and the piece must stay although the
    // picture in play is gone.
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(2));
        OpenAndSelect(s, path);
        s.CancelFileDialog();
        s.MenuCommand(IDM_OPEN);
        s.Do([&game, path] {
            EXPECT_EQ(std::string(szFile), path);
            EXPECT_EQ(nPicOnBoard, 1);
            // Still the one dialog from the setup: a cancelled Open must not go on to Select.
            EXPECT_EQ(CountDialogs(game, "SELPIC"), 1);
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - " + Upper(path));
        });
        PlacePiece(s, 3, 150, 200);
        OpenAndSelect(s, path, IDCANCEL);
        s.Do([&game] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1);
            EXPECT_EQ(game.Pixel(182, 229), ShownColour(3));
            // Opening a file takes the old picture off the board, and cancelling the picture
            // dialog puts no other in its place.
            EXPECT_EQ(nPicOnBoard, 0);
            EXPECT_FALSE(game.Grayed(IDM_CLOSE));
            EXPECT_FALSE(game.Grayed(IDM_NEW));
            EXPECT_EQ(game.Record().FileDialogs()[0].request.flags, DWORD(0x1810));
        });
    });
}

TEST(ClearScreen, ReturnsThePiecesAndRemovesTheSilhouette) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(1));
        OpenAndSelect(s, path);
        PlacePiece(s, 3, 150, 200);
        // Leaves only the cue of Clear Screen itself to be counted.
        s.Do([] { platform::ClearSoundRequests(); });
        s.MenuCommand(IDM_CLEAR_SCREEN);
        s.Do([&game] {
            EXPECT_EQ(nPicOnBoard, 0);
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0);
            EXPECT_EQ(SoundCount("sndrpl.wav"), 1);
            // The point (352, 239) lies inside the silhouette's square at Expert, and (182, 229)
            // inside the piece placed at (150, 200). Both have to be background now.
            EXPECT_EQ(game.Pixel(352, 239), kWhite) << "silhouette gone after the paint";
            EXPECT_EQ(game.Pixel(182, 229), kWhite);
            EXPECT_EQ(std::string(szFile).empty(), false) << "the file stays open";
        });
    });
}

// Close goes further than Clear Screen: besides the pieces and the silhouette, the name and the
// loaded pictures go as well, and the caption loses the path.
TEST(Close, ForgetsTheFileAndThePicture) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(1));
        OpenAndSelect(s, path);
        PlacePiece(s, 3, 150, 200);
        s.MenuCommand(IDM_CLOSE);
        s.Do([&game] {
            EXPECT_EQ(szFile[0], '\0');
            EXPECT_EQ(nPicOnBoard, 0);
            EXPECT_EQ(nPicCnt, 0);
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0);
            EXPECT_TRUE(game.Grayed(IDM_CLOSE));
            EXPECT_FALSE(game.Grayed(IDM_NEW));
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs");
            EXPECT_EQ(game.Pixel(352, 239), kWhite);
        });
        // Asking for a picture confirms from the outside that the file is forgotten, as the
        // message is the one shown when none was ever opened.
        s.MenuCommand(IDM_SELECT);
        s.Do([&game] {
            ExpectMessage(game.Record().MessageBoxes().back(), "No Picture file is open!", "!! ERROR !!", MB_ICONSTOP);
        });
    });
}

struct NewCase {
    const char* name;
    UINT level;         // skill chosen first, 0 for Expert
    bool picture;       // a picture on the board
    // Whether piece 3 stays on the board; true only for Expert without a picture.
    bool keepsPieces;
};

void PrintTo(const NewCase& c, std::ostream* os) { *os << c.name; }

class New : public ::testing::TestWithParam<NewCase> {};

// New ends in the same state from each starting point: Save Mode on, Expert, no file and no
// picture. Only the fate of the pieces depends on the board it started from.
TEST_P(New, StartsSaveModeKeepingThePiecesOnlyOnAnExpertBoardWithoutPicture) {
    const NewCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(1));
        if (c.level) s.MenuCommand(c.level);
        if (c.picture) OpenAndSelect(s, path);
        PlacePiece(s, 3, 150, 200);
        // Placed after the setup because choosing a level may itself ask for the cue that is
        // counted below.
        s.Do([] { platform::ClearSoundRequests(); });
        s.MenuCommand(IDM_NEW);
        s.Do([&game, c] {
            EXPECT_EQ(nMakeMode, 1);
            EXPECT_EQ(nLevel, 3);
            EXPECT_EQ(nPicOnBoard, 0);
            EXPECT_EQ(szFile[0], '\0');
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, c.keepsPieces ? 1 : 0);
            EXPECT_EQ(SoundCount("sndrpl.wav"), 1) << "in both branches";
            EXPECT_TRUE(game.Grayed(IDM_NEW));
            EXPECT_FALSE(game.Grayed(IDM_CLOSE));
            EXPECT_TRUE(game.Checked(IDM_EXPERT));
            EXPECT_FALSE(game.Checked(IDM_BEGINNER) || game.Checked(IDM_NOVICE));
            EXPECT_TRUE(game.Checked(IDM_SAVE_MODE));
            EXPECT_EQ(game.Record().Captions().back(), "QUILTORAs - (Untitled)");
            EXPECT_EQ(game.Pixel(314, 300), kBlack) << "centre line";
            if (c.keepsPieces) {
                // The kept piece has its inner point at x 182, so its copy is looked at 182 + 313
                // = 495. The copy has to appear at once, without the piece being moved.
                EXPECT_EQ(game.Pixel(182 + 313, 229), kBlack) << "the copy of the kept piece";
            }
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

// The pieces were set against a silhouette or at a lower level in the last three cases, and each
// of these conditions alone is enough to send them back.
INSTANTIATE_TEST_SUITE_P(Boards, New,
                         ::testing::Values(NewCase{"ExpertNoPicture", 0, false, true},
                                           NewCase{"ExpertWithPicture", 0, true, false},
                                           NewCase{"Beginner", 91, false, false},
                                           NewCase{"NoviceWithPicture", 93, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box closed over the board (its uncovered area painted, as the desktop does) ends the
// choice made in the bar but leaves the square drawn in the staging box; New... then paints
// the two status texts and the board, and nothing between them: the box and the bar stay.
TEST(NewAfterABoxClosed, PaintsTheTextsAndTheBoardAndLeavesTheStagingBoxAndTheBar) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        s.MenuCommand(IDM_BEGINNER);  // New... then empties the board and paints its areas
        PickFromBar(s, 3);
        s.Do([&game] {
            const RECT uncovered{170, 150, 470, 330};
            // Only marks the area for painting, with its background to be erased. The result is
            // looked at in a separate step, so that the paint can take place in between.
            InvalidateRect(game.Main(), &uncovered, TRUE);
        });
        s.Do([&game] {
            EXPECT_EQ(nShape, 7) << "the paint ended the choice";
            // In the staging box the piece is drawn at its home coordinates, so the inner point is
            // used without an offset.
            EXPECT_EQ(game.Pixel(HomeInterior(3).x, HomeInterior(3).y), ShownColour(3));
        });
        s.MenuCommand(IDM_NEW);
        s.Do([&game] {
            EXPECT_EQ(nMakeMode, 1);
            EXPECT_EQ(nLevel, 3);
            // The leftover drawing serves as a witness: a paint of the staging box would have
            // wiped it, since no piece is chosen any more.
            EXPECT_EQ(game.Pixel(HomeInterior(3).x, HomeInterior(3).y), ShownColour(3))
                << "the staging box was not painted";
            EXPECT_EQ(game.Pixel(ptToolShape[3].x, ptToolShape[3].y), kFace) << "nor the bar: the button stays sunken";
            // The three areas that have to be current are compared with a fresh repaint; the
            // staging box and the bar are left out because they are meant to be out of date here.
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectbm1), 0) << "Save Mode's text says ON";
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectbm2), 0) << "the skill's text says Expert";
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0) << "the board at Expert, in Save Mode";
        });
    });
}

TEST(Commands, MouseHelpItemsDoNothing) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);
        // Sends each of the seven commands in turn with a piece on the board, so that an unwanted
        // effect on pieces, messages or drawing would show.
        for (UINT id = 51; id <= 57; id++) s.MenuCommand(id);
        s.Do([&game] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1);
            EXPECT_TRUE(game.Record().MessageBoxes().empty());
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

}  // namespace
