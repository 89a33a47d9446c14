// File, Import Figure...: a drawing of a bundled figure becomes a new record of the picture
// file and the figure in play; with no file open the game asks where; an image that cannot
// be read, a shape the pieces cannot make and a full file are refused with the reason and
// nothing written. And the image reader itself: PNG pixels as they are, damage refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/solved_check.h"
#include "pictures/picture_format.h"
#include "platform/image_file.h"
#include "solver/solver.h"
#include "tests/play_scenarios.h"
#include "tests/support/bundled_by_name.h"
#include "tests/support/case_name.h"
#include "tools/lib/png_writer.h"

namespace {

using namespace play_test;
namespace fs = std::filesystem;

// The figure of a bundled picture file named so in its source (files are ordered by grade,
// so a figure's place in its file moves).
void BundledFigure(const char* file, const char* name, POINT out[7][6]) {
    // The lookup takes the file name without its extension, so "ANIMALS.QUI" is searched as
    // "ANIMALS". The ASSERTs below need a function returning void, hence the points come back
    // through out.
    const std::string stem = fs::path(file).stem().string();
    const int n = quiltora_test::BundledIndexOf(stem, name);
    ASSERT_GE(n, 0) << file << " \"" << name << "\"";
    const std::string bytes = ReadWholeFile(std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/" + file);
    // Records are counted from 0, so record n lies wholly inside the file only when n + 1 records
    // fit after the header. For n = 0 that is the header plus one record.
    ASSERT_GE(bytes.size(), size_t(PICFILE_HEADER_LEN + PICRECORD_LEN * (n + 1)));
    DecodePicRecord(bytes.data() + PICFILE_HEADER_LEN + PICRECORD_LEN * n, out);
}

// A drawing of the figure's silhouette: black on white, `scale` image pixels to a board
// pixel, with a white margin.
platform::Surface Drawing(const POINT fig[7][6], int scale) {
    // One mask cell stands for one board pixel. A mask of 100 x 60 cells at scale 2 gives an image
    // of 220 x 140, margins included.
    const solver::Mask m = solver::MaskFromPieces(fig);
    const int margin = 10;
    platform::Surface s(m.nWidth * scale + 2 * margin, m.nHeight * scale + 2 * margin, 0x00FFFFFFu);
    // The loops run over the drawing without its margins, and the margin is added only when a
    // pixel is written. Integer division repeats each mask cell scale times both ways: at scale 2,
    // x = 6 and x = 7 both read cell 3.
    for (int y = 0; y < s.height - 2 * margin; y++)
        for (int x = 0; x < s.width - 2 * margin; x++)
            if (m.px[size_t(y / scale) * size_t(m.nWidth) + size_t(x / scale)]) s.Row(y + margin)[x + margin] = 0;
    return s;
}

// Hands the path back so that a caller can write the drawing and name it in one expression. A
// failed write is recorded with EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::string WriteDrawing(const std::string& path, const platform::Surface& s) {
    EXPECT_TRUE(tools::WritePng(s, path)) << path;
    return path;
}

// A black rectangle w x h on white.
platform::Surface Bar(int w, int h) {
    // Ten white pixels are left on every side, so Bar(24, 960) makes an image of 44 x 980.
    platform::Surface s(w + 20, h + 20, 0x00FFFFFFu);
    for (int y = 10; y < 10 + h; y++)
        for (int x = 10; x < 10 + w; x++) s.Row(y)[x] = 0;
    return s;
}

// The records of a picture file, decoded (the header is checked).
std::vector<std::vector<POINT>> Records(const std::string& bytes) {
    std::vector<std::vector<POINT>> out;
    // A wrong header yields no records, just as a file holding the header alone does, so callers
    // check the count before indexing.
    if (bytes.compare(0, PICFILE_HEADER_LEN, PICFILE_HEADER) != 0) return out;
    // Only whole records are decoded. Bytes left over at the end are passed by silently, which is
    // why the tests compare the file's size as well.
    for (size_t at = PICFILE_HEADER_LEN; at + PICRECORD_LEN <= bytes.size(); at += PICRECORD_LEN) {
        POINT pts[7][6];
        DecodePicRecord(bytes.data() + at, pts);
        // The 7 x 6 points are laid end to end, so point k of piece i is found at i * 6 + k.
        out.emplace_back(&pts[0][0], &pts[0][0] + 42);
    }
    return out;
}

// Compares with the picture in play point by point, in stored order. This is stricter than
// SameSilhouette: the same shape made with the pieces placed differently does not pass. Needs all
// 42 points in rec.
bool SameAsSelect(const std::vector<POINT>& rec) {
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++)
            if (rec[size_t(i * 6 + k)].x != ptSelect[i][k].x || rec[size_t(i * 6 + k)].y != ptSelect[i][k].y)
                return false;
    return true;
}

