// The line under the board that offers the next figure after a solve.
#include "game/finish_offer.h"

#include <cstring>

#include "game/picture_nav.h"
#include "pictures/picture_library.h"
#include "pictures/progress_store.h"
#include "render/board.h"

// Holds one line of text with its shown flag and paints it in a strip of the window.
// ShowFinishOffer settles the flags and the text, then clears the strip and draws. DrawFinishOffer
// only reads them, so later paints repeat the line without looking at the progress again.
const RECT rectFinishOffer = {1, 440, 640, 462};

namespace {

bool bShown = false;
bool bNextOffered = false;  // an unsolved figure is left in the file
char szLine[96] = "";

const COLORREF kWindowGround = RGB(224, 224, 224);  // the window class's background

// Stops at the first unsolved figure; with no figures loaded it returns false.
bool AnyUnsolved(void) {
    for (int i = 0; i < nPicCnt && i < MAXPICS; i++)
        if (!ProgressIsSolved(ProgressKey(ptPics[i]))) return true;
    return false;
}

void ClearLine(HDC hdc) {
    HBRUSH hbr = CreateSolidBrush(kWindowGround);
    HPEN hpen = CreatePen(PS_SOLID, 0, kWindowGround);
    SelectObject(hdc, hbr);
    SelectObject(hdc, hpen);
    Rectangle(hdc, rectFinishOffer.left, rectFinishOffer.top, rectFinishOffer.right, rectFinishOffer.bottom);
    // SelectObject hands back the pen made above, which must be out of the DC before it is
    // deleted; the brush likewise.
    DeleteObject(SelectObject(hdc, hPen[1]));
    DeleteObject(SelectObject(hdc, hBrush[0]));
    ResetPenBrush(hdc);
}

}  // namespace

void DrawFinishOffer(HDC hdc) {
    if (!bShown) return;
    SetBkColor(hdc, kWindowGround);
    TextOut(hdc, rectFinishOffer.left + 8, rectFinishOffer.top + 4, szLine, int(std::strlen(szLine)));
    SetBkColor(hdc, RGB(255, 255, 255));
}

void ShowFinishOffer(HWND hwnd, int bSolved) {
    const bool bWas = bShown;
    bShown = bSolved != 0 && nPicOnBoard == 1 && nMakeMode == 0;
    // A line that was showing still has to be cleared, so only hidden before and after returns
    // here.
    if (!bShown && !bWas) return;
    if (bShown) {
        bNextOffered = AnyUnsolved();
        std::strcpy(szLine, bNextOffered ? "Solved!  Press N for the next unsolved figure."
                                         : "Solved!  Every figure in this file is solved.");
    } else {
        szLine[0] = '\0';
    }
    HDC hdc = GetDC(hwnd);
    // When the offer ends, DrawFinishOffer returns at once and the strip stays blank.
    ClearLine(hdc);
    DrawFinishOffer(hdc);
    ReleaseDC(hwnd, hdc);
}

bool FinishOfferShown(void) { return bShown; }

const char* FinishOfferText(void) { return bShown ? szLine : ""; }

void CommandTakeFinishOffer(HWND hwnd) {
    // Hiding the line leaves bNextOffered as it was, so bShown must be tested too.
    if (!bShown || !bNextOffered) return;
    CommandNextUnsolved(hwnd);
}

void ResetFinishOffer(void) {
    bShown = false;
    bNextOffered = false;
    szLine[0] = '\0';
}
