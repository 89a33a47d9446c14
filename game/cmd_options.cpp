// The Options menu and Flip Parallelogram. A toggle learns its previous setting from its
// own check mark.

#include "game/menu_rules.h"
#include "game/piece_actions.h"
#include "game/play_commands.h"
#include "game/sound_cues.h"
#include "pieces/transforms.h"
#include "render/shapes.h"
#include "state/game_state.h"

// Clears the mark and returns whether it was set; the caller then sets it again or not.
static bool WasChecked(UINT id) { return CheckMenuItem(hMenu, id, MF_UNCHECKED) == MF_CHECKED; }

// The toggle pattern: returns the new setting, 1 or 0, with the mark to match.
static int16_t Toggle(UINT id) {
    if (WasChecked(id)) {
        CheckMenuItem(hMenu, id, MF_UNCHECKED);
        return 0;
    }
    CheckMenuItem(hMenu, id, MF_CHECKED);
    return 1;
}

void CommandSnap(HWND hwnd) {
    (void)hwnd;
    nSnap = Toggle(IDM_SNAP);
}

void CommandSound(HWND hwnd) {
    (void)hwnd;
    nSoundFlag = Toggle(IDM_SOUND);
}

void CommandSaveMode(HWND hwnd) {
    if (Toggle(IDM_SAVE_MODE) == 0) {
        nMakeMode = 0;
        ReplaceShapes(hwnd);
        ReplaceSnd();
        nLevel = 3;
        nPicOnBoard = 0;
    } else {
        nMakeMode = 1;
        nLevel = 3;
        nPicOnBoard = 0;
        for (int i = 0; i < 7; i++) {
            if (SHAPE[i].nShapeOnBoard == 1) OutOfBounds(i);  // into the left half
        }
    }
    CheckFlags(hMenu);
    RepaintAll(hwnd);
}

void CommandShowAnswer(HWND hwnd) {
    nSelectColor = Toggle(IDM_SHOW_ANSWER);
    HDC hdc = GetDC(hwnd);
    ShowSelect(hdc);
    if (nLevel != 3) DrawColorShapes(hdc);  // the silhouette shares the board with the pieces
    ReleaseDC(hwnd, hdc);
}

void CommandSkill(HWND hwnd, int id) {
    if (WasChecked(id)) {  // already the level: nothing changes
        CheckMenuItem(hMenu, id, MF_CHECKED);
        return;
    }
    static const UINT nSkillItems[3] = {IDM_BEGINNER, IDM_EXPERT, IDM_NOVICE};
    for (int i = 0; i < 3; i++) {
        CheckMenuItem(hMenu, nSkillItems[i], nSkillItems[i] == id ? MF_CHECKED : MF_UNCHECKED);
    }
    nLevel = (id == IDM_BEGINNER) ? 1 : (id == IDM_NOVICE) ? 2 : 3;
    ReplaceShapes(hwnd);
    ReplaceSnd();
    RepaintAll(hwnd);
}

void CommandFlip(HWND hwnd) {
    if (SHAPE[6].nShapeOnBoard != 1 || nBlackSwitch == 1) return;
    ReleaseClipRgn();
    HDC hdc = GetDC(hwnd);
    nWhich = 6;
    DrawSingleShape(hdc, 6, 0);
    RedrawRgn(hdc);
    if (nMakeMode == 1) {
        DrawSingleShape(hdc, SAVE_COPY(6), 0);
        RedrawMakeRgn(hdc);
    }
    FlipShape();
    DrawSingleShape(hdc, 6, 1);
    if (nMakeMode == 1) DrawSingleShape(hdc, SAVE_COPY(6), 1);
    ReleaseDC(hwnd, hdc);
    nWhich = NO_PIECE;
}
