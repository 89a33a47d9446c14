// The menu rules: bring the enabled and checked states of the menu in line with the game.
#include "game/menu_rules.h"

#include "state/game_state.h"

void CheckFlags(HMENU hmenu) {
    if (nMakeMode == 1) {
        // Save Mode plays at Expert only.
        EnableMenuItem(hmenu, IDM_BEGINNER, MF_GRAYED);
        EnableMenuItem(hmenu, IDM_NOVICE, MF_GRAYED);
        EnableMenuItem(hmenu, IDM_EXPERT, MF_GRAYED);
        CheckMenuItem(hmenu, IDM_BEGINNER, MF_UNCHECKED);
        CheckMenuItem(hmenu, IDM_NOVICE, MF_UNCHECKED);
        CheckMenuItem(hmenu, IDM_EXPERT, MF_CHECKED);
    }

    int nCount = 0;
    for (int i = 0; i < 7; i++) nCount += SHAPE[i].nShapeOnBoard;

    // 48, not 49: the saved picture is counted only after the reload that follows it.
    if (nCount == 7 && nMakeMode == 1 && nPicCnt <= 48)
        EnableMenuItem(hmenu, IDM_SAVE, MF_ENABLED);
    else
        EnableMenuItem(hmenu, IDM_SAVE, MF_GRAYED);

    if (nCount == 0 && nPicOnBoard == 0 && nMakeMode == 0) {
        EnableMenuItem(hmenu, IDM_NOVICE, MF_ENABLED);
        EnableMenuItem(hmenu, IDM_EXPERT, MF_ENABLED);
        EnableMenuItem(hmenu, IDM_BEGINNER, MF_ENABLED);
    }

    if (nCount == 0) nAnyShapeOnBoard = 0;

    CheckMenuItem(hmenu, IDM_SAVE_MODE, nMakeMode != 0 ? MF_CHECKED : MF_UNCHECKED);

    if (nPicOnBoard != 0 && nLevel != 1) {
        EnableMenuItem(hmenu, IDM_SHOW_ANSWER, MF_ENABLED);
    } else {
        EnableMenuItem(hmenu, IDM_SHOW_ANSWER, MF_GRAYED);
        CheckMenuItem(hmenu, IDM_SHOW_ANSWER, MF_UNCHECKED);
        nSelectColor = 0;
    }
}
