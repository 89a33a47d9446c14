// The solved reaction and the attempt it belongs to. An attempt is one picture in play, from
// the moment it is chosen; Show Answer switched on during it makes its build a "seen" one.
#include "game/solved_reaction.h"

#include "game/finish_offer.h"
#include "game/solved_check.h"
#include "pictures/progress_store.h"
#include "render/caption.h"
#include "render/solved_mark.h"
#include "state/game_state.h"

namespace {

bool bAttempt = false;
uint64_t keyAttempt = 0;
bool bAnswerSeen = false;
int nHints = 0;
bool bRestored = false;  // the pieces on the board were put back, not laid by the player

// Follows the picture in play: a new one starts a new attempt.
void FollowAttempt(void) {
    if (nPicOnBoard != 1 || nMakeMode == 1) {
        bAttempt = false;
        return;
    }
    const uint64_t key = KeyOfPictureInPlay();
    if (!bAttempt || key != keyAttempt) {
        bAttempt = true;
        keyAttempt = key;
        bAnswerSeen = false;
        nHints = 0;
    }
    if (nSelectColor == 1) bAnswerSeen = true;
}

// bWhole: the board is drawn again on the ground of the state (a change of it, or a
// redraw while no gesture is under way); else only the frame.
void ShowState(HWND hwnd, int bSolved, bool bWhole) {
    nSolvedShown = (int16_t)bSolved;
    HDC hdc = GetDC(hwnd);
    if (bWhole)
        DrawSolvedBoard(hdc, bSolved);
    else
        DrawSolvedFrame(hdc, bSolved);
    ReleaseDC(hwnd, hdc);
    ShowFinishOffer(hwnd, bSolved);
    SetWindowCaption(hwnd);
}

}  // namespace

uint64_t KeyOfPictureInPlay(void) { return ProgressKey(ptSelect); }

void CheckSolvedAfterChange(HWND hwnd) {
    if (nDragOn == 1) {  // a piece is on the move: whatever was solved is not any more
        if (nSolvedShown) ShowState(hwnd, 0, true);
        return;
    }
    FollowAttempt();
    const bool bPutBack = bRestored;
    bRestored = false;
    const int bNow = PictureSolved();
    if (bNow && !nSolvedShown) {
        // Pieces put back on a figure (coming back to it, Undo) show it solved, but the
        // player did not solve it again.
        if (!bPutBack) ProgressNoteSolve(keyAttempt, bAnswerSeen, nHints);  // written at the idle point
        ShowState(hwnd, 1, true);
        if (nSoundFlag != 0 && !bPutBack) sndPlaySound("sndsolved.wav", 0);  // after the screen shows it
    } else if (!bNow && nSolvedShown) {
        ShowState(hwnd, 0, true);
    } else if (bNow && nSolvedShown) {
        // A redrawn silhouette (Show Answer) draws over part of the border; a piece taken
        // up (a press) stays as it is drawn until the gesture shows what it is.
        ShowState(hwnd, 1, nWhich < 0 || nWhich >= NO_PIECE);
    }
}

void NotePiecesPutBack(void) { bRestored = true; }

void EndSolvedBeforeDragStep(HWND hwnd, WPARAM wParam) {
    if (!nSolvedShown || !(wParam & MK_LBUTTON) || nWhich < 0 || nWhich >= NO_PIECE) return;
    ShowState(hwnd, 0, true);
}

void NoteHintGiven(void) {
    FollowAttempt();
    if (!bAttempt) return;
    nHints++;
    ProgressNoteHint(keyAttempt);
}

void ResetSolvedReaction(void) {
    bAttempt = false;
    keyAttempt = 0;
    bAnswerSeen = false;
    nHints = 0;
    bRestored = false;
    ResetFinishOffer();
}
