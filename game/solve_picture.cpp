// The solver for the game: a picture's silhouette, or any mask of board pixels, laid with
// the seven pieces and checked by the game's own solved check before it is handed back.
#include "game/solve_picture.h"

#include <cstdio>
#include <cstring>

#include "game/solved_check.h"
#include "solver/solver.h"

namespace {

// The copy is cut to fit and always ends in a zero: with nWhyLen 8, at most 7 characters of the
// reason arrive. A null or zero-length buffer is skipped.
void CopyReason(const std::string& why, char* szWhy, int nWhyLen) {
    if (szWhy == nullptr || nWhyLen <= 0) return;
    std::snprintf(szWhy, size_t(nWhyLen), "%s", why.c_str());
}

// Any outcome other than Solved or GaveUp, including one added later, comes back as
// SOLVE_IMPOSSIBLE.
int ResultOf(solver::Outcome o) {
    switch (o) {
        case solver::Outcome::Solved: return SOLVE_OK;
        case solver::Outcome::GaveUp: return SOLVE_GAVE_UP;
        default: return SOLVE_IMPOSSIBLE;
    }
}

void CopyOut(const solver::Arrangement& a, POINT ptOut[7][6]) {
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) ptOut[i][k] = a.piece[i].pt[k];
}

// Whether the pieces as arranged solve the picture by the game's rule.
bool SolvesPicture(const solver::Arrangement& a, const POINT ptTarget[7][6]) {
    // An Outline only points at the points, so both arrays must outlive the comparison, which
    // reads the first four of each six.
    solved::Outline built, target;
    for (int i = 0; i < 7; i++) {
        built.piece[i] = a.piece[i].pt;
        target.piece[i] = ptTarget[i];
    }
    return solved::CompareSilhouettes(built, target).bMatch;
}

}  // namespace

int SolvePicture(const POINT ptTarget[7][6], POINT ptOut[7][6], char* szWhy, int nWhyLen) {
    const solver::Mask mask = solver::MaskFromPieces(ptTarget);
    // The callback holds a candidate to the same silhouette comparison PictureSolved uses.
    const solver::Result r =
        solver::Solve(mask, {}, [&](const solver::Arrangement& a) { return SolvesPicture(a, ptTarget); });
    // Without a solution ptOut keeps what the caller had in it.
    if (r.outcome == solver::Outcome::Solved) CopyOut(r.arrangement, ptOut);
    CopyReason(r.reason, szWhy, nWhyLen);
    return ResultOf(r.outcome);
}

int SolveMask(const BYTE* pMask, int nWidth, int nHeight, int xOrigin, int yOrigin, POINT ptOut[7][6], char* szWhy,
              int nWhyLen) {
    if (pMask == nullptr || nWidth <= 0 || nHeight <= 0) {
        CopyReason("the silhouette is empty", szWhy, nWhyLen);
        return SOLVE_IMPOSSIBLE;
    }
    solver::Mask mask(xOrigin, yOrigin, nWidth, nHeight);
    // One block copy, so the caller's rows must follow each other without padding.
    std::memcpy(mask.px.data(), pMask, mask.px.size());
    // A bare mask has no target pieces to compare with, so no callback is passed here.
    const solver::Result r = solver::Solve(mask);
    if (r.outcome == solver::Outcome::Solved) CopyOut(r.arrangement, ptOut);
    CopyReason(r.reason, szWhy, nWhyLen);
    return ResultOf(r.outcome);
}

int CountPictureSolutions(const POINT ptTarget[7][6], int nCap) {
    const solver::Mask mask = solver::MaskFromPieces(ptTarget);
    const solver::CountResult r = solver::CountSolutions(
        mask, nCap, {}, [&](const solver::Arrangement& a) { return SolvesPicture(a, ptTarget); });
    // A search that stopped because it reached nCap still returns its count; only one cut off
    // before that is reported as SOLVE_GAVE_UP, which is negative and so distinct from a count.
    if (r.outcome == solver::Outcome::GaveUp && !r.bCapped) return SOLVE_GAVE_UP;
    return r.nCount;
}
