// QUILTORAs: the declarations every part of the game shares.
// An int of the game is a signed 16-bit integer where it is stored; arithmetic is done
// in int and stored back into 16 bits.
#pragma once

#include <cstdint>

#include "platform/win31.h"
#include "platform/gdi/gdi.h"
#include "QUILTORA_IDS.h"

typedef int16_t INT16;

// ---- Pieces ----------------------------------------------------------------------------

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
extern const float fcosang;  // 0.924
extern const float fsinang;  // 0.383

void DefineTangShapes(void);

// ---- Board rectangles ------------------------------------------------------------------

extern const RECT rectSmall;  // (1, 2, 108, 103) staging box
extern const RECT rectLarge;  // (1, 102, 628, 429) whole board
extern const RECT rectLeft;   // (1, 102, 312, 429) left half
extern const RECT rectRight;  // (314, 102, 628, 429) right half

// ---- Piece transforms ------------------------------------------------------------------

extern RECT rectClip;

void OffsetShapePoints(int nIndex, int dx, int dy);
void RotateShapePoints(int nIndex, int nDirection);  // 0 clockwise on screen, else counter-clockwise
int RoundFloat(int ninput, float finput, char operation);
void FlipShape(void);
void SnapShape(void);
void OutOfBounds(int nshapenum);
void Invalid(void);

// ---- Picture library -------------------------------------------------------------------

#define MAXPICS 50
#define PICFILE_HEADER "QUIPICS"  // FAITHFUL: the format, header to 50 records, stays exactly
#define PICFILE_HEADER_LEN 7
#define PICRECORD_LEN 294
#define PICFIELD_LEN 7

extern char szFile[120];
extern POINT ptPics[MAXPICS][7][6];
extern int16_t nPicCnt;
extern int16_t nSelectIndex;
extern POINT ptSelect[7][6];
extern POINT ptSave[7][6];
extern int16_t nDeleteFlag[MAXPICS];

// Results of LoadPics: 0..50 pictures read, or one of these.
#define PIC_LOAD_NOT_PICTURE_FILE (-1)
#define PIC_LOAD_EMPTY (-2)
#define PIC_LOAD_CANNOT_OPEN (-3)

// Results of SavePic.
#define PIC_SAVE_OK 0
#define PIC_SAVE_FULL (-1)
#define PIC_SAVE_NO_FILE (-2)            // cannot be opened for writing, nor created
#define PIC_SAVE_NOT_PICTURE_FILE (-3)   // an existing file of another kind: nothing written
#define PIC_SAVE_WRITE_FAILED (-4)       // a write failed part way; the file is as it was
#define PIC_SAVE_NOT_REGULAR_FILE (-5)   // a FIFO, a device or a folder: never opened
#define PIC_SAVE_READ_ONLY (-6)          // the file exists but may not be written
#define PIC_SAVE_LOCKED (-7)             // another program holds the file's lock
#define PIC_SAVE_NOT_RESTORED (-8)       // a write failed and the file could not be put back

// Results of DeletePics.
#define PIC_DELETE_OK 0
#define PIC_DELETE_FAILED (-1)  // the file is as it was before
#define PIC_DELETE_NOT_RESTORED (-2)  // a rewrite failed half way; the kept pictures are in NAME.*.keep
#define PIC_DELETE_NOT_ALL_FOUND 1    // done, but some marked pictures were no longer in the file
#define PIC_DELETE_FILE_GONE (-3)     // the file is no longer there: nothing was written

int LoadPics(void);
int SavePic(void);
int DeletePics(void);
void CenterPic(void);
char* lClearString(char* str);
// Copies a chosen path into szFile; refuses (returns 0, szFile unchanged) one that does not fit.
int SetPictureFileName(const char* path);

// ---- Game state ------------------------------------------------------------------------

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

void Snapsnd(void);
void RotateSndCCW(void);
void RotateSndCW(void);
void ReplaceSnd(void);
void SelectSnd(void);

// ---- Menu rules ------------------------------------------------------------------------

void CheckFlags(HMENU hmenu);

// ---- Mouse interaction -----------------------------------------------------------------

int SelectShape(HWND hwnd, int x, int y, int nOldShape);
int WhichShape(HWND hwnd, POINT ptWhich);
void DragShape(HWND hwnd, POINT ptDrag);
void DropShape(HWND hwnd);
void ColorShapesBlack(HWND hwnd);
void ReplaceShapes(HWND hwnd);
void RotateShape(HWND hwnd, int nDirection);
void ReturnOneShape(HWND hwnd);  // Shift+right press on piece nWhich

// The four mouse branches of WINDOWPROC.
void MouseLButtonDown(HWND hwnd, WPARAM wParam, POINT ptMouse);
void MouseMove(HWND hwnd, WPARAM wParam, POINT ptMouse);
void MouseLButtonUp(HWND hwnd, WPARAM wParam, POINT ptMouse);
void MouseRButtonDown(HWND hwnd, WPARAM wParam, POINT ptMouse);

// ---- Menu commands ---------------------------------------------------------------------

