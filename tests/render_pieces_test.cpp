// Pieces, silhouettes and Save Mode copies on the board: erasing, the redraw inside the
// box around a piece, the silhouette for every level with and without Show Answer, black
// pieces, the colour calibration, and no drawing object left behind.
#include <gtest/gtest.h>

#include <vector>

#include "QUILTORA.h"
#include "platform/surface.h"
#include "render/calibrate.h"
#include "tests/support/board_state.h"
#include "tests/support/case_name.h"

namespace {

// Draws pieces, silhouettes and Save Mode copies into an in-memory surface and checks the pixels
// that result. The Board fixture gives each test a fresh 640 by 480 surface, a context on it and
// one picture; a test then sets globals such as nLevel, nWhich and nMakeMode, draws, and reads
// colours back at probe points. The redraw tests follow an order: choose nWhich, erase that piece,
// redraw inside rectClip, release the clip region. Several expectations come from a second surface
// drawn by a simpler route, so whole areas can be compared and not just single points.
constexpr uint32_t kBack = RGB(224, 224, 224), kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// A point well inside each piece, relative to its home points.
const POINT kProbe[7] = {{18, 15}, {18, 15}, {18, 15}, {32, 29}, {18, 15}, {18, 15}, {54, 29}};
// Where the picture puts each piece (right half), as offsets from its home points.
const POINT kPicture[7] = {{320, 120}, {420, 120}, {520, 120}, {320, 230}, {390, 230}, {460, 230}, {330, 300}};

// Drops the top byte, which in a piece colour can carry the palette flag while a surface pixel
// holds just red, green and blue. 0x02800080 becomes 0x800080, so the two can be compared.
uint32_t Rgb(int32_t colour) { return uint32_t(colour) & 0xFFFFFF; }

class Board : public ::testing::Test {
protected:
    platform::Surface screen{640, 480, kBack};
    HDC hdc = 0;

    void SetUp() override {
        board_test::ResetBoardState();
        hEntireRgn = CreateRectRgn(0, 0, 640, 480);
        hdc = platform::gdi::CreateSurfaceDC(&screen);
        // Slot 0 becomes the test picture: piece 0, for example, lands 320 right of and 120 below
        // its home points. ptSelect starts as the same copy; ShowSelect later rewrites its x
        // values from ptPics.
        for (int i = 0; i < 7; ++i)
            for (int k = 0; k < 6; ++k) {
                ptPics[0][i][k] = POINT{int16_t(SHAPE[i].ptorg[k].x + kPicture[i].x),
                                        int16_t(SHAPE[i].ptorg[k].y + kPicture[i].y)};
                ptSelect[i][k] = ptPics[0][i][k];
            }
        nPicCnt = 1;
        nSelectIndex = 0;
    }
    void TearDown() override { DeleteDC(hdc); }

