// The GDI-style drawing calls of our own drawing surface: contexts, stock and created
// pens and brushes, rectangles, polygons, lines, flood fill, pixel read-back, the
// inverting mix mode, rectangular clip regions, bitmaps and text.
#pragma once

#include "platform/win_types.h"

// Only pointers to it are used here, so the bare declaration is enough.
struct PAINTSTRUCT;

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13

#define PS_SOLID 0
#define PS_NULL 5

// Mix modes.
#define R2_BLACK 1
// Inverts what is already there, so drawing the same shape twice in this mode restores the
// surface.
#define R2_NOT 6
#define R2_COPYPEN 13
#define R2_WHITE 16

#define SRCCOPY 0x00CC0020L

#define MM_TEXT 1

#define OPAQUE 2
#define TRANSPARENT 1

#define ALTERNATE 1
#define WINDING 2

#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2

// Filled in by GetObject, which returns sizeof(BITMAP) on success; callers zero it first, so a
// failed call leaves a size of 0.
struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};

// A context from GetDC goes back through ReleaseDC, one from BeginPaint through EndPaint, and one
// from CreateCompatibleDC through DeleteDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* lpps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* lpps);

HGDIOBJ GetStockObject(int fnObject);
HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF clrref);
HBRUSH CreateSolidBrush(COLORREF clrref);
BOOL DeleteObject(HGDIOBJ hgdiobj);
// Returns the object it replaces. A created pen or brush must be replaced before it is deleted,
// hence the form DeleteObject(SelectObject(hdc, other)).
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);
int SelectClipRgn(HDC hdc, HRGN hrgn);

HRGN CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
HRGN CreateRectRgnIndirect(const RECT* lprc);

BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
BOOL Polygon(HDC hdc, const POINT* lppt, int cPoints);
DWORD MoveTo(HDC hdc, int nXPos, int nYPos);
// The end point itself is not drawn: a line from column 0 to 512 covers columns 0 to 511.
BOOL LineTo(HDC hdc, int nXEnd, int nYEnd);
// The colour given is the one that stops the fill, not the one replaced: callers pass black to
// stay inside a piece's outline.
BOOL FloodFill(HDC hdc, int nXStart, int nYStart, COLORREF clrref);
COLORREF GetPixel(HDC hdc, int nXPos, int nYPos);
COLORREF SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref);
int SetROP2(HDC hdc, int fnDrawMode);
int GetROP2(HDC hdc);

HBITMAP LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap);
int GetObject(HGDIOBJ hgdiobj, int cbBuffer, void* lpvObject);
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int GetMapMode(HDC hdc);
int SetMapMode(HDC hdc, int fnMapMode);
// Converts the points in place, overwriting the caller's array.
BOOL DPtoLP(HDC hdc, POINT* lppt, int cPoints);
BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
            DWORD dwRop);

COLORREF SetBkColor(HDC hdc, COLORREF clrref);
COLORREF SetTextColor(HDC hdc, COLORREF clrref);
int SetBkMode(HDC hdc, int fnBkMode);
BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString);
BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon);
