// The history of the pieces: two stacks of arrangements and the arrangement of the last
// note. It grows as far back as the current picture goes; a new picture starts it again.
#include "game/undo_history.h"

#include <vector>

#include "pieces/board_rects.h"
#include "pieces/transforms.h"
#include "state/game_state.h"

namespace {

std::vector<PiecesState> undoSteps;
std::vector<PiecesState> redoSteps;
// The pieces as the last note saw them. Zero-filled: every piece at home, which is how
// the game starts.
PiecesState lastNoted = {};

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
    if (nDragOn == 1) return;  // the drop notes the whole move
    PiecesState now;
    TakePiecesState(&now);
    if (!SamePiecesState(now, lastNoted)) {
        undoSteps.push_back(lastNoted);
        redoSteps.clear();
    }
    lastNoted = now;
}

void StartFreshHistory(void) {
    undoSteps.clear();
    redoSteps.clear();
    TakePiecesState(&lastNoted);
}

void ForgetEarlierHistory(void) {
    undoSteps.clear();
    redoSteps.clear();
}

int CanUndoPieces(void) { return undoSteps.empty() ? 0 : 1; }

int CanRedoPieces(void) { return redoSteps.empty() ? 0 : 1; }

// Moves one step from `from` to `to`: the pieces as they lie now go onto `to`.
static int Step(std::vector<PiecesState>& from, std::vector<PiecesState>& to) {
    if (from.empty() || nDragOn == 1) return 0;
    PiecesState now;
    TakePiecesState(&now);
    to.push_back(now);
    const PiecesState back = from.back();
    from.pop_back();
    PutPiecesState(back);
    TakePiecesState(&lastNoted);
    return 1;
}

int UndoPieces(void) { return Step(undoSteps, redoSteps); }

int RedoPieces(void) { return Step(redoSteps, undoSteps); }

void ResetUndoHistory(void) {
    undoSteps.clear();
    redoSteps.clear();
    lastNoted = PiecesState{};
}