// Whether two figures have the same silhouette by the game's solved check.
bool SameSilhouette(const POINT a[7][6], const POINT b[7][6]) {
    solved::Outline built, target;
    for (int i = 0; i < 7; i++) {
        built.piece[i] = a[i];
        target.piece[i] = b[i];
    }
    return solved::CompareSilhouettes(built, target).bMatch;
}

// Lays the pieces as the solver answers the picture in play, moved into the left half as a
// player builds at Expert.
bool LayOutTheSolversAnswer() {
    POINT out[7][6];
    char why[200];
    // Reports the solver's reason here and returns false, so the calling test can stop before it
    // checks a board that was never laid out.
    if (SolvePicture(ptSelect, out, why, sizeof why) != SOLVE_OK) {
        ADD_FAILURE() << "the imported figure has no answer: " << why;
        return false;
    }
    for (int i = 0; i < 7; i++) {
        // Sets the pieces' state directly instead of playing mouse moves. The shift is horizontal
        // only, and the same for all seven pieces, so the shape they form together is unchanged.
        for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = Offset(out[i][k], -310, 0);
        SHAPE[i].nShapeOnBoard = 1;
    }
    return true;
}

// Counts boxes, not occurrences: a box that contains the part twice still counts once.
int MessageBoxesSaying(const HeadlessBackend& s, const std::string& part) {
    int n = 0;
    for (const auto& m : s.MessageBoxes())
        if (m.text.find(part) != std::string::npos) n++;
    return n;
}

// ---- The figure comes in -----------------------------------------------------------------

TEST(ImportFigure, AppendsTheDrawnFigureShowsItAndTheSolversAnswerSolvesIt) {
    POINT fig[7][6];
    BundledFigure("ANIMALS.QUI", "Rabbit", fig);
    HeadlessGame game;
    const std::string file = game.WriteFile("MINE.QUI", PictureFileBytes(3));
    // Drawn at twice the board's size, so the silhouette comparison further down matches only if
    // the import brings the figure back to board scale.
    const std::string png = WriteDrawing(game.PathOf("drawing.png"), Drawing(fig, 2));
    auto& s = game.Script();
    // From here the steps are scripted, and Run() below plays them. The answer to a file dialog is
    // given ahead of the command that opens it.
    game.DismissAbout();
    s.ChooseFile(file);
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
    s.ChooseFile(png);
    s.MenuCommand(IDM_IMPORT_FIGURE);
    // Checked between the import and the exit, while the game's globals still describe the figure
    // in play.
    s.Do([&] {
        const std::string bytes = ReadWholeFile(file);
        ASSERT_EQ(bytes.size(), PictureFileBytes(3).size() + PICRECORD_LEN) << "one record more";
        EXPECT_EQ(bytes.compare(0, PictureFileBytes(3).size(), PictureFileBytes(3)), 0) << "the others as they were";
        const auto recs = Records(bytes);
        ASSERT_EQ(recs.size(), 4u);
        // The record's bytes are what the game writes for those points: valid fields.
        POINT rec[7][6];
        for (int i = 0; i < 7; i++)
            for (int k = 0; k < 6; k++) rec[i][k] = recs[3][size_t(i * 6 + k)];
        // Decoding and encoding again must give back the very bytes in the file, so a record that
        // merely decodes to plausible points is not enough.
        char encoded[PICRECORD_LEN];
        ASSERT_TRUE(EncodePicRecord(rec, encoded));
        EXPECT_EQ(std::string(encoded, PICRECORD_LEN), bytes.substr(bytes.size() - PICRECORD_LEN));
        EXPECT_TRUE(SameSilhouette(rec, fig)) << "the drawing's figure, at the board's size";
        // In play as after OK in Select Picture: the new figure chosen, its silhouette shown.
        EXPECT_EQ(nPicCnt, 4);
        EXPECT_EQ(nSelectIndex, 3);
        EXPECT_EQ(nPicOnBoard, 1);
        EXPECT_TRUE(SameAsSelect(recs[3]));
        EXPECT_EQ(game.Pixel(rec[0][5].x, rec[0][5].y), kBlack) << "the silhouette drawn in the right half";
        // Not solved before the pieces are laid and solved after, which shows that the result
        // comes from the pieces and not from the import itself.
        EXPECT_EQ(PictureSolved(), 0);
        ASSERT_TRUE(LayOutTheSolversAnswer());
        EXPECT_EQ(PictureSolved(), 1);
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(s.MessageBoxes().empty()) << s.MessageBoxes().front().text;
    ASSERT_EQ(s.FileDialogs().size(), 2u);
    // Dialog 0 was File Open, dialog 1 is the import's.
    const platform::FileDialogRequest& asked = s.FileDialogs()[1].request;
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, "Import Figure");
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].first, "Images (*.png;*.jpg;*.jpeg;*.bmp;*.pbm;*.pgm)");
    EXPECT_EQ(asked.filters[0].second, "*.png;*.jpg;*.jpeg;*.bmp;*.pbm;*.pgm");
    EXPECT_EQ(asked.filters[1].second, "*.*");
    EXPECT_TRUE(s.ScriptErrors().empty());
}

