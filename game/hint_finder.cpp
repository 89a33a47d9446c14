// Finding the hint: the shift of the solution into the building area, the pairing of
// pieces with places, and the piece that most needs moving.
#include "game/hint_finder.h"

#include <cstdlib>
#include <vector>

#include "game/figure_solutions.h"

#include "state/game_state.h"

namespace {

// The layout the places are taken from: one of FigureLayoutsAt(ptSelect).
const FigureLayout* layout = nullptr;

// Pieces that may take each other's places share a kind.
constexpr int kKind[7] = {0, 0, 1, 2, 3, 3, 4};

bool Near(POINT a, POINT b) {
    return std::abs(a.x - b.x) <= kHintTolerance && std::abs(a.y - b.y) <= kHintTolerance;
}

// Every corner of `a` has a corner of `b` nearby.
bool CornersCovered(const POINT* a, const POINT* b) {
    for (int k = 0; k < 4; k++) {
        bool found = false;
        for (int m = 0; m < 4 && !found; m++) found = Near(a[k], b[m]);
        if (!found) return false;
    }
    return true;
}

void PlaceAt(int nSlot, int dx, int dy, POINT out[6]) {
    for (int k = 0; k < 6; k++) {
        out[k].x = int16_t((*layout)[nSlot][k].x + dx);
        out[k].y = int16_t((*layout)[nSlot][k].y + dy);
    }
}

bool InPlace(int nPiece, int nSlot, int dx, int dy) {
    if (SHAPE[nPiece].nShapeOnBoard != 1) return false;
    POINT place[6];
    PlaceAt(nSlot, dx, dy, place);
    return PieceFitsPlace(SHAPE[nPiece].ptcurr, place);
}

// How far a piece lies from a place: the distance of their centres, and far more when
// the piece is turned otherwise than the place.
long Distance(int nPiece, int nSlot, int dx, int dy) {
    if (SHAPE[nPiece].nShapeOnBoard != 1) return 0;
    const POINT* p = SHAPE[nPiece].ptcurr;
    const long ex = p[5].x - ((*layout)[nSlot][5].x + dx);
    const long ey = p[5].y - ((*layout)[nSlot][5].y + dy);
    long d = ex * ex + ey * ey;
    POINT place[6];
    PlaceAt(nSlot, p[5].x - (*layout)[nSlot][5].x, p[5].y - (*layout)[nSlot][5].y, place);
    if (!PieceFitsPlace(p, place)) d += 1000000L;  // turned or flipped wrongly
    return d;
}

// The pairing of pieces with places for one shift: congruent pieces take whichever of
// their places puts more of them in place, then the nearer.
struct Pairing {
    int nSlotOf[7];
    int nInPlace;
};

Pairing PairFor(int dx, int dy) {
    Pairing pr;
    for (int i = 0; i < 7; i++) pr.nSlotOf[i] = i;
    for (int a : {0, 4}) {
        const int b = a + 1;
        const int nStraight = InPlace(a, a, dx, dy) + InPlace(b, b, dx, dy);
        const int nCrossed = InPlace(a, b, dx, dy) + InPlace(b, a, dx, dy);
        bool bCross = nCrossed > nStraight;
        if (nCrossed == nStraight) {
            // Else the pieces on the board take the nearer places.
            const long dStraight = Distance(a, a, dx, dy) + Distance(b, b, dx, dy);
            const long dCrossed = Distance(a, b, dx, dy) + Distance(b, a, dx, dy);
            bCross = dCrossed < dStraight;
        }
        if (bCross) {
            pr.nSlotOf[a] = b;
            pr.nSlotOf[b] = a;
        }
    }
    pr.nInPlace = 0;
    for (int i = 0; i < 7; i++) pr.nInPlace += InPlace(i, pr.nSlotOf[i], dx, dy) ? 1 : 0;
    return pr;
}

}  // namespace

bool PieceFitsPlace(const POINT* piece, const POINT* place) {
    return CornersCovered(piece, place) && CornersCovered(place, piece);
}

namespace {

// The hint for one layout; nFar gets how far the piece to move lies from its place (-1
// when no piece on the board is out of place).
HintPlace FindHintIn(long* nFarOut) {
    HintPlace h;
    // Where the solution stands in the building area when no piece says otherwise.
    int dx = (nLevel == 3) ? -313 : 0, dy = 0;
    Pairing best = PairFor(dx, dy);
    if (nLevel == 3) {
        // Each piece on the board, laid onto each place of its kind that it fits turned
        // as it is, proposes a shift; the one that puts the most pieces in place wins.
        for (int i = 0; i < 7; i++) {
            if (SHAPE[i].nShapeOnBoard != 1) continue;
            for (int j = 0; j < 7; j++) {
                if (kKind[j] != kKind[i]) continue;
                const int cx = SHAPE[i].ptcurr[5].x - (*layout)[j][5].x;
                const int cy = SHAPE[i].ptcurr[5].y - (*layout)[j][5].y;
                if (!InPlace(i, j, cx, cy)) continue;
                const Pairing pr = PairFor(cx, cy);
                if (pr.nInPlace > best.nInPlace) {
                    best = pr;
                    dx = cx;
                    dy = cy;
                }
            }
        }
    }
    h.dx = dx;
    h.dy = dy;
    h.nInPlace = best.nInPlace;

    // The piece on the board furthest from its place; else the first not on the board.
    long nFar = -1;
    for (int i = 0; i < 7; i++) {
        const int j = best.nSlotOf[i];
        if (SHAPE[i].nShapeOnBoard != 1 || InPlace(i, j, dx, dy)) continue;
        const long d = Distance(i, j, dx, dy);
        if (d > nFar) {
            nFar = d;
            h.nPiece = i;
        }
    }
    if (h.nPiece == 7) {
        for (int i = 0; i < 7 && h.nPiece == 7; i++)
            if (SHAPE[i].nShapeOnBoard != 1) h.nPiece = i;
    }
    if (h.nPiece != 7) {
        h.nSlot = best.nSlotOf[h.nPiece];
        PlaceAt(h.nSlot, dx, dy, h.pt);
    }
    // How far the pieces on the board lie from this layout's places, all together.
    long nSum = 0;
    for (int i = 0; i < 7; i++) {
        const int j = best.nSlotOf[i];
        if (SHAPE[i].nShapeOnBoard == 1 && !InPlace(i, j, dx, dy)) nSum += Distance(i, j, dx, dy);
    }
    *nFarOut = nSum;
    return h;
}

}  // namespace

HintPlace FindHint(void) {
    RequestFigureSolutions(ptSelect);
    const std::vector<FigureLayout> layouts = FigureLayoutsAt(ptSelect);
    HintPlace best;
    long nBestSum = 0;
    for (size_t n = 0; n < layouts.size(); n++) {
        layout = &layouts[n];
        long nSum = 0;
        HintPlace h = FindHintIn(&nSum);
        h.nLayout = int(n);
        // The layout that keeps the most pieces where they are; of those, the nearest to
        // the rest; the stored one first.
        if (n == 0 || h.nInPlace > best.nInPlace || (h.nInPlace == best.nInPlace && nSum < nBestSum)) {
            best = h;
            nBestSum = nSum;
        }
    }
    layout = nullptr;
    return best;
}
