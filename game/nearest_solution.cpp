// Matching the pieces with a layout, and the settle's frames.
#include "game/nearest_solution.h"

#include <cmath>
#include <cstdlib>

#include "game/accuracy.h"
#include "game/edit_commands.h"
#include "game/picture_nav.h"
#include "game/solved_check.h"
#include "game/solved_reaction.h"
#include "game/undo_history.h"

namespace {

// How far a corner of a piece may lie from the place's once their centres are together:
// turns reached another way round round a pixel differently.
constexpr int kTurnSlack = 3;

bool CornersNear(const POINT* a, const POINT* b, int ox, int oy) {
    for (int k = 0; k < 4; k++) {
        bool found = false;
        for (int m = 0; m < 4 && !found; m++)
            found = std::abs(a[k].x - (b[m].x + ox)) <= kTurnSlack && std::abs(a[k].y - (b[m].y + oy)) <= kTurnSlack;
        if (!found) return false;
    }
    return true;
}

struct Settle {
    bool bOn = false;
    bool bFold = false;  // the input that began it changed the pieces: one step with it
    int nFrame = 0;
    POINT start[7][6];
    POINT target[7][6];
} settle;

int RoundDiv(long a, long b) { return int(std::lround(double(a) / double(b))); }

// Scores one layout with one pairing, at the better of two shifts: none (the figure on
// the silhouette) and the pieces' mean offset.
void ScorePairing(const FigureLayout& l, int nLayout, const int slotOf[7], NearestMatch* best) {
    long sx = 0, sy = 0;
    for (int i = 0; i < 7; i++) {
        sx += SHAPE[i].ptcurr[5].x - l[slotOf[i]][5].x;
        sy += SHAPE[i].ptcurr[5].y - l[slotOf[i]][5].y;
    }
    const int shifts[2][2] = {{0, 0}, {RoundDiv(sx, 7), RoundDiv(sy, 7)}};
    for (const auto& s : shifts) {
        NearestMatch m;
        m.bFound = true;
        m.nLayout = nLayout;
        m.dx = s[0];
        m.dy = s[1];
        for (int i = 0; i < 7; i++) {
            const POINT* p = SHAPE[i].ptcurr;
            const auto& place = l[slotOf[i]];
            m.nSlotOf[i] = slotOf[i];
            m.bTurnRight[i] = TurnedAsPlace(p, place.data());
            const int ex = std::abs(p[5].x - (place[5].x + m.dx)), ey = std::abs(p[5].y - (place[5].y + m.dy));
            m.nDist[i] = ex > ey ? ex : ey;
            m.nWrongTurns += m.bTurnRight[i] ? 0 : 1;
            if (m.nDist[i] > m.nMaxDist) m.nMaxDist = m.nDist[i];
            m.nSumDist += m.nDist[i];
            for (int k = 0; k < 6; k++) m.target[i][k] = POINT{int16_t(place[k].x + m.dx), int16_t(place[k].y + m.dy)};
        }
        const bool better = !best->bFound || m.nWrongTurns < best->nWrongTurns ||
                            (m.nWrongTurns == best->nWrongTurns &&
                             (m.nMaxDist < best->nMaxDist || (m.nMaxDist == best->nMaxDist && m.nSumDist < best->nSumDist)));
        if (better) *best = m;
    }
}

void EndSettle(HWND hwnd) {
    settle.bOn = false;
    KillTimer(hwnd, kSettleTimerId);
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = settle.target[i][k];
    InvalidateRect(hwnd, nullptr, TRUE);
    // The settle belongs to the drop that began it: one step of the history. Begun by an
    // input that moved nothing (the Accuracy changed, say), it is a step of its own.
    if (settle.bFold)
        NoteSettledPieces();
    else
        NotePiecesChange();
    UpdateEditItems(hMenu);
    CheckSolvedAfterChange(hwnd);
    NoteStateForResume();
}

}  // namespace

bool TurnedAsPlace(const POINT* piece, const POINT* place) {
    const int ox = piece[5].x - place[5].x, oy = piece[5].y - place[5].y;
    return CornersNear(piece, place, ox, oy) && CornersNear(place, piece, -ox, -oy);
}

NearestMatch FindNearestSolution(void) {
    NearestMatch best;
    if (nPicOnBoard != 1 || nMakeMode == 1) return best;
    for (int i = 0; i < 7; i++)
        if (SHAPE[i].nShapeOnBoard != 1) return best;
    RequestFigureSolutions(ptSelect);
    const std::vector<FigureLayout> layouts = FigureLayoutsAt(ptSelect);
    for (size_t n = 0; n < layouts.size(); n++) {
        for (int cross = 0; cross < 4; cross++) {
            int slotOf[7] = {0, 1, 2, 3, 4, 5, 6};
            if (cross & 1) std::swap(slotOf[0], slotOf[1]);
            if (cross & 2) std::swap(slotOf[4], slotOf[5]);
            ScorePairing(layouts[n], int(n), slotOf, &best);
        }
    }
    return best;
}

bool SettleUnderWay(void) { return settle.bOn; }

void ResetNearestSolution(void) { settle = Settle{}; }

bool StartSettleIfNear(HWND hwnd) {
    if (settle.bOn || AccuracyReach() == 0 || nDragOn == 1 || nDirFlag == 1) return false;
    if (nPicOnBoard != 1 || nMakeMode == 1 || PictureSolved() == 1) return false;
    // What Undo put back stays as it was: the player took the glide back.
    if (PiecesPutBackByHistory()) return false;
    const NearestMatch m = FindNearestSolution();
    if (!m.bFound || m.nWrongTurns > 0 || m.nMaxDist > AccuracyReach()) return false;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) {
            settle.start[i][k] = SHAPE[i].ptcurr[k];
            settle.target[i][k] = m.target[i][k];
        }
    settle.bOn = true;
    settle.bFold = LastNoteMadeAStep();
    settle.nFrame = 0;
    SetTimer(hwnd, kSettleTimerId, kSettleFrameMs, nullptr);
    return true;
}

void FinishSettle(HWND hwnd) {
    if (settle.bOn) EndSettle(hwnd);
}

bool SettleTimer(HWND hwnd, WPARAM id) {
    if (id != kSettleTimerId) return false;
    if (!settle.bOn) {
        KillTimer(hwnd, kSettleTimerId);
        return true;
    }
    settle.nFrame++;
    if (settle.nFrame >= kSettleFrames) {
        EndSettle(hwnd);
        return true;
    }
    // On the way each piece keeps its own shape and moves by a part of its centre's path.
    for (int i = 0; i < 7; i++) {
        const int ex = settle.target[i][5].x - settle.start[i][5].x, ey = settle.target[i][5].y - settle.start[i][5].y;
        const int ox = RoundDiv(long(ex) * settle.nFrame, kSettleFrames), oy = RoundDiv(long(ey) * settle.nFrame, kSettleFrames);
        for (int k = 0; k < 6; k++)
            SHAPE[i].ptcurr[k] = POINT{int16_t(settle.start[i][k].x + ox), int16_t(settle.start[i][k].y + oy)};
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}