// The WM_COMMAND branch of WINDOWPROC; a number it does not know goes to DefWindowProc.
LRESULT DoCommand(HWND hwnd, UINT messg, WPARAM wParam, LPARAM lParam);

extern const RECT rectbm1;  // (418, 6, 446, 20) Save Mode value text
extern const RECT rectbm2;  // (542, 6, 620, 20) skill value text

// ---- Board frame -----------------------------------------------------------------------

extern const int16_t xStart;  // 1
extern const int16_t yStart;  // 2
extern const int16_t xToolCoord[7];
extern const POINT ptToolShape[7];
extern HBITMAP hBitmap;       // "HORZPALLET"
extern HBITMAP hBitmapSave;   // "SAVEMODE"
extern HBITMAP hBitmapSkill;  // "SKILLLEVEL"
extern HBRUSH hBrush[3];      // stock white, black, null
extern HPEN hPen[3];          // stock white, black, null

void PaintBoard(HDC hdc);
void DrawBitmap(HDC hdc, int nflag);
void InvertTool(HDC hdc, int height, int nState, int nIndex);
void BitmapText(HDC hdc);
void ResetPenBrush(HDC hdc);

// ---- Pieces and silhouettes on screen --------------------------------------------------

extern HRGN hEntireRgn;
extern HRGN hClipRgn;

// DrawSingleShape draws piece i itself when handed i, and its copy in the right half of
// Save Mode when handed SAVE_COPY(i) (i - 10).
#define SAVE_COPY_OFFSET 10  // FAITHFUL: a Save Mode copy is addressed as i - 10
#define SAVE_COPY(i) ((i) - SAVE_COPY_OFFSET)

void DrawSingleShape(HDC hdc, int nIndex, int mode);
void DrawColorShapes(HDC hdc);
void DrawMakePic(HDC hdc);
void RedrawMakeRgn(HDC hdc);
void RedrawRgn(HDC hdc);
void ShowSelect(HDC hdc);
void ShapeBrushPen(void);
void SetShapeColor(HWND hwnd);
// Releases the clip region a redraw left behind, if any (every redraw starts with it).
void ReleaseClipRgn(void);

// ---- Shell -----------------------------------------------------------------------------

extern HINSTANCE hInst1;
extern HINSTANCE hInstance;
extern const char szProgName[10];  // "QUILTORAs"

int WINMAIN(HINSTANCE hInst, HINSTANCE hPreInst, LPSTR lpszCmdLine, int nCmdShow);
LRESULT WINDOWPROC(HWND hwnd, UINT messg, WPARAM wParam, LPARAM lParam);
BOOL SELPIC(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam);
void ShowSelectDlg(HWND hwnd);
int OpenFileName(HWND hwnd);
int SaveFileName(HWND hwnd);
// An Open dialog for an image file (Import Figure...): its path in szPath (nMax bytes).
int ImageFileName(HWND hwnd, char* szPath, int nMax);
void SetWindowCaption(HWND hwnd);
BOOL ABOUTDLG(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam);

// ---- Beyond the original game ----------------------------------------------------------

// 1 when a picture is in play (not in Save Mode), all seven pieces lie on the board and
// their outlines form the silhouette of the picture in ptSelect, up to a translation and
// the rounding of turned pieces (the rule: game/solved_check.h); else 0. Reads the game's
// state only: draws nothing, changes nothing.
int PictureSolved(void);

// The green of a solved figure: no piece has it.
#define SOLVED_COLOR RGB(0, 176, 80)
// Draws the board's border and shadows in SOLVED_COLOR (bSolved 1) or as the frame has them.
void DrawSolvedFrame(HDC hdc, int bSolved);
// 1 while the board shows a solved figure (the mark, and " - Solved" in the caption).
int SolvedShown(void);

// ---- Solver ----------------------------------------------------------------------------

// Results of the solver's entry points (game/solve_picture.cpp; the search: solver/).
#define SOLVE_OK 0
#define SOLVE_IMPOSSIBLE (-1)  // no arrangement of the seven pieces forms the silhouette
#define SOLVE_GAVE_UP (-2)     // the search hit its limit: nothing is known

// Lays the seven pieces on the silhouette of the picture ptTarget (a record's points):
// ptOut gets every piece's six points, an arrangement PictureSolved accepts for that
// picture. szWhy (nWhyLen bytes, may be null) gets the reason when it is not SOLVE_OK.
int SolvePicture(const POINT ptTarget[7][6], POINT ptOut[7][6], char* szWhy, int nWhyLen);
// The same for a silhouette given as board pixels: nWidth x nHeight bytes from the board's
// pixel (xOrigin, yOrigin), nonzero inside.
int SolveMask(const BYTE* pMask, int nWidth, int nHeight, int xOrigin, int yOrigin, POINT ptOut[7][6],
              char* szWhy, int nWhyLen);
// The number of distinct arrangements of the picture's silhouette, counted up to nCap
// (congruent pieces changing places count as one); SOLVE_GAVE_UP when cut off.
int CountPictureSolutions(const POINT ptTarget[7][6], int nCap);
