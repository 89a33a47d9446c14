// The solved reaction and the attempt it belongs to. An attempt is one picture in play, from
// the moment it is chosen; Show Answer switched on during it makes its build a "seen" one.
#include "game/solved_reaction.h"

#include "game/progress_store.h"

namespace {

int bShown = 0;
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
    bShown = bSolved;
    HDC hdc = GetDC(hwnd);
    DrawSolvedFrame(hdc, bSolved);
    ReleaseDC(hwnd, hdc);
    SetWindowCaption(hwnd);
}

}  // namespace

int SolvedShown(void) { return bShown; }

uint64_t KeyOfPictureInPlay(void) { return ProgressKey(ptSelect); }

void CheckSolvedAfterChange(HWND hwnd) {
    if (nDragOn == 1) {  // a piece is on the move: whatever was solved is not any more
        if (bShown) ShowState(hwnd, 0);
        return;
    }
    FollowAttempt();
    const int bNow = PictureSolved();
    if (bNow && !bShown) {
        ProgressNoteSolve(keyAttempt, bAnswerSeen, nHints);  // written at the idle point, after the frame
        ShowState(hwnd, 1);
        if (nSoundFlag != 0) sndPlaySound("sndsolved.wav", 0);  // after the screen shows it
    } else if (!bNow && bShown) {
        ShowState(hwnd, 0);
    } else if (bNow && bShown) {
        ShowState(hwnd, 1);  // a redrawn silhouette (Show Answer) draws over part of the border
    }
}

void EndSolvedBeforeDragStep(HWND hwnd, WPARAM wParam) {
    if (!bShown || !(wParam & MK_LBUTTON) || nWhich < 0 || nWhich >= NO_PIECE) return;
    ShowState(hwnd, 0);
}

void NoteHintGiven(void) {
    FollowAttempt();
    if (!bAttempt) return;
    nHints++;
    ProgressNoteHint(keyAttempt);
}
