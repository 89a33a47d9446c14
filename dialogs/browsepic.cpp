// The figure browser: a grid of the pictures of the loaded file, one selected; the arrows,
// Home and End move the selection, Enter or a click plays the figure, Esc closes.
#include "dialogs/browsepic.h"

#include <algorithm>
#include <vector>

#include "pictures/figure_names.h"
#include "pictures/progress_store.h"
#include "platform/figure_grid.h"

namespace {

constexpr UINT kFactsTimerId = 171;
constexpr UINT kFactsPollMs = 50;
constexpr int kColumns = 4;
constexpr int kThumbWidth = 120;
constexpr int kThumbHeight = 90;

#ifdef __EMSCRIPTEN__
constexpr int kStartsPerTick = 1;  // worked out on the page's own thread: one at a time
#else
constexpr int kStartsPerTick = MAXPICS;  // worked out in the background
#endif

FigureFactsFn factsOf = nullptr;
std::vector<bool> bFactsKnown;  // by picture: nothing more to wait for
std::vector<std::string> names;  // by picture, read once when the dialog opens

// The box of a figure's outlines (a piece is its first four points).
RECT Box(const POINT pts[7][6]) {
    RECT r{pts[0][0].x, pts[0][0].y, pts[0][0].x, pts[0][0].y};
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) {
            r.left = std::min(r.left, pts[i][k].x);
            r.top = std::min(r.top, pts[i][k].y);
            r.right = std::max(r.right, pts[i][k].x);
            r.bottom = std::max(r.bottom, pts[i][k].y);
        }
    return r;
}

std::string ProgressWords(const FigureProgress& p) {
    if (p.nClean > 0) return "Solved";
    if (p.nSolved > 0) return "Solved with hints";
    if (p.nSeen > 0) return "Seen with the answer";
    return "Not solved yet";
}

// Every figure drawn to one scale, each in the middle of a frame that holds the largest.
void FillGrid(HWND hgrid) {
    int nWidth = 1, nHeight = 1;
    for (int n = 0; n < nPicCnt; n++) {
        const RECT b = Box(ptPics[n]);
        nWidth = std::max(nWidth, b.right - b.left);
        nHeight = std::max(nHeight, b.bottom - b.top);
    }
    // Keep the thumbnail's shape, with a margin round the largest figure.
    int nFrameW = nWidth + nWidth / 8 + 4, nFrameH = nHeight + nHeight / 8 + 4;
    if (nFrameW * kThumbHeight > nFrameH * kThumbWidth)
        nFrameH = nFrameW * kThumbHeight / kThumbWidth;
    else
        nFrameW = nFrameH * kThumbWidth / kThumbHeight;
    std::vector<platform::GridItem> items;
    for (int n = 0; n < nPicCnt; n++) {
        const RECT b = Box(ptPics[n]);
        const int dx = (nFrameW - (b.right - b.left)) / 2 - b.left;
        const int dy = (nFrameH - (b.bottom - b.top)) / 2 - b.top;
        platform::GridItem item;
        for (int i = 0; i < 7; i++) {
            std::vector<POINT> outline;
            for (int k = 0; k < 4; k++)
                outline.push_back(POINT{int16_t(ptPics[n][i][k].x + dx), int16_t(ptPics[n][i][k].y + dy)});
            item.outlines.push_back(outline);
        }
        item.text = BrowseItemText(n, FigureFacts{"Grade ...", "... solutions", true});
        items.push_back(std::move(item));
    }
    platform::SetGridItems(hgrid, kColumns, nFrameW, nFrameH, kThumbWidth, kThumbHeight, std::move(items));
}

// Looks at what the solver knows now; true while something is still to come.
bool ShowFacts(HWND hdlg) {
    HWND hgrid = GetDlgItem(hdlg, IDC_BROWSE_GRID);
    int nStarts = kStartsPerTick;
    bool bPending = false;
    for (int n = 0; n < nPicCnt && n < (int)bFactsKnown.size(); n++) {
        if (bFactsKnown[n]) continue;
        if (!factsOf) {
            bFactsKnown[n] = true;
            continue;
        }
        const bool bMayStart = nStarts > 0;
        const FigureFacts f = factsOf(ptPics[n], bMayStart);
        if (bMayStart && f.bPending) nStarts--;
        platform::SetGridItemText(hgrid, n, BrowseItemText(n, f));
        bFactsKnown[n] = !f.bPending;
        bPending = bPending || f.bPending;
    }
    return bPending;
}