// Both file answers are queued before the single key press and are used in order: first the image
// to read, then the place for the new picture file.
TEST(ImportFigure, WithNoPictureFileOpenAsksWhereAsSaveAsDoesAndCreatesTheFile) {
    POINT fig[7][6];
    BundledFigure("BUILDINGS.QUI", "Anchor", fig);
    HeadlessGame game;
    const std::string png = WriteDrawing(game.PathOf("house.png"), Drawing(fig, 2));
    const std::string file = game.PathOf("NEW.QUI");
    auto& s = game.Script();
    game.DismissAbout();
    s.ChooseFile(png);
    s.ChooseFile(file);
    s.Key('I', MK_CONTROL);  // the accelerator
    s.Do([&] {
        const auto recs = Records(ReadWholeFile(file));
        ASSERT_EQ(recs.size(), 1u);
        // Records() ignores a trailing fragment, so the exact length is checked too: one header
        // and one record, nothing after.
        EXPECT_EQ(ReadWholeFile(file).size(), size_t(PICFILE_HEADER_LEN + PICRECORD_LEN));
        EXPECT_TRUE(SameAsSelect(recs[0]));
        EXPECT_EQ(nPicOnBoard, 1);
        EXPECT_EQ(std::string(szFile), file);
        EXPECT_FALSE(game.Grayed(IDM_CLOSE));
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    ASSERT_EQ(s.FileDialogs().size(), 2u);
    EXPECT_FALSE(s.FileDialogs()[0].request.save);
    EXPECT_TRUE(s.FileDialogs()[1].request.save) << "where to keep it: Save As";
    EXPECT_TRUE(s.FileDialogs()[1].request.flags & OFN_CREATEPROMPT);
    const auto captions = s.Captions();
    ASSERT_FALSE(captions.empty());
    EXPECT_NE(captions.back().find("NEW.QUI"), std::string::npos) << captions.back();
    EXPECT_TRUE(s.MessageBoxes().empty());
}

// The image is chosen and only the second dialog is cancelled, so the import has a figure in hand
// but nowhere to put it. No file name may be set and no figure may come into play.
TEST(ImportFigure, CancellingWhereToKeepItWritesNothingAndAsksAgainNextTime) {
    POINT fig[7][6];
    BundledFigure("BUILDINGS.QUI", "Anchor", fig);
    HeadlessGame game;
    const std::string png = WriteDrawing(game.PathOf("house.png"), Drawing(fig, 2));
    auto& s = game.Script();
    game.DismissAbout();
    s.ChooseFile(png);
    s.CancelFileDialog();
    s.MenuCommand(IDM_IMPORT_FIGURE);
    s.Do([&] {
        EXPECT_EQ(szFile[0], '\0');
        EXPECT_EQ(nPicOnBoard, 0);
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(s.FileDialogs().size(), 2u);
    EXPECT_TRUE(s.MessageBoxes().empty());
    // No name was ever chosen, so the folder is searched by extension. The drawing itself is in
    // there too and is allowed.
    for (const auto& e : fs::directory_iterator(game.Folder()))
        EXPECT_NE(e.path().extension(), ".QUI") << e.path();
}

// ---- Refusals ----------------------------------------------------------------------------

struct Refusal {
    // Also turned into the test's name, so it must differ from case to case.
    const char* name;
    // Writes the image at path (nothing: no file there).
    void (*make)(const std::string& path);
    const char* said;  // a part of the message: the reason
};

// Starts from a complete PNG and keeps the first half. The signature at the front survives, so the
// file is still recognised as a PNG and the reason given is damage, not a wrong format.
void TruncatedPng(const std::string& path) {
    POINT fig[7][6];
    BundledFigure("ANIMALS.QUI", "Rabbit", fig);
    WriteDrawing(path, Drawing(fig, 2));
    std::string bytes = ReadWholeFile(path);
    fs::resize_file(path, bytes.size() / 2);
}

// The test saves this under a .png name, so the refusal has to come from the contents, not the
// extension.
void TextFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("a house, drawn in words\n", f);
    std::fclose(f);
}

void EmptyFile(const std::string& path) { std::fclose(std::fopen(path.c_str(), "wb")); }

// An ordinary blocking open of a FIFO for reading waits for a writer, and none ever comes here. A
// reader that opened it that way would hang the test.
void Fifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }

// The image is only 44 x 980 pixels, far below the 4000 x 3000 that the reader accepts, so "too
// large" here speaks of the figure on the board and not of the image.
void LongBar(const std::string& path) { WriteDrawing(path, Bar(24, 960)); }

// A black disc: no arrangement of straight-edged pieces makes it.
void Disc(const std::string& path) {
    // Radius 70 about (90, 90): black runs from 20 to 160 each way, which leaves white all round.
    platform::Surface s(180, 180, 0x00FFFFFFu);
    for (int y = 0; y < 180; y++)
        for (int x = 0; x < 180; x++)
            if ((x - 90) * (x - 90) + (y - 90) * (y - 90) <= 70 * 70) s.Row(y)[x] = 0;
    WriteDrawing(path, s);
}

// A valid PNG that reads without trouble; it is refused for having nothing drawn in it.
void BlankImage(const std::string& path) { WriteDrawing(path, platform::Surface(200, 100, 0x00FFFFFFu)); }

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, SaysWhyAndWritesNothing) {
    HeadlessGame game;
    const std::string file = game.WriteFile("MINE.QUI", PictureFileBytes(2));
    const std::string image = game.PathOf("image.png");
    // Made before the script runs. The "no file at all" case does nothing here, so the path chosen
    // later leads nowhere.
    GetParam().make(image);
    auto& s = game.Script();
    game.DismissAbout();
    s.ChooseFile(file);
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
    s.ChooseFile(image);
    s.MenuCommand(IDM_IMPORT_FIGURE);
    s.Do([&] {
        EXPECT_EQ(ReadWholeFile(file), PictureFileBytes(2)) << "the file as it was";
        // OK in Select Picture left the first figure chosen. An import that went through would
        // have moved the index to the added record, 2 in this file of two.
        EXPECT_EQ(nSelectIndex, 0) << "the figure in play stays";
    });
    s.MenuCommand(IDM_EXIT);
    game.Run();
    ASSERT_EQ(s.MessageBoxes().size(), 1u);
    const std::string& text = s.MessageBoxes()[0].text;
    EXPECT_NE(text.find("image.png"), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().said), std::string::npos) << text;
    // The mask keeps the icon bits of the style and drops the button bits, so the check holds
    // whichever buttons the box has.
    EXPECT_EQ(s.MessageBoxes()[0].style & 0xF0, UINT(MB_ICONSTOP));
    EXPECT_EQ(s.FileDialogs().size(), 2u) << "no Save As";
}

