// The board frame: the screen layout pixel by pixel, the raised and sunken buttons, the
// value texts for every level and mode, the centre line at Expert only, and what a
// paint of the bar does to the choice made in it.
#include <gtest/gtest.h>

#include <string>

#include "QUILTORA.h"
#include "platform/surface.h"
#include "tests/support/board_state.h"
#include "tests/support/case_name.h"

namespace {

constexpr uint32_t kBack = RGB(224, 224, 224), kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255),
                   kGrey = RGB(128, 128, 128), kFace = RGB(192, 192, 192);

class Frame : public ::testing::Test {
protected:
    platform::Surface screen{640, 480, kBack};
    HDC hdc = 0;
    void SetUp() override {
        ASSERT_TRUE(board_test::ResetBoardState());
        hdc = platform::gdi::CreateSurfaceDC(&screen);
    }
    void TearDown() override { DeleteDC(hdc); }
    uint32_t At(int x, int y) const { return screen.At(x, y); }
    const platform::Surface& Bitmap(HBITMAP h) const { return *platform::gdi::BitmapSurface(h); }
};

// The layout table, columns and rows inclusive.
enum class Look { Plain, Ring, Bitmap };
struct Element {
    const char* name;
    int x0, x1, y0, y1;
    Look look;
    uint32_t colour;  // plain colour, or the ring's with white inside
    HBITMAP* bitmap;
};

const Element kLayout[] = {
    {"staging box", 1, 107, 2, 102, Look::Ring, kBlack, nullptr},
    {"its shadow", 108, 113, 10, 102, Look::Plain, kGrey, nullptr},
    {"Save Mode label", 335, 451, 4, 23, Look::Bitmap, 0, &hBitmapSave},
    {"Skill Level label", 458, 627, 4, 23, Look::Bitmap, 0, &hBitmapSkill},
    {"shape bar", 116, 627, 28, 100, Look::Bitmap, 0, &hBitmap},
    {"board", 1, 627, 102, 428, Look::Ring, kBlack, nullptr},
    {"board right shadow", 628, 634, 110, 436, Look::Plain, kGrey, nullptr},
    {"board bottom shadow", 8, 627, 429, 436, Look::Plain, kGrey, nullptr},
};

// The expected frame, built from the table alone (later rows over earlier ones as
// PaintBoard draws them: labels and bar first, then boxes, then shadows).
platform::Surface ExpectedFrame(bool centreLine) {
    platform::Surface s(640, 480, kBack);
    auto fill = [&](int x0, int x1, int y0, int y1, uint32_t c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) s.Row(y)[x] = c;
    };
    for (const Element& e : kLayout)
        if (e.look == Look::Bitmap) {
            const platform::Surface& b = *platform::gdi::BitmapSurface(*e.bitmap);
            for (int y = e.y0; y <= e.y1; ++y)
                for (int x = e.x0; x <= e.x1; ++x) s.Row(y)[x] = b.At(x - e.x0, y - e.y0);
        }
    for (const Element& e : kLayout)
        if (e.look == Look::Ring) {
            fill(e.x0, e.x1, e.y0, e.y1, e.colour);
            fill(e.x0 + 1, e.x1 - 1, e.y0 + 1, e.y1 - 1, kWhite);
        }
    for (const Element& e : kLayout)
        if (e.look == Look::Plain) fill(e.x0, e.x1, e.y0, e.y1, e.colour);
    if (centreLine) fill(314, 314, 104, 426, kBlack);
    return s;
}

// The box a value text covers at (x0, 6); its pixels are checked with the texts below.
bool InTextBox(int x, int y, int x0, const char* text) {
    return x >= x0 && x < x0 + platform::gdi::TextWidth(text, -1) && y >= 6 && y < 6 + platform::gdi::TextHeight();
}

class LayoutAtLevel : public Frame, public ::testing::WithParamInterface<int> {};

TEST_P(LayoutAtLevel, EveryPixelIsWhereTheLayoutTablePutsIt) {
    nLevel = int16_t(GetParam());
    PaintBoard(hdc);
    platform::Surface want = ExpectedFrame(nLevel == 3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (InTextBox(x, y, 419, "OFF ")) continue;
            if (InTextBox(x, y, 543, nLevel == 1 ? "BEGINNER" : nLevel == 2 ? "NOVICE  " : "EXPERT  ")) continue;
            ASSERT_EQ(At(x, y), want.At(x, y)) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Levels, LayoutAtLevel, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return quiltora_test::LevelName(info.param); });

TEST_F(Frame, TheStagingBoxBottomRowIsTheBoardTopBorder) {
    PaintBoard(hdc);
    for (int x = 1; x <= 107; ++x) EXPECT_EQ(At(x, 102), kBlack);
    EXPECT_EQ(At(50, 101), kWhite);
    EXPECT_EQ(At(50, 103), kWhite);
}