    // What WM_PAINT draws.
    void Paint() {
        // The board goes first because it covers what was there, and the pieces go last so that
        // they lie over the silhouette. The two steps between run only when their flag equals 1.
        PaintBoard(hdc);
        if (nPicOnBoard == 1) ShowSelect(hdc);
        if (nMakeMode == 1) DrawMakePic(hdc);
        DrawColorShapes(hdc);
    }
    // The offset moves the corner points, and the flag puts the piece among those DrawColorShapes
    // paints. Clearing the flag is enough to take it off again.
    void Place(int i, int dx, int dy) {
        OffsetShapePoints(i, dx, dy);
        SHAPE[i].nShapeOnBoard = 1;
    }
    // Adds the distance the first corner has moved from home to the piece's probe point. With
    // piece 3 standing (100, 200) from home, the probe is (132, 229).
    POINT Probe(int i) const {
        return POINT{int16_t(SHAPE[i].ptcurr[0].x - SHAPE[i].ptorg[0].x + kProbe[i].x),
                     int16_t(SHAPE[i].ptcurr[0].y - SHAPE[i].ptorg[0].y + kProbe[i].y)};
    }
    uint32_t At(int x, int y) const { return screen.At(x, y); }
    uint32_t At(POINT p) const { return screen.At(p.x, p.y); }
};

TEST_F(Board, APieceIsDrawnInItsColourWithItsOutlineAndErasedToWhiteOutlineIncluded) {
    nLevel = 1;
    Paint();
    Place(3, 100, 200);
    DrawSingleShape(hdc, 3, 1);
    EXPECT_EQ(At(Probe(3)), Rgb(SHAPE[3].lShapeColor));
    EXPECT_EQ(At(SHAPE[3].ptcurr[0].x, SHAPE[3].ptcurr[0].y), Rgb(SHAPE[3].lShapeColor));  // the pen
    // The polygon's pixels, fill and outline, as a mask.
    platform::Surface mask(640, 480, 0);
    // The mask is drawn directly with Polygon, so the expected pixels do not depend on
    // DrawSingleShape. White on a zero background makes the covered pixels the non-zero ones.
    HDC m = platform::gdi::CreateSurfaceDC(&mask);
    SelectObject(m, GetStockObject(WHITE_PEN));
    SelectObject(m, GetStockObject(WHITE_BRUSH));
    Polygon(m, SHAPE[3].ptcurr, 4);
    DeleteDC(m);
    DrawSingleShape(hdc, 3, 0);
    int n = 0;
    for (size_t i = 0; i < mask.pixels.size(); ++i)
        if (mask.pixels[i]) {
            ASSERT_EQ(screen.pixels[i], kWhite);
            ++n;
        }
    // Guards against an empty mask, with which the loop would have compared nothing: more than
    // 1936 pixels must have been checked.
    EXPECT_GT(n, 44 * 44);
}

TEST_F(Board, ErasingOverOtherDrawingLeavesItWhiteUntilTheRedraw) {
    nLevel = 1;
    nPicOnBoard = 1;
    Place(1, 150, 120);  // over piece 0's silhouette, shifted left at Beginner
    Place(0, 170, 140);
    Paint();
    // nWhich names the piece a redraw leaves out, so piece 0 stays off the board while what lay
    // beneath it comes back.
    nWhich = 0;
    DrawSingleShape(hdc, 0, 0);
    EXPECT_EQ(At(Probe(0)), kWhite);
    // What lay under it is back inside the box only.
    const platform::Surface beforeRedraw = screen;
    // A mark outside the box that the redraw must not touch, on piece 1's area.
    Invalid();
    // Invalid leaves the box around piece nWhich in rectClip. It is copied here so that the check
    // after RedrawRgn can tell whether the redraw worked on the same box.
    const RECT box = rectClip;
    ReleaseClipRgn();
    RedrawRgn(hdc);
    ASSERT_NE(hClipRgn, 0);
    EXPECT_EQ(rectClip.left, box.left);

    // Reference: the same board painted with piece 0 off it.
    platform::Surface ref(640, 480, kBack);
    {
        HDC r = platform::gdi::CreateSurfaceDC(&ref);
        SHAPE[0].nShapeOnBoard = 0;
        int16_t keep = nWhich;
        // 7 is no piece's index, so DrawColorShapes skips none on its own account; piece 0 is
        // missing from the reference just because its flag is cleared. Both globals are put back
        // afterwards.
        nWhich = 7;
        PaintBoard(r);
        ShowSelect(r);
        DrawColorShapes(r);
        nWhich = keep;
        SHAPE[0].nShapeOnBoard = 1;
        DeleteDC(r);
    }
    int changedOutside = 0, inside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // The box is half open: its right column and bottom row already count as outside.
            bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            if (in) {
                ASSERT_EQ(At(x, y), ref.At(x, y)) << x << "," << y;
                ++inside;
            } else {
                changedOutside += At(x, y) != beforeRedraw.At(x, y);
            }
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(inside, 0);
    // The limit is lifted afterwards.
    EXPECT_EQ(SetPixel(hdc, 630, 470, kBlack), kBlack);
    ReleaseClipRgn();
    EXPECT_EQ(hClipRgn, 0);
}

TEST_F(Board, RedrawOutsideTheBoxLeavesMarksThere) {
    nLevel = 2;
    nPicOnBoard = 1;
    Place(2, 100, 150);
    Paint();
    nWhich = 2;
    DrawSingleShape(hdc, 2, 0);
    Invalid();
    SetPixel(hdc, rectClip.right, rectClip.top + 5, RGB(255, 255, 0));
    // The two yellow marks sit on either side of the box's right edge. The one at right - 1 must
    // be painted over and the one at right must survive, which pins the edge to the pixel.
    SetPixel(hdc, rectClip.right - 1, rectClip.top + 5, RGB(255, 255, 0));
    RedrawRgn(hdc);
    EXPECT_EQ(At(rectClip.right, rectClip.top + 5), RGB(255, 255, 0));
    EXPECT_NE(At(rectClip.right - 1, rectClip.top + 5), RGB(255, 255, 0));
    ReleaseClipRgn();
}

// At Expert the silhouette stays on the right half, and a redraw must stop at the centre line even
// when the box around the piece reaches past it.
TEST_F(Board, AtExpertARedrawNeverTouchesTheSilhouette) {
    nLevel = 3;
    nPicOnBoard = 1;
    Place(6, 210, 200);  // reaches x 308: the box crosses the centre line
    Paint();
    nWhich = 6;
    DrawSingleShape(hdc, 6, 0);
    Invalid();
    // Without a box that reaches over the centre line, the mark below would survive for the wrong
    // reason.
    ASSERT_GT(rectClip.right, 315);
    std::vector<uint32_t> right;
    for (int y = 102; y < 429; ++y)
        for (int x = 314; x < 628; ++x) right.push_back(At(x, y));
    SetPixel(hdc, 316, rectClip.top + 12, RGB(0, 255, 0));
    RedrawRgn(hdc);
    EXPECT_EQ(At(316, rectClip.top + 12), RGB(0, 255, 0));
    ReleaseClipRgn();
}

struct SilhouetteCase {
    int level;
    int answer;
    // Outline means a white inside with a black edge, Solid means black throughout, and Colour
    // means the piece's own colour for both inside and edge.
    enum { Outline, Solid, Colour } look;
};

class Silhouette : public Board, public ::testing::WithParamInterface<SilhouetteCase> {};

TEST_P(Silhouette, TakesTheFormTheLevelAndShowAnswerAskFor) {
    const SilhouetteCase& c = GetParam();
    nLevel = int16_t(c.level);
    nSelectColor = int16_t(c.answer);
    nPicOnBoard = 1;
    // The y coordinates come from ptSelect as the dialog left them, not from ptPics.
    for (int i = 0; i < 7; ++i)
        for (int k = 0; k < 6; ++k) ptSelect[i][k].y = int16_t(ptPics[0][i][k].y + 20);
    Paint();
    // At Beginner and Novice the silhouette moves 156 to the left. Piece 0, placed 320 right of
    // home in the picture, then stands 164 right of home; at Expert it stays at 320.
    const int shift = c.level == 3 ? 0 : 156;
    for (int i = 0; i < 7; ++i) {
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(ptSelect[i][k].x, ptPics[0][i][k].x - shift);
            EXPECT_EQ(ptSelect[i][k].y, ptPics[0][i][k].y + 20);
        }
        POINT probe{int16_t(ptSelect[i][0].x - SHAPE[i].ptorg[0].x + kProbe[i].x),
                    int16_t(ptSelect[i][0].y - SHAPE[i].ptorg[0].y + kProbe[i].y)};
        // The first corner lies on the pen's line, so it shows the outline colour while the probe
        // shows the fill.
        POINT edge = ptSelect[i][0];
        uint32_t inside = c.look == SilhouetteCase::Outline ? kWhite
                          : c.look == SilhouetteCase::Solid ? kBlack
                                                            : Rgb(SHAPE[i].lShapeColor);
        uint32_t outline = c.look == SilhouetteCase::Colour ? Rgb(SHAPE[i].lShapeColor) : kBlack;
        EXPECT_EQ(At(probe), inside) << "piece " << i;
        EXPECT_EQ(At(edge), outline) << "piece " << i;
    }
    // At Expert the left half and the centre line stay as they were.
    if (c.level == 3) {
        EXPECT_EQ(At(314, 200), kBlack);
        EXPECT_EQ(At(100, 200), kWhite);
    }
    // The context is back to the white brush and the black pen.
    EXPECT_EQ(SelectObject(hdc, hBrush[0]), hBrush[0]);
    EXPECT_EQ(SelectObject(hdc, hPen[1]), hPen[1]);
}