// The descriptions contain spaces, which GoogleTest does not allow in test names, so TestName
// converts them.
INSTANTIATE_TEST_SUITE_P(
    Images, Refused,
    ::testing::Values(Refusal{"a PNG cut off half way", TruncatedPng, "damaged"},
                      Refusal{"a text file", TextFile, "not a PNG image"},
                      Refusal{"an empty file", EmptyFile, "the file is empty"},
                      Refusal{"a FIFO", Fifo, "not a regular file"},
                      Refusal{"no file at all", [](const std::string&) {}, "does not exist"},
                      Refusal{"a white image", BlankImage, "the image is blank"},
                      Refusal{"a bar too long for the board", LongBar, "too large"},
                      Refusal{"a disc", Disc, "The seven pieces cannot form"}),
    [](const auto& info) { return quiltora_test::TestName(info.param.name); });

// The drawing is the one that imports without complaint into a file of three, so the full file is
// the only ground for refusal.
TEST(ImportFigure, IntoAFileOfFiftyFiguresIsRefusedAsSaveIs) {
    POINT fig[7][6];
    BundledFigure("ANIMALS.QUI", "Rabbit", fig);
    HeadlessGame game;
    const std::string file = game.WriteFile("FULL.QUI", PictureFileBytes(MAXPICS));
    const std::string png = WriteDrawing(game.PathOf("drawing.png"), Drawing(fig, 2));
    auto& s = game.Script();
    game.DismissAbout();
    s.ChooseFile(file);
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
    s.ChooseFile(png);
    s.MenuCommand(IDM_IMPORT_FIGURE);
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(ReadWholeFile(file), PictureFileBytes(MAXPICS));
    EXPECT_EQ(MessageBoxesSaying(s, "Cannot save picture. File full!"), 1);
    EXPECT_EQ(s.MessageBoxes().size(), 1u);
}

