// The pieces kept for each figure the player left (see game/figure_memory.h).
#include "game/figure_memory.h"

#include "game/solved_reaction.h"
#include "game/undo_history.h"

namespace {

// Snapshots of the pieces are noted under the key of the picture in play and laid out again when
// that picture returns. NoteFigureMemory compares each snapshot with the last one noted, so the
// progress store is consulted only after a change. RecallFigurePieces reads the store and puts the
// pieces back. Both do nothing unless a picture is on the board outside make mode.
bool bNoted = false;
uint64_t keyNoted = 0;
KeptPieces piecesNoted;

bool AnyOnBoard(const KeptPieces& p) {
    for (int i = 0; i < 7; i++)
        if (p.nOnBoard[i]) return true;
    return false;
}

}  // namespace

KeptPieces PiecesNow(void) {
    PiecesState s;
    TakePiecesState(&s);
    KeptPieces p;
    p.nLevel = s.nLevel;
    for (int i = 0; i < 7; i++) {
        p.nOnBoard[i] = s.nOnBoard[i];
        // Zeroed points for a piece off the board keep the snapshot independent of where that
        // piece lies.
        for (int k = 0; k < 6; k++) p.pt[i][k] = s.nOnBoard[i] ? s.pt[i][k] : POINT{0, 0};
    }
    return p;
}

void PutKeptPieces(const KeptPieces& p) {
    PiecesState s;
    s.nLevel = p.nLevel;
    for (int i = 0; i < 7; i++) {
        s.nOnBoard[i] = p.nOnBoard[i] ? 1 : 0;
        for (int k = 0; k < 6; k++) s.pt[i][k] = p.pt[i][k];
    }
    PutPiecesState(s);
}

void NoteFigureMemory(void) {
    // A piece still being dragged is not noted, so no halfway position is kept.
    if (nPicOnBoard != 1 || nMakeMode != 0 || nDragOn == 1 || nDirFlag == 1) return;
    const uint64_t key = KeyOfPictureInPlay();
    const KeptPieces now = PiecesNow();
    if (bNoted && key == keyNoted && SameKeptPieces(now, piecesNoted)) return;
    // Noted even when nothing gets stored, so an unchanged empty board costs no further store
    // lookup.
    bNoted = true;
    keyNoted = key;
    piecesNoted = now;
    KeptPieces before;
    // Leafing through figures without laying a piece keeps nothing for them, so the
    // figures the player did work on stay among the kept ones.
    if (AnyOnBoard(now) || ProgressPiecesOf(key, &before)) ProgressNotePieces(key, now);
}

bool RecallFigurePieces(const FigureInPlay& left) {
    if (nPicOnBoard != 1 || nMakeMode != 0) return false;
    const uint64_t key = KeyOfPictureInPlay();
    if (left.bPicture && left.key == key) return false;
    KeptPieces p;
    // An arrangement kept with no piece on the board counts as nothing to recall.
    if (!ProgressPiecesOf(key, &p) || !AnyOnBoard(p)) return false;
    PutKeptPieces(p);
    NotePiecesPutBack();
    return true;
}

void SetSkillLevelAtStart(int nLevelAtStart) {
    static const UINT nItems[3] = {IDM_BEGINNER, IDM_NOVICE, IDM_EXPERT};
    if (nLevelAtStart < 1 || nLevelAtStart > 3) return;
    // Item i stands for level i + 1: level 2 checks IDM_NOVICE and unchecks the other two.
    for (int i = 0; i < 3; i++) CheckMenuItem(hMenu, nItems[i], i == nLevelAtStart - 1 ? MF_CHECKED : MF_UNCHECKED);
    nLevel = int16_t(nLevelAtStart);
}

void ResetFigureMemory(void) {
    bNoted = false;
    keyNoted = 0;
    piecesNoted = KeptPieces();
}