void ShowSelected(HWND hdlg) {
    const int n = platform::GridSelection(GetDlgItem(hdlg, IDC_BROWSE_GRID));
    std::string line;
    if (n >= 0) line = "Figure " + std::to_string(n + 1) + " of " + std::to_string(nPicCnt) + ": Enter plays it";
    SetDlgItemText(hdlg, IDC_BROWSE_LINE, line.c_str());
}

// Where a key moves the selection: Left and Right step through the figures, Up and Down a
// row, Home and End to the first and the last; -1 for any other key.
int MovedSelection(WPARAM vk, int n, int nCount) {
    switch (vk) {
    case VK_LEFT: return std::max(0, n - 1);
    case VK_RIGHT: return std::min(nCount - 1, n + 1);
    case VK_UP: return n - kColumns >= 0 ? n - kColumns : n;
    case VK_DOWN:
        if (n + kColumns < nCount) return n + kColumns;
        // From the row above a short last row: its last figure.
        return (n / kColumns < (nCount - 1) / kColumns) ? nCount - 1 : n;
    case VK_HOME: return 0;
    case VK_END: return nCount - 1;
    default: return -1;
    }
}

void Play(HWND hdlg) {
    const int n = platform::GridSelection(GetDlgItem(hdlg, IDC_BROWSE_GRID));
    if (n < 0 || n >= nPicCnt) return;
    KillTimer(hdlg, kFactsTimerId);
    // As Select Picture's OK: the chosen picture becomes the silhouette in play.
    nSelectIndex = (int16_t)n;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) ptSelect[i][k] = ptPics[n][i][k];
    nPicOnBoard = 1;
    EndDialog(hdlg, 1);
}

}  // namespace

void SetFigureFactsSource(FigureFactsFn fn) { factsOf = fn; }

std::string BrowseItemText(int n, const FigureFacts& facts) {
    const std::string name = n < (int)names.size() ? names[n] : FigureName(n);
    std::string text = std::to_string(n + 1) + ". " + (name.empty() ? "Figure " + std::to_string(n + 1) : name);
    text += "\n" + facts.grade + "\n" + facts.solutions;
    text += "\n" + ProgressWords(ProgressOf(ProgressKey(ptPics[n])));
    return text;
}

BOOL BROWSEPIC(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam) {
    switch (messg) {
    case WM_INITDIALOG: {
        HWND hgrid = GetDlgItem(hdlg, IDC_BROWSE_GRID);
        bFactsKnown.assign(nPicCnt > 0 ? nPicCnt : 0, false);
        names.clear();
        for (int n = 0; n < nPicCnt; n++) names.push_back(FigureName(n));
        FillGrid(hgrid);
        // The figure in play is selected, else the first.
        platform::SetGridSelection(hgrid, (nPicOnBoard == 1 && nSelectIndex < nPicCnt) ? nSelectIndex : 0);
        ShowSelected(hdlg);
        if (ShowFacts(hdlg)) SetTimer(hdlg, kFactsTimerId, kFactsPollMs, nullptr);
        SetFocus(hgrid);
        return FALSE;  // the focus is set
    }

    case WM_TIMER:
        if (wParam == kFactsTimerId && !ShowFacts(hdlg)) KillTimer(hdlg, kFactsTimerId);
        return TRUE;

    case WM_KEYDOWN: {
        HWND hgrid = GetDlgItem(hdlg, IDC_BROWSE_GRID);
        const int n = MovedSelection(wParam, platform::GridSelection(hgrid), nPicCnt);
        if (n < 0) return FALSE;
        platform::SetGridSelection(hgrid, n);
        ShowSelected(hdlg);
        return TRUE;
    }

    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            Play(hdlg);
            return TRUE;
        case IDCANCEL:
            KillTimer(hdlg, kFactsTimerId);
            EndDialog(hdlg, 0);
            return TRUE;
        case IDC_BROWSE_GRID:
            if (HIWORD(lParam) == platform::GN_CHOOSE) Play(hdlg);
            return TRUE;
        default:
            return FALSE;
        }
    }
    return FALSE;
}