// No file answers are queued, as the command must be turned down before it asks for an image.
TEST(ImportFigure, InSaveModeIsRefusedBeforeAnyDialog) {
    HeadlessGame game;
    auto& s = game.Script();
    game.DismissAbout();
    s.MenuCommand(IDM_NEW);
    s.MenuCommand(IDM_IMPORT_FIGURE);
    s.MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_TRUE(s.FileDialogs().empty());
    EXPECT_EQ(MessageBoxesSaying(s, "Save Mode"), 1);
}

// ---- The image reader ----------------------------------------------------------------------

TEST(ImageReader, HandsOverPngPixelsAsTheyAreRowByRowFromTheTop) {
    HeadlessBackend backend;
    backend.Install();
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("quiltora_image_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    platform::Surface s(3, 2);
    const uint32_t colours[6] = {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0x00FFFFFFu, 0x00000000u, 0x00123456u};
    for (int i = 0; i < 6; i++) s.pixels[size_t(i)] = colours[i];  // 0x00bbggrr
    const std::string path = (dir / "six.png").string();
    ASSERT_TRUE(tools::WritePng(s, path));
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    std::string why;
    ASSERT_TRUE(platform::LoadImagePixels(path.c_str(), &w, &h, &argb, &why)) << why;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Red and blue change places and the alpha becomes FF: 0x00123456 has blue 12, green 34 and
    // red 56, and comes out as 0xFF563412. Six different colours in a 3 x 2 image also reveal
    // swapped rows or columns.
    const std::vector<uint32_t> want = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF563412u};
    EXPECT_EQ(argb, want);
    fs::remove_all(dir);
}

TEST(ImageReader, RefusesSizesBeyondTheBound) {
    std::string why;
    EXPECT_TRUE(platform::ImageSizeAllowed(4000, 3000, &why));
    // One pixel beyond the longest side is refused even when the image is a single pixel high, so
    // the side is bounded apart from the pixel count. The 12 million pixels above pass; the 64
    // million below do not.
    EXPECT_FALSE(platform::ImageSizeAllowed(platform::kMaxImageSide + 1, 1, &why));
    EXPECT_NE(why.find("too large"), std::string::npos);
    EXPECT_FALSE(platform::ImageSizeAllowed(8000, 8000, &why)) << "64 million pixels";
    EXPECT_FALSE(platform::ImageSizeAllowed(0, 10, &why));
}

}  // namespace
