// The game's shared state: the globals every layer of the game reads, as the original's one
// module shared them, and their reset. It sits below every other game folder, so that a piece
// transform can read the skill level and the board's drawing the piece in hand without
// calling up into the layers that set them.
// An int of the game is a signed 16-bit integer where it is stored; arithmetic is done
// in int and stored back into 16 bits.
#pragma once

#include <cstdint>

#include "QUILTORA_IDS.h"
#include "platform/gdi/gdi.h"
#include "platform/win31.h"

typedef int16_t INT16;

// ---- The pieces ------------------------------------------------------------------------

struct tangshape {
    int16_t polypts;         // points of ptcurr that form the drawn polygon: 4
    int16_t nShapeOnBoard;   // 1 while the piece lies on the board
    int16_t nShapeSelected;  // 1 from the click on its bar button
    int32_t lShapeColor;     // 0x02bbggrr
    HPEN hPen;
    HBRUSH hBrush;
    POINT ptorg[6];   // home position in the staging box
    POINT ptcurr[6];  // where the piece is now; 0..3 polygon, 4 a repeated corner, 5 the centre
};

extern tangshape SHAPE[7];
extern RECT rectClip;  // the box around piece nWhich that a redraw repairs (Invalid)

// ---- The picture library ---------------------------------------------------------------

#define MAXPICS 50

extern char szFile[120];
extern POINT ptPics[MAXPICS][7][6];
extern int16_t nPicCnt;
extern int16_t nSelectIndex;
extern POINT ptSelect[7][6];
extern POINT ptSave[7][6];
extern int16_t nDeleteFlag[MAXPICS];

// ---- The state of play -----------------------------------------------------------------

extern int16_t nLevel;
extern int16_t nMakeMode;
extern int16_t nPicOnBoard;
extern int16_t nSelectColor;
extern int16_t nBlackSwitch;
extern int16_t nSnap;
extern int16_t nSoundFlag;
extern int16_t nAnyShapeOnBoard;
extern int16_t nDidPaint;
extern int16_t nDragOn;
extern int16_t nDirFlag;
// nWhich and nShape when they name no piece.
#define NO_PIECE 7  // FAITHFUL: "no piece" is 7 wherever an index is held
extern int16_t nWhich;  // the piece being dragged or turned, 0..6, or NO_PIECE
extern int16_t nShape;  // the piece staged from the bar, 0..6, or NO_PIECE
extern POINT ptMouseStart;
extern int16_t nDelFlag;
extern int16_t nEnableDelButton;
extern int16_t nSaveFlag;
extern HMENU hMenu;

// 1 while the board shows a solved figure: the game's solved reaction sets it, the frame
// and the caption (" - Solved") read it.
extern int16_t nSolvedShown;
int SolvedShown(void);

// ---- The board's drawing objects -------------------------------------------------------

extern HBITMAP hBitmap;       // "HORZPALLET"
extern HBITMAP hBitmapSave;   // "SAVEMODE"
extern HBITMAP hBitmapSkill;  // "SKILLLEVEL"
extern HBRUSH hBrush[3];      // stock white, black, null
extern HPEN hPen[3];          // stock white, black, null
extern HRGN hEntireRgn;
extern HRGN hClipRgn;

// hBrush and hPen: the stock white, black and null ones, as window creation takes them.
void TakeStockPensAndBrushes(void);

// ---- The program -----------------------------------------------------------------------

extern HINSTANCE hInst1;
extern HINSTANCE hInstance;
extern const char szProgName[10];  // "QUILTORAs"

// Every global above back to the value a run of the program starts with. Handles are
// forgotten, not deleted: the platform's tables they point into are reset with them.
void ResetGameState(void);
