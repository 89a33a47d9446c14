// The GDI-style drawing calls of our own drawing surface: contexts, stock and created
// pens and brushes, rectangles, polygons, lines, flood fill, pixel read-back, the
// inverting mix mode, rectangular clip regions, bitmaps and text.
#pragma once

#include <string>

#include "platform/win_types.h"

struct PAINTSTRUCT;

namespace platform {
struct Surface;
}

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

// GetPixel outside the surface or the clip area.
#define CLR_INVALID 0xFFFFFFFFu

struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};

HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* lpps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* lpps);

HGDIOBJ GetStockObject(int fnObject);
HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF clrref);
HBRUSH CreateSolidBrush(COLORREF clrref);
BOOL DeleteObject(HGDIOBJ hgdiobj);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);
int SelectClipRgn(HDC hdc, HRGN hrgn);

HRGN CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
HRGN CreateRectRgnIndirect(const RECT* lprc);

BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
BOOL Polygon(HDC hdc, const POINT* lppt, int cPoints);
DWORD MoveTo(HDC hdc, int nXPos, int nYPos);
BOOL LineTo(HDC hdc, int nXEnd, int nYEnd);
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
BOOL DPtoLP(HDC hdc, POINT* lppt, int cPoints);
BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
            DWORD dwRop);

COLORREF SetBkColor(HDC hdc, COLORREF clrref);
COLORREF SetTextColor(HDC hdc, COLORREF clrref);
int SetBkMode(HDC hdc, int fnBkMode);
BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString);
BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon);

HICON LoadIcon(HINSTANCE hinst, LPCSTR lpszIcon);  // also declared with the USER calls

// ---- Our own additions around the Windows 3.1 calls -------------------------------------

namespace platform::gdi {

// A drawing context over a pixel buffer the caller owns (memory surfaces for tests, tools
// and benchmarks). Released with DeleteDC; the surface must outlive the context.
HDC CreateSurfaceDC(platform::Surface* surface);

// Pens, brushes, regions, bitmaps and contexts created and not yet released (stock
// objects and icons are not counted). A full paint must leave it where it was.
int LiveGdiObjects();

// The object table back to how a process starts: the stock objects alone, with their
// handles, and no icon loaded. Every handle made before is stale afterwards. For tests
// that run the game more than once in a process (beside platform::ResetPlatformTables).
void ResetGdiObjects();

// The pixels of a bitmap or an icon, for back ends that show them (nullptr if none).
const platform::Surface* BitmapSurface(HBITMAP hbm);
const platform::Surface* IconSurface(HICON hicon);

// A bitmap made from pixels the caller supplies (released with DeleteObject).
HBITMAP CreateBitmapFromSurface(const platform::Surface& pixels);

// Reads a BMP file (1, 4, 8, 24 or 32 bits per pixel, uncompressed); false if it is not
// one, or not a regular file.
bool ReadBmpFile(const std::string& path, platform::Surface* out);
// The same over a BMP file's bytes.
bool DecodeBmp(const std::string& bytes, platform::Surface* out);
// Writes a 4-bit BMP with the standard 16-colour palette; every pixel must be one of its
// colours (others take the nearest). Returns the file's bytes.
std::string EncodeBmp4(const platform::Surface& pixels);

// The standard 16-colour VGA palette (0x00bbggrr).
extern const COLORREF kVgaPalette[16];

// The default font: the height of a text line and the width of a string in pixels, and
// whether the real (FreeType) font is in use rather than the built-in fallback.
int TextHeight();
int TextWidth(LPCSTR text, int count);
bool UsingFreeTypeFont();
// Chooses the font afresh on the next use ($QUILTORA_FONT names a font file to use
// instead of the system's; one that cannot be read gives the built-in font).
void ReloadDefaultFont();
// The default font's glyphs as C++ source that a build without FreeType compiles in.
std::string DefaultFontTableSource();

}  // namespace platform::gdi