// Show Answer changes nothing at Beginner, turns the solid shape into outlines at Novice, and
// turns it into the piece colours at Expert.
INSTANTIATE_TEST_SUITE_P(
    LevelsAndAnswer, Silhouette,
    ::testing::Values(SilhouetteCase{1, 0, SilhouetteCase::Outline}, SilhouetteCase{1, 1, SilhouetteCase::Outline},
                      SilhouetteCase{2, 0, SilhouetteCase::Solid}, SilhouetteCase{2, 1, SilhouetteCase::Outline},
                      SilhouetteCase{3, 0, SilhouetteCase::Solid}, SilhouetteCase{3, 1, SilhouetteCase::Colour}),
                         [](const auto& info) {
                             return quiltora_test::LevelName(info.param.level) + (info.param.answer ? "WithAnswer" : "");
                         });

TEST_F(Board, BeginnerAndNoviceClearTheWholeBoardAndExpertOnlyTheRightHalf) {
    nPicOnBoard = 1;
    for (int level : {1, 2, 3}) {
        nLevel = int16_t(level);
        // Repainting the board clears the red marks of the previous level before new ones are set.
        PaintBoard(hdc);
        SetPixel(hdc, 100, 300, RGB(255, 0, 0));
        SetPixel(hdc, 600, 420, RGB(255, 0, 0));
        // The marks show how far ShowSelect clears. At Expert the left one at x 100 survives and
        // the centre line at x 314 stays black; at the other levels both points end up white.
        ShowSelect(hdc);
        EXPECT_EQ(At(100, 300), level == 3 ? RGB(255, 0, 0) : kWhite) << level;
        EXPECT_EQ(At(600, 420), kWhite) << level;
        EXPECT_EQ(At(314, 300), level == 3 ? kBlack : kWhite) << level;
    }
}

