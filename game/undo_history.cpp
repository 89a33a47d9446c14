// The history of the pieces: two stacks of arrangements and the arrangement of the last
// note. It grows as far back as the current picture goes; a new picture starts it again.
#include "game/undo_history.h"

#include <vector>

#include "pieces/board_rects.h"
#include "pieces/transforms.h"
#include "state/game_state.h"
#include "game/solved_reaction.h"
#include "pictures/picture_library.h"
#include "pictures/progress_store.h"
#include "platform/menu.h"

namespace {

// One arrangement to go back (or forward) to; bFigure: it lay on another figure, which
// the step puts in play again.
struct HistoryStep {
    PiecesState pieces;
    bool bFigure = false;
    FigureInPlay figure;
};

std::vector<HistoryStep> undoSteps;
std::vector<HistoryStep> redoSteps;
// The pieces as the last note saw them. Zero-filled: every piece at home, which is how
// the game starts.
PiecesState lastNoted = {};
bool bLastNoteMadeAStep = false;  // the last NotePiecesChange pushed a step
bool bPutBack = false;            // the pieces lie as Undo or Redo left them

bool SameFigure(const FigureInPlay& a, const FigureInPlay& b) {
    return a.bPicture == b.bPicture && (!a.bPicture || (a.nIndex == b.nIndex && a.key == b.key));
}

// Puts the figure in play again, found by its content in the open file (at its place, or
// wherever it went); false when the file no longer holds it.
bool PutFigure(const FigureInPlay& f) {
    if (!f.bPicture || nPicCnt <= 0) return false;
    int n = -1;
    if (f.nIndex < nPicCnt && ProgressKey(ptPics[f.nIndex]) == f.key) n = f.nIndex;
    for (int i = 0; i < nPicCnt && n < 0; i++)
        if (ProgressKey(ptPics[i]) == f.key) n = i;
    if (n < 0) return false;
    nSelectIndex = int16_t(n);
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) ptSelect[i][k] = ptPics[n][i][k];
    nPicOnBoard = 1;
    CheckMenuItem(hMenu, IDM_SHOW_ANSWER, MF_UNCHECKED);
    nSelectColor = 0;
    return true;
}

void OffsetOnBoard(int dx, int dy) {
    for (int i = 0; i < 7; i++)
        if (SHAPE[i].nShapeOnBoard == 1) OffsetShapePoints(i, dx, dy);
}

// Moves the pieces on the board as one figure the least distance that brings it inside
// the play area of the level (the bounds OutOfBounds keeps); a figure larger than the
// area is left to OutOfBounds piece by piece.
void MoveFigureIntoPlayArea(void) {
    const RECT& rc = (nLevel == 3) ? rectLeft : rectLarge;
    const int left = rc.left + 2, right = rc.right - 2;
    const int top = rc.top + 2, bottom = rc.bottom - 3;
    bool any = false;
    int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < 7; i++) {
        if (SHAPE[i].nShapeOnBoard != 1) continue;
        for (int k = 0; k < 4; k++) {
            const POINT p = SHAPE[i].ptcurr[k];
            if (!any || p.x < xmin) xmin = p.x;
            if (!any || p.x > xmax) xmax = p.x;
            if (!any || p.y < ymin) ymin = p.y;
            if (!any || p.y > ymax) ymax = p.y;
            any = true;
        }
    }
    if (!any) return;
    int dx = 0, dy = 0;
    if (xmax - xmin <= right - left) dx = (xmin < left) ? left - xmin : (xmax > right) ? right - xmax : 0;
    if (ymax - ymin <= bottom - top) dy = (ymin < top) ? top - ymin : (ymax > bottom) ? bottom - ymax : 0;
    OffsetOnBoard(dx, dy);
    for (int i = 0; i < 7; i++)
        if (SHAPE[i].nShapeOnBoard == 1) OutOfBounds(i);
}

}  // namespace

void TakePiecesState(PiecesState* state) {
    for (int i = 0; i < 7; i++) {
        state->nOnBoard[i] = SHAPE[i].nShapeOnBoard == 1 ? 1 : 0;
        for (int k = 0; k < 6; k++) state->pt[i][k] = state->nOnBoard[i] ? SHAPE[i].ptcurr[k] : SHAPE[i].ptorg[k];
    }
    state->nLevel = nLevel;
}

