// The figure browser's command: the refusals Select Picture gives in the same states, the
// load of the file, the dialog, and the chosen figure put in play by Select Picture's road.
#include "game/browse_figures.h"

#include "dialogs/browsepic.h"
#include "game/figure_grades.h"
#include "game/figure_solutions.h"
#include "game/picture_choice.h"
#include "game/undo_history.h"
#include "state/game_state.h"

namespace {

std::string GradeWords(const POINT pts[7][6], bool bMayStart, bool* bPending) {
    if (bMayStart) RequestFigureGrade(pts);
    int nGrade = 0;
    switch (FigureGradeState(pts, &nGrade)) {
        case GradeState::Known: return "Grade " + std::to_string(nGrade) + " of 5";
        case GradeState::Unknown:
            if (!bMayStart) break;  // not asked for yet
            return "Not graded";
        case GradeState::Grading: break;
    }
    *bPending = true;
    return "Grade ...";
}

std::string SolutionWords(const POINT pts[7][6], bool bMayStart, bool* bPending) {
    int nCount = 0;
    bool bCapped = false;
    SolutionsState state = FigureSolutionsState(pts, &nCount, &bCapped);  // kept from an earlier run too
    if (state != SolutionsState::Known && bMayStart) {
        RequestFigureSolutions(pts);
        state = FigureSolutionsState(pts, &nCount, &bCapped);
    }
    switch (state) {
        case SolutionsState::Known:
            if (bCapped) return std::to_string(nCount) + "+ solutions";
            return nCount == 1 ? "1 solution" : std::to_string(nCount) + " solutions";
        case SolutionsState::Unknown:
            if (!bMayStart) break;
            return "Solutions unknown";
        case SolutionsState::Counting: break;
    }
    *bPending = true;
    return "... solutions";
}

FigureFacts FactsOf(const POINT pts[7][6], bool bMayStart) {
    FigureFacts f;
    f.grade = GradeWords(pts, bMayStart, &f.bPending);
    f.solutions = SolutionWords(pts, bMayStart, &f.bPending);
    return f;
}

}  // namespace

void CommandBrowseFigures(HWND hwnd) {
    // The states Select Picture refuses are refused with its words.
    if (nMakeMode == 1) {
        MessageBox(hwnd, "Cannot select a picture in Save Mode", "!! ERROR !!", MB_ICONSTOP);
        return;
    }
    const int16_t nShownBefore = nSelectIndex;
    const FigureInPlay figureLeft = CurrentFigure();
    bool bLoaded = false;
    if (nPicCnt <= 0) {
        bLoaded = true;
        if (!LoadPicturesToChoose(hwnd, nShownBefore, false)) return;
    }

    SetFigureFactsSource(FactsOf);
    FARPROC lpfn = MakeProcInstance(reinterpret_cast<FARPROC>(BROWSEPIC), hInstance);
    const int bChosen = DialogBox(hInstance, "BROWSEPIC", hwnd, reinterpret_cast<DLGPROC>(lpfn));
    FreeProcInstance(lpfn);

    if (bChosen == 1) {
        PlayChosenPicture(hwnd, figureLeft);
        return;
    }
    // Closed: a reload left the table's picture nSelectIndex as the one in play, as Select
    // Picture's Cancel does.
    if (bLoaded && nPicOnBoard == 1) {
        for (int i = 0; i < 7; i++)
            for (int k = 0; k < 6; k++) ptSelect[i][k] = ptPics[nSelectIndex][i][k];
        RedrawSilhouette(hwnd);
    }
}