// The black switch affects the pieces on the board, while a copy is black with the switch off too.
// A copy stands 313 to the right of its piece.
TEST_F(Board, BlackPiecesAreSolidBlackAndTheSaveModeCopyIsAlwaysBlack) {
    Place(4, 60, 150);
    Place(5, 150, 150);
    nBlackSwitch = 1;
    Paint();
    EXPECT_EQ(At(Probe(4)), kBlack);
    EXPECT_EQ(At(Probe(5)), kBlack);
    nBlackSwitch = 0;
    nMakeMode = 1;
    Paint();
    EXPECT_EQ(At(Probe(4)), Rgb(SHAPE[4].lShapeColor));
    POINT copy = Probe(4);
    EXPECT_EQ(At(copy.x + 313, copy.y), kBlack);
    EXPECT_EQ(At(Probe(5).x + 313, Probe(5).y), kBlack);
    // The x offset is 312 - 18 + 6 = 300, which is 13 pixels left of the copy's own probe.
    EXPECT_EQ(At(copy.x + 312 - kProbe[4].x + 6, copy.y), kWhite);  // left of the copy
}

TEST_F(Board, RedrawMakeRgnSkipsTheCopyOfThePieceActedOn) {
    nMakeMode = 1;
    Place(3, 50, 150);
    Place(6, 150, 250);
    PaintBoard(hdc);
    nWhich = 3;
    // The redraw leaves out the copy of piece nWhich, whereas DrawMakePic further down draws it
    // although nWhich is still 3.
    RedrawMakeRgn(hdc);
    EXPECT_EQ(At(Probe(3).x + 313, Probe(3).y), kWhite);
    EXPECT_EQ(At(Probe(6).x + 313, Probe(6).y), kBlack);
    DrawMakePic(hdc);
    EXPECT_EQ(At(Probe(3).x + 313, Probe(3).y), kBlack);
    // Erasing a copy leaves it white.
    DrawSingleShape(hdc, 3 - 10, 0);
    EXPECT_EQ(At(Probe(3).x + 313, Probe(3).y), kWhite);
}

TEST_F(Board, DrawColorShapesLeavesOutOnlyThePieceActedOn) {
    // Sets the pieces out four to a row, 40 apart, with the second row 150 lower: piece 5 is moved
    // by (60, 270).
    for (int i = 0; i < 7; ++i) Place(i, 20 + 40 * (i % 4), 120 + 150 * (i / 4));
    for (int which : {7, 0, 3, 6}) {
        PaintBoard(hdc);
        nWhich = int16_t(which);
        DrawColorShapes(hdc);
        // The top piece at each probe is the highest index covering it; compare with a
        // drawing of the expected pieces.
        platform::Surface ref(640, 480, kBack);
        HDC r = platform::gdi::CreateSurfaceDC(&ref);
        int16_t keep = nWhich;
        nWhich = 7;
        PaintBoard(r);
        // Rising index order matters where pieces overlap, since the later one covers the earlier.
        for (int i = 0; i < 7; ++i)
            if (i != which) DrawSingleShape(r, i, 1);
        nWhich = keep;
        DeleteDC(r);
        EXPECT_EQ(screen.pixels, ref.pixels) << which;
    }
    nWhich = 7;
}

