// The game-wide state, with the values every run starts from.
#include "state/game_state.h"

#include <cstring>

// Every value here is set by ResetGameState, once before main() and again whenever a test
// starts a fresh game, so the start values are written down once.
tangshape SHAPE[7];
RECT rectClip;

char szFile[120];
POINT ptPics[MAXPICS][7][6];
int16_t nPicCnt;
int16_t nSelectIndex;
POINT ptSelect[7][6];
POINT ptSave[7][6];
int16_t nDeleteFlag[MAXPICS];

int16_t nLevel;
int16_t nMakeMode;
int16_t nPicOnBoard;
int16_t nSelectColor;
int16_t nBlackSwitch;
int16_t nSnap;
int16_t nSoundFlag;
int16_t nAnyShapeOnBoard;
int16_t nDidPaint;
int16_t nDragOn;
int16_t nDirFlag;
int16_t nWhich;
int16_t nShape;
POINT ptMouseStart;
int16_t nDelFlag;
int16_t nEnableDelButton;
int16_t nSaveFlag;
HMENU hMenu;
int16_t nSolvedShown;

HBITMAP hBitmap;
HBITMAP hBitmapSave;
HBITMAP hBitmapSkill;
HBRUSH hBrush[3];
HPEN hPen[3];
HRGN hEntireRgn;
HRGN hClipRgn;

HINSTANCE hInst1;
HINSTANCE hInstance;
const char szProgName[10] = "QUILTORAs";

int SolvedShown(void) { return nSolvedShown; }

void TakeStockPensAndBrushes(void) {
    hBrush[0] = GetStockObject(WHITE_BRUSH);
    hBrush[1] = GetStockObject(BLACK_BRUSH);
    hBrush[2] = GetStockObject(NULL_BRUSH);
    hPen[0] = GetStockObject(WHITE_PEN);
    hPen[1] = GetStockObject(BLACK_PEN);
    hPen[2] = GetStockObject(NULL_PEN);
}

void ResetGameState(void) {
    std::memset(SHAPE, 0, sizeof SHAPE);
    rectClip = RECT{};

    std::memset(szFile, 0, sizeof szFile);
    std::memset(ptPics, 0, sizeof ptPics);
    nPicCnt = 0;
    nSelectIndex = 0;
    std::memset(ptSelect, 0, sizeof ptSelect);
    std::memset(ptSave, 0, sizeof ptSave);
    std::memset(nDeleteFlag, 0, sizeof nDeleteFlag);

    nLevel = 3;  // Expert
    nMakeMode = 0;
    nPicOnBoard = 0;
    nSelectColor = 0;
    nBlackSwitch = 0;
    nSnap = 1;
    nSoundFlag = 0;  // FAITHFUL: sound starts switched off
    nAnyShapeOnBoard = 0;
    nDidPaint = 0;
    nDragOn = 0;
    nDirFlag = 0;
    nWhich = NO_PIECE;
    nShape = NO_PIECE;
    ptMouseStart = POINT{0, 0};
    nDelFlag = 0;
    nEnableDelButton = 0;
    nSaveFlag = 0;
    hMenu = 0;
    nSolvedShown = 0;

    hBitmap = 0;
    hBitmapSave = 0;
    hBitmapSkill = 0;
    // The stock objects from the start, so that a context drawn before the window exists
    // (a test, a tool) is in the same state as after its creation.
    TakeStockPensAndBrushes();
    hEntireRgn = 0;
    hClipRgn = 0;

    hInst1 = 0;
    hInstance = 0;
}

namespace {

const bool kStarted = (ResetGameState(), true);

}  // namespace