bool SamePiecesState(const PiecesState& a, const PiecesState& b) {
    for (int i = 0; i < 7; i++) {
        if (a.nOnBoard[i] != b.nOnBoard[i]) return false;
        if (!a.nOnBoard[i]) continue;
        for (int k = 0; k < 6; k++)
            if (a.pt[i][k].x != b.pt[i][k].x || a.pt[i][k].y != b.pt[i][k].y) return false;
    }
    return true;
}

void PutPiecesState(const PiecesState& state) {
    bool any = false;
    for (int i = 0; i < 7; i++) {
        const bool on = state.nOnBoard[i] == 1;
        for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = on ? state.pt[i][k] : SHAPE[i].ptorg[k];
        SHAPE[i].nShapeOnBoard = on ? 1 : 0;
        SHAPE[i].nShapeSelected = 0;
        any = any || on;
    }
    // The arrangement of one level is kept whole at another: its figure moves as one.
    if (state.nLevel != nLevel) MoveFigureIntoPlayArea();
    nAnyShapeOnBoard = any ? 1 : 0;
    nBlackSwitch = 0;
    nWhich = NO_PIECE;
    nShape = NO_PIECE;
}

void NotePiecesChange(void) {
    bLastNoteMadeAStep = false;
    if (nDragOn == 1) return;  // the drop notes the whole move
    PiecesState now;
    TakePiecesState(&now);
    if (!SamePiecesState(now, lastNoted)) {
        undoSteps.push_back(HistoryStep{lastNoted, false, {}});
        redoSteps.clear();
        bLastNoteMadeAStep = true;
        bPutBack = false;
    }
    lastNoted = now;
}

bool LastNoteMadeAStep(void) { return bLastNoteMadeAStep; }

bool PiecesPutBackByHistory(void) { return bPutBack; }

void NoteSettledPieces(void) { TakePiecesState(&lastNoted); }

void StartFreshHistory(void) {
    bPutBack = false;
    undoSteps.clear();
    redoSteps.clear();
    TakePiecesState(&lastNoted);
}

void ForgetEarlierHistory(void) {
    undoSteps.clear();
    redoSteps.clear();
}

FigureInPlay CurrentFigure(void) {
    FigureInPlay f;
    f.bPicture = nPicOnBoard == 1 && nMakeMode == 0;
    if (f.bPicture) {
        f.nIndex = nSelectIndex;
        f.key = KeyOfPictureInPlay();
    }
    return f;
}

void NoteFigureChange(const FigureInPlay& left) {
    if (!left.bPicture) {
        StartFreshHistory();
        return;
    }
    undoSteps.push_back(HistoryStep{lastNoted, true, left});
    redoSteps.clear();
    TakePiecesState(&lastNoted);
}

int CanUndoPieces(void) { return undoSteps.empty() ? 0 : 1; }

int CanRedoPieces(void) { return redoSteps.empty() ? 0 : 1; }

// Moves one step from `from` to `to`: the pieces as they lie now go onto `to` (with the
// figure in play, when the step goes to another one).
static int Step(std::vector<HistoryStep>& from, std::vector<HistoryStep>& to) {
    if (from.empty() || nDragOn == 1) return 0;
    const HistoryStep back = from.back();
    from.pop_back();
    HistoryStep now{{}, back.bFigure, CurrentFigure()};
    TakePiecesState(&now.pieces);
    if (back.bFigure && !SameFigure(back.figure, now.figure)) {
        if (!PutFigure(back.figure)) return from.empty() ? 0 : Step(from, to);  // gone from the file
        NotePiecesPutBack();
    }
    to.push_back(now);
    PutPiecesState(back.pieces);
    TakePiecesState(&lastNoted);
    bPutBack = true;
    return 1;
}

int UndoPieces(void) { return Step(undoSteps, redoSteps); }

int RedoPieces(void) { return Step(redoSteps, undoSteps); }

void ResetUndoHistory(void) {
    undoSteps.clear();
    redoSteps.clear();
    lastNoted = PiecesState{};
    bLastNoteMadeAStep = false;
    bPutBack = false;
}