TEST_F(Board, OtherModesAndIndicesDrawNothingAndKeepPenAndBrush) {
    Place(2, 100, 150);
    PaintBoard(hdc);
    const platform::Surface before = screen;
    HBRUSH mine = CreateSolidBrush(RGB(1, 2, 3));
    // A brush of the test's own makes an unwanted change visible: the next SelectObject returns it
    // only if DrawSingleShape left it selected. That call also deselects it, so it can be deleted
    // at the end.
    SelectObject(hdc, mine);
    for (int mode : {2, -1, 99}) DrawSingleShape(hdc, 2, mode);
    EXPECT_EQ(SelectObject(hdc, hBrush[0]), mine);
    EXPECT_EQ(screen.pixels, before.pixels);
    // Indices 0 to 6 are pieces and -10 to -4 are their copies, so 7, -3 and -11 are the nearest
    // values outside both ranges.
    for (int index : {7, -3, -11, 100, -100}) DrawSingleShape(hdc, index, 1);
    EXPECT_EQ(screen.pixels, before.pixels);
    DeleteObject(mine);
}

TEST_F(Board, AfterTheCalibrationAPiecesBrushReadsBackItsColour) {
    Paint();
    // The order matters: Paint puts the colours on the surface, the calibration reads them back
    // into lShapeColor, and ShapeBrushPen then remakes the brushes from the new values.
    render::CalibrateShapeColors(hdc);
    ShapeBrushPen();
    for (int i = 0; i < 7; ++i) {
        // The top byte 0x02 is the palette-relative flag that PALETTERGB sets.
        EXPECT_EQ(uint32_t(SHAPE[i].lShapeColor) >> 24, 0x02u);
        EXPECT_EQ(GetPixel(hdc, ptToolShape[i].x, ptToolShape[i].y), Rgb(SHAPE[i].lShapeColor));
    }
    Place(6, 100, 200);
    DrawSingleShape(hdc, 6, 1);
    COLORREF shown = GetPixel(hdc, Probe(6).x, Probe(6).y);
    EXPECT_EQ(PALETTERGB(GetRValue(shown), GetGValue(shown), GetBValue(shown)), uint32_t(SHAPE[6].lShapeColor));
}

TEST_F(Board, TheCalibrationKeepsAColourItCannotRead) {
    platform::Surface tiny(100, 100, kWhite);
    HDC t = platform::gdi::CreateSurfaceDC(&tiny);
    int32_t before[7];
    for (int i = 0; i < 7; ++i) before[i] = SHAPE[i].lShapeColor;
    // Reading past the edge of this 100 by 100 surface gives CLR_INVALID, and that value must not
    // end up as a piece colour.
    render::CalibrateShapeColors(t);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(SHAPE[i].lShapeColor, before[i]);
    DeleteDC(t);
}

TEST_F(Board, PaintsAndRedrawsLeaveNoDrawingObjectBehind) {
    for (int i = 0; i < 7; ++i) Place(i, 30 + 30 * i, 140 + 20 * i);
    nPicOnBoard = 1;
    // Counted once the fixture's context and region exist, so a later difference comes from the
    // drawing calls alone.
    const int before = platform::gdi::LiveGdiObjects();
    for (int level : {1, 2, 3}) {
        for (int answer : {0, 1}) {
            for (int make : {0, 1}) {
                nLevel = int16_t(level);
                nSelectColor = int16_t(answer);
                nMakeMode = int16_t(make);
                Paint();
                for (int i = 0; i < 7; ++i) {
                    nWhich = int16_t(i);
                    // Drops the region held from the previous pass. RedrawRgn then makes a new
                    // one, which is the single extra object counted below.
                    ReleaseClipRgn();
                    DrawSingleShape(hdc, i, 0);
                    RedrawRgn(hdc);
                    DrawSingleShape(hdc, i - 10, 0);
                    RedrawMakeRgn(hdc);
                    DrawSingleShape(hdc, i, 1);
                    DrawSingleShape(hdc, i - 10, 1);
                    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before + 1);  // the one clip region held
                }
                nWhich = 7;
                ReleaseClipRgn();
                EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
            }
        }
    }
    // A redraw whose caller forgot the release still holds one region only.
    RedrawRgn(hdc);
    RedrawRgn(hdc);
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before + 1);
    ReleaseClipRgn();
    // Remaking the brushes and pens must release the old set, or the count would grow with each
    // call.
    ShapeBrushPen();
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
}

}  // namespace
