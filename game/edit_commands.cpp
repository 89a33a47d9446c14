// The Edit menu. Undo and Redo put the pieces back to (or forward to) a noted arrangement
// and paint the whole window again from the state, so nothing of the other one stays.
#include "game/edit_commands.h"

#include "game/hint_outline.h"
#include "game/play_commands.h"
#include "game/undo_history.h"

void UpdateEditItems(HMENU hmenu) {
    EnableMenuItem(hmenu, IDM_UNDO, CanUndoPieces() ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(hmenu, IDM_REDO, CanRedoPieces() ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(hmenu, IDM_HINT, (nPicOnBoard == 1 && nMakeMode == 0) ? MF_ENABLED : MF_GRAYED);
}

// A key can arrive while a piece is held: the gesture finishes first.
static bool GestureUnderWay(void) { return nDragOn == 1 || nDirFlag == 1; }

void CommandUndo(HWND hwnd) {
    if (GestureUnderWay() || !UndoPieces()) return;
    RepaintAll(hwnd);
}

void CommandRedo(HWND hwnd) {
    if (GestureUnderWay() || !RedoPieces()) return;
    RepaintAll(hwnd);
}

bool DoEditCommand(HWND hwnd, WPARAM wParam) {
    switch (wParam) {
    case IDM_UNDO: CommandUndo(hwnd); return true;
    case IDM_REDO: CommandRedo(hwnd); return true;
    case IDM_HINT: CommandHint(hwnd); return true;
    default: return false;
    }
}

void BeforeGestureOrCommand(HWND hwnd) { EraseHintOutline(hwnd); }

void AfterGestureOrCommand(HWND hwnd) {
    if (!IsWindow(hwnd)) return;  // Exit
    NotePiecesChange();
    UpdateEditItems(hMenu);
}
