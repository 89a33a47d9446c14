// The solved reaction and the attempt it belongs to. An attempt is one picture in play, from
// the moment it is chosen; Show Answer switched on during it makes its build a "seen" one.
#include "game/solved_reaction.h"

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

void ShowState(HWND hwnd, int bSolved) {
    nSolvedShown = (int16_t)bSolved;
    HDC hdc = GetDC(hwnd);
    DrawSolvedFrame(hdc, bSolved);
    ReleaseDC(hwnd, hdc);
    SetWindowCaption(hwnd);
}

}  // namespace

uint64_t KeyOfPictureInPlay(void) { return ProgressKey(ptSelect); }

void CheckSolvedAfterChange(HWND hwnd) {
    if (nDragOn == 1) {  // a piece is on the move: whatever was solved is not any more
        if (nSolvedShown) ShowState(hwnd, 0);
        return;
    }
    FollowAttempt();
    const int bNow = PictureSolved();
    if (bNow && !nSolvedShown) {
        ProgressNoteSolve(keyAttempt, bAnswerSeen, nHints);  // written at the idle point, after the frame
        ShowState(hwnd, 1);
        if (nSoundFlag != 0) sndPlaySound("sndsolved.wav", 0);  // after the screen shows it
    } else if (!bNow && nSolvedShown) {
        ShowState(hwnd, 0);
    } else if (bNow && nSolvedShown) {
        ShowState(hwnd, 1);  // a redrawn silhouette (Show Answer) draws over part of the border
    }
}

void EndSolvedBeforeDragStep(HWND hwnd, WPARAM wParam) {
    if (!nSolvedShown || !(wParam & MK_LBUTTON) || nWhich < 0 || nWhich >= NO_PIECE) return;
    ShowState(hwnd, 0);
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
}