TEST_F(Frame, CentreLineOnlyAtExpertAndInSaveMode) {
    struct Case {
        int level, make;
        bool line;
    };
    for (Case c : {Case{1, 0, false}, Case{2, 0, false}, Case{3, 0, true}, Case{3, 1, true}}) {
        nLevel = int16_t(c.level);
        nMakeMode = int16_t(c.make);
        PaintBoard(hdc);
        for (int y = 103; y <= 427; ++y) {
            bool line = c.line && y >= 104 && y <= 426;
            ASSERT_EQ(At(314, y), line ? kBlack : kWhite) << c.level << " row " << y;
        }
        EXPECT_EQ(At(313, 200), kWhite);
        EXPECT_EQ(At(315, 200), kWhite);
    }
}

// A text drawn alone the way BitmapText draws it, for comparison.
platform::Surface Reference(const char* text, int n) {
    platform::Surface s(200, 30, kFace);
    HDC h = platform::gdi::CreateSurfaceDC(&s);
    SetBkColor(h, kFace);
    TextOut(h, 0, 0, text, n);
    DeleteDC(h);
    return s;
}

struct TextCase {
    int level, make;
    const char* mode;   // 4 characters
    const char* skill;  // 8 characters, or nullptr: nothing written
};

class ValueTexts : public Frame, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ValueTexts, ShowTheModeAndTheLevelInTheirBoxes) {
    const TextCase& c = GetParam();
    nLevel = int16_t(c.level);
    nMakeMode = int16_t(c.make);
    PaintBoard(hdc);
    auto check = [&](const char* text, int n, int x0, const RECT& box) {
        platform::Surface ref = Reference(text, n);
        int w = platform::gdi::TextWidth(text, n), h = platform::gdi::TextHeight();
        EXPECT_LE(x0 + w, box.right) << text;
        EXPECT_LE(6 + h, box.bottom) << text;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(At(x0 + x, 6 + y), ref.At(x, y)) << text << " " << x << "," << y;
    };
    check(c.mode, 4, 419, rectbm1);
    if (c.skill) {
        check(c.skill, 8, 543, rectbm2);
    } else {
        // Nothing written: the label's own empty face.
        const platform::Surface& label = Bitmap(hBitmapSkill);
        for (int y = 6; y < 20; ++y)
            for (int x = 543; x < 620; ++x) ASSERT_EQ(At(x, y), label.At(x - 458, y - 4));
    }
    // The context's text background is white again afterwards.
    EXPECT_EQ(SetBkColor(hdc, kWhite), kWhite);
}

INSTANTIATE_TEST_SUITE_P(LevelsAndModes, ValueTexts,
                         ::testing::Values(TextCase{1, 0, "OFF ", "BEGINNER"}, TextCase{2, 0, "OFF ", "NOVICE  "},
                                           TextCase{3, 0, "OFF ", "EXPERT  "}, TextCase{3, 1, "ON  ", "NONE    "},
                                           TextCase{1, 1, "ON  ", "BEGINNER"}, TextCase{0, 0, "OFF ", nullptr},
                                           TextCase{4, 1, "ON  ", nullptr}),
                         [](const auto& info) {
                             return quiltora_test::LevelName(info.param.level) + (info.param.make ? "InSaveMode" : "");
                         });

TEST_F(Frame, BitmapCopiesOneBitmapByFlagAndNothingForOthers) {
    platform::Surface before = screen;
    for (int flag : {0, 4, -1, 99}) DrawBitmap(hdc, flag);
    EXPECT_EQ(screen.pixels, before.pixels);
    DrawBitmap(hdc, 2);
    const platform::Surface& label = Bitmap(hBitmapSave);
    EXPECT_EQ(At(335, 4), label.At(0, 0));
    EXPECT_EQ(At(451, 23), label.At(116, 19));
    EXPECT_EQ(At(458, 4), kBack);  // the other label is not drawn
    EXPECT_EQ(At(116, 28), kBack);
}

// The pixels of button k's area (columns 116 + 73k to 188 + 73k, rows 28 to 100).
std::vector<uint32_t> Button(const platform::Surface& s, int k) {
    std::vector<uint32_t> v;
    for (int y = 28; y <= 100; ++y)
        for (int x = 116 + 73 * k; x <= 188 + 73 * k; ++x) v.push_back(s.At(x, y));
    return v;
}

class Buttons : public Frame, public ::testing::WithParamInterface<int> {};

TEST_P(Buttons, SunkenSwapsTheBevelAndGreysTheImageAndRaisingRestoresTheBitmap) {
    const int k = GetParam();
    PaintBoard(hdc);
    const platform::Surface raised = screen;
    const int X = xToolCoord[k];
    InvertTool(hdc, 73, 1, k);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(X + i, 60), kGrey);        // left bevel
        EXPECT_EQ(At(X + 35, 29 + i), kGrey);   // top bevel
        EXPECT_EQ(At(X + 71 - i, 60), kWhite);  // right bevel
        EXPECT_EQ(At(X + 35, 99 - i), kWhite);  // bottom bevel
    }
    EXPECT_EQ(At(ptToolShape[k].x, ptToolShape[k].y), kFace);
    // Sunken is the raised look with white and grey swapped and the piece image in the
    // face colour inside its black outline.
    for (int y = 28; y <= 100; ++y)
        for (int x = X - 1; x <= X + 71; ++x) {
            uint32_t was = raised.At(x, y), want = was;
            if (was == kWhite) want = kGrey;
            else if (was == kGrey) want = kWhite;
            else if (was != kBlack && was != kFace) want = kFace;
            ASSERT_EQ(At(x, y), want) << x << "," << y;
        }
    // Nothing outside this button changed.
    for (int j = 0; j < 7; ++j)
        if (j != k) {
            EXPECT_EQ(Button(screen, j), Button(raised, j));
        }
    InvertTool(hdc, 73, 0, k);
    EXPECT_EQ(screen.pixels, raised.pixels);
    // The copied bitmap shows every button raised: raising again changes nothing.
    InvertTool(hdc, 73, 0, k);
    EXPECT_EQ(screen.pixels, raised.pixels);
}

