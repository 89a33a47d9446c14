// The Select Picture dialog: leaf through the pictures of the loaded file in a preview,
// choose one to play, and (with /a) mark pictures for deletion.
#include <cstdio>

#include "dialogs/selpic.h"

#include "pictures/figure_names.h"
#include "pictures/hint_progress.h"
#include "pictures/progress_store.h"
#include "render/board.h"
#include "state/game_state.h"

static HWND hDrawBox;    // the preview box, item 105
static HWND hDelButton;  // the Delete button, item 200

// The preview box has its origin at the box; the stored frame is moved left by dx and up
// by 108 to bring the figure into it.
static void ShiftIntoPreview(int dx) {
    for (int i = 0; i < 7; i++) {
        for (int k = 0; k < 6; k++) {
            ptSelect[i][k].x = (int16_t)(ptPics[nSelectIndex][i][k].x - dx);
            ptSelect[i][k].y = (int16_t)(ptPics[nSelectIndex][i][k].y - 108);
        }
    }
}

// The chosen picture in the stored frame, as the board draws it.
static void CopyWithoutShift(void) {
    for (int i = 0; i < 7; i++) {
        for (int k = 0; k < 6; k++) ptSelect[i][k] = ptPics[nSelectIndex][i][k];
    }
}

// How many solutions the figure shown has; while it is being counted, a timer looks again.
constexpr UINT kCountTimerId = 141;
constexpr UINT kCountPollMs = 50;

static SolutionCountFn countText = nullptr;

void SetSolutionCountSource(SolutionCountFn fn) { countText = fn; }

static void ShowSolutionCount(HWND hdlg) {
    if (!countText) return;
    bool bCounting = false;
    SetDlgItemText(hdlg, 108, countText(ptPics[nSelectIndex], &bCounting).c_str());
    if (bCounting)
        SetTimer(hdlg, kCountTimerId, kCountPollMs, nullptr);
    else
        KillTimer(hdlg, kCountTimerId);
}

static void ShowPicture(HWND hdlg, int dx) {
    SetDlgItemInt(hdlg, 104, (UINT)(nSelectIndex + 1), FALSE);
    ShiftIntoPreview(dx);
    ShowSelectDlg(hDrawBox);
    // Where it stands in the file, and how far the player got with it.
    char szWhere[32];
    std::snprintf(szWhere, sizeof szWhere, "%d of %d", nSelectIndex + 1, (int)nPicCnt);
    SetDlgItemText(hdlg, 106, szWhere);
    SetDlgItemText(hdlg, 107, HintProgressText(ProgressOf(ProgressKey(ptPics[nSelectIndex]))).c_str());
    SetDlgItemText(hdlg, 109, FigureName(nSelectIndex).c_str());  // under the preview
    ShowSolutionCount(hdlg);
}

// A number typed into the number box and confirmed (Enter, or OK) chooses that picture:
// it is shown first. A number out of range, or no number, is refused and the box shows the
// picture shown again; false then, and the dialog stays open.
static bool TakeTypedNumber(HWND hdlg) {
    BOOL bNumber = FALSE;
    const UINT n = GetDlgItemInt(hdlg, 104, &bNumber, FALSE);
    if (bNumber && n == (UINT)(nSelectIndex + 1)) return true;
    if (bNumber && n >= 1 && n <= (UINT)nPicCnt) {
        nSelectIndex = (int16_t)(n - 1);
        ShowPicture(hdlg, 295);
        return true;
    }
    SetDlgItemInt(hdlg, 104, (UINT)(nSelectIndex + 1), FALSE);
    return false;
}

BOOL SELPIC(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (messg) {
    case WM_INITDIALOG:
        hDrawBox = GetDlgItem(hdlg, 105);
        hDelButton = GetDlgItem(hdlg, 200);
        if (nEnableDelButton == 1) EnableWindow(hDelButton, TRUE);
        ShowPicture(hdlg, 295);
        return TRUE;

    case WM_PAINT:
        ShowSelectDlg(hDrawBox);
        return FALSE;  // the dialog's own painting follows

    case WM_TIMER:
        if (wParam == kCountTimerId) ShowSolutionCount(hdlg);
        return TRUE;

    case WM_COMMAND:
        switch (wParam) {
        case 101:  // "+": after the last picture comes the first
            nSelectIndex = (int16_t)(nSelectIndex + 1);
            if (nSelectIndex > 49 || nSelectIndex == nPicCnt) nSelectIndex = 0;
            ShowPicture(hdlg, 294);  // FAITHFUL: 294 after "+", 295 everywhere else
            return TRUE;
        case 102:  // "-": before the first picture comes the last
            nSelectIndex = (int16_t)(nSelectIndex - 1);
            if (nSelectIndex < 0) nSelectIndex = (int16_t)(nPicCnt - 1);
            ShowPicture(hdlg, 295);
            return TRUE;
        case 200:  // Delete: marks the shown picture; the dialog stays open
            nDeleteFlag[nSelectIndex] = 1;
            nDelFlag = 1;
            return FALSE;
        case IDOK:
            if (!TakeTypedNumber(hdlg)) return TRUE;
            if (nSelectIndex >= nPicCnt) nSelectIndex = (int16_t)(nPicCnt - 1);
            if (nSelectIndex < 0) nSelectIndex = 0;
            CopyWithoutShift();
            if (nDelFlag != 1) nPicOnBoard = 1;
            if (nMakeMode == 1) {
                EndDialog(hdlg, 0);
                nPicOnBoard = 0;
            } else {
                EndDialog(hdlg, 1);
            }
            return TRUE;
        case IDCANCEL:
            // The picture last shown becomes the silhouette of a picture already on the board.
            if (nPicOnBoard == 1) CopyWithoutShift();
            EndDialog(hdlg, 0);
            return FALSE;
        default:
            return FALSE;  // typing in the number box among them: it is read at OK
        }
    }
    return FALSE;
}

void ShowSelectDlg(HWND hwnd) {
    // Repaint the box's background and frame first, then the silhouette over it.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    HDC hdc = GetDC(hwnd);
    SelectObject(hdc, hPen[2]);
    RECT rc;
    GetClientRect(hwnd, &rc);
    Rectangle(hdc, rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1);  // keeps the 1-pixel frame
    SelectObject(hdc, hBrush[1]);
    SelectObject(hdc, hPen[1]);
    for (int i = 0; i < 7; i++) Polygon(hdc, ptSelect[i], 4);
    ResetPenBrush(hdc);
    ReleaseDC(hwnd, hdc);
}
