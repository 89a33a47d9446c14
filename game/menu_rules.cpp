// The menu rules: bring the enabled and checked states of the menu in line with the game.
#include "QUILTORA.h"

void CheckFlags(HMENU hmenu) {
    if (nMakeMode == 1) {
        // Save Mode plays at Expert only.
        EnableMenuItem(hmenu, 91, MF_GRAYED);
        EnableMenuItem(hmenu, 93, MF_GRAYED);
        EnableMenuItem(hmenu, 92, MF_GRAYED);
        CheckMenuItem(hmenu, 91, MF_UNCHECKED);
        CheckMenuItem(hmenu, 93, MF_UNCHECKED);
        CheckMenuItem(hmenu, 92, MF_CHECKED);
    }

    int nCount = 0;
    for (int i = 0; i < 7; i++) nCount += SHAPE[i].nShapeOnBoard;

    // 48, not 49: the saved picture is counted only after the reload that follows it.
    if (nCount == 7 && nMakeMode == 1 && nPicCnt <= 48)
        EnableMenuItem(hmenu, 50, MF_ENABLED);
    else
        EnableMenuItem(hmenu, 50, MF_GRAYED);

    if (nCount == 0 && nPicOnBoard == 0 && nMakeMode == 0) {
        EnableMenuItem(hmenu, 93, MF_ENABLED);
        EnableMenuItem(hmenu, 92, MF_ENABLED);
        EnableMenuItem(hmenu, 91, MF_ENABLED);
    }

    if (nCount == 0) nAnyShapeOnBoard = 0;

    CheckMenuItem(hmenu, 76, nMakeMode != 0 ? MF_CHECKED : MF_UNCHECKED);

    if (nPicOnBoard != 0 && nLevel != 1) {
        EnableMenuItem(hmenu, 80, MF_ENABLED);
    } else {
        EnableMenuItem(hmenu, 80, MF_GRAYED);
        CheckMenuItem(hmenu, 80, MF_UNCHECKED);
        nSelectColor = 0;
    }
}