INSTANTIATE_TEST_SUITE_P(AllSeven, Buttons, ::testing::Range(0, 7),
                         [](const auto& info) { return "Button" + std::to_string(info.param); });

TEST_F(Frame, AnyOtherStateDrawsNothingAndEveryStateEndsWithWhiteBrushBlackPen) {
    PaintBoard(hdc);
    platform::Surface before = screen;
    InvertTool(hdc, 73, 2, 3);
    InvertTool(hdc, 73, -1, 3);
    EXPECT_EQ(screen.pixels, before.pixels);
    for (int state : {0, 1, 2}) {
        InvertTool(hdc, 73, state, 2);
        EXPECT_EQ(SelectObject(hdc, hBrush[0]), hBrush[0]) << state;
        EXPECT_EQ(SelectObject(hdc, hPen[1]), hPen[1]) << state;
    }
}

TEST_F(Frame, APaintShowsExactlyTheButtonsOfPiecesOnTheBoardSunken) {
    PaintBoard(hdc);
    const platform::Surface allRaised = screen;
    SHAPE[1].nShapeOnBoard = 1;
    SHAPE[5].nShapeOnBoard = 1;
    PaintBoard(hdc);
    platform::Surface sunk = allRaised;
    HDC h = platform::gdi::CreateSurfaceDC(&sunk);
    InvertTool(h, 73, 1, 1);
    InvertTool(h, 73, 1, 5);
    DeleteDC(h);
    EXPECT_EQ(screen.pixels, sunk.pixels);
}

TEST_F(Frame, APaintOfTheBarEndsAnyChoiceMadeInIt) {
    // Piece 2 chosen in the bar and waiting in the staging box; piece 4 on the board
    // and chosen again.
    SHAPE[2].nShapeSelected = 1;
    SHAPE[4].nShapeOnBoard = 1;
    SHAPE[4].nShapeSelected = 1;
    nShape = 2;
    PaintBoard(hdc);
    EXPECT_EQ(nShape, 7);
    EXPECT_EQ(SHAPE[2].nShapeSelected, 0);
    EXPECT_EQ(SHAPE[4].nShapeSelected, 1);
    EXPECT_EQ(At(ptToolShape[2].x, ptToolShape[2].y), RGB(128, 0, 128));  // raised, in colour
    EXPECT_EQ(At(ptToolShape[4].x, ptToolShape[4].y), kFace);             // sunken
}

TEST_F(Frame, ARepaintOfTheBoardAloneChangesOnlyTheState) {
    PaintBoard(hdc);
    // Piece 3 chosen: its button sunken, the piece drawn in the staging box.
    InvertTool(hdc, 73, 1, 3);
    DrawSingleShape(hdc, 3, 1);
    SHAPE[3].nShapeSelected = 1;
    nShape = 3;
    const platform::Surface before = screen;
    HRGN board = CreateRectRgn(200, 150, 600, 400);
    SelectClipRgn(hdc, board);
    DeleteObject(board);
    PaintBoard(hdc);
    SelectClipRgn(hdc, 0);
    EXPECT_EQ(nShape, 7);
    EXPECT_EQ(SHAPE[3].nShapeSelected, 0);
    EXPECT_EQ(screen.pixels, before.pixels);
}

TEST_F(Frame, PaintingAndButtonsLeaveNoDrawingObjectBehind) {
    int before = platform::gdi::LiveGdiObjects();
    for (int level : {1, 2, 3}) {
        nLevel = int16_t(level);
        PaintBoard(hdc);
        for (int k = 0; k < 7; ++k) {
            InvertTool(hdc, 73, 1, k);
            InvertTool(hdc, 73, 0, k);
        }
        BitmapText(hdc);
    }
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
}

TEST_F(Frame, MissingBitmapsDrawNoBarButStillEndTheChoice) {
    DeleteObject(hBitmap);
    hBitmap = 0;
    SHAPE[0].nShapeSelected = 1;
    SHAPE[6].nShapeOnBoard = 1;
    nShape = 0;
    PaintBoard(hdc);
    EXPECT_EQ(nShape, 7);
    EXPECT_EQ(SHAPE[0].nShapeSelected, 0);
    EXPECT_EQ(At(300, 60), kBack);
}

}  // namespace
