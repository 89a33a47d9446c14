// The Edit menu. Undo and Redo put the pieces back to (or forward to) a noted arrangement
// and paint the whole window again from the state, so nothing of the other one stays.
#include "game/edit_commands.h"

#include "game/hint_outline.h"
#include "game/play_commands.h"
#include "game/undo_history.h"
#include "state/game_state.h"

void UpdateEditItems(HMENU hmenu) {
    EnableMenuItem(hmenu, IDM_UNDO, CanUndoPieces() ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(hmenu, IDM_REDO, CanRedoPieces() ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(hmenu, IDM_HINT, (nPicOnBoard == 1 && nMakeMode == 0) ? MF_ENABLED : MF_GRAYED);
}

// A key can arrive while a piece is held: the gesture finishes first.
static bool GestureUnderWay(void) { return nDragOn == 1 || nDirFlag == 1; }

bool CommandWaitsForGesture(WPARAM id) {
    if (!GestureUnderWay()) return false;
    switch (id) {
    case IDM_NEXTPICTURE:
    case IDM_PREVPICTURE:
    case IDM_NEXTUNSOLVED:
    case IDM_TAKE_OFFER:
    case IDM_SELECT:
    case IDM_BROWSE_FIGURES:
    case IDM_SAVE:
    case IDM_FLIP:
    case IDM_SAVE_MODE:
    case IDM_SHOW_ANSWER:
    case IDM_OPEN:
    case IDM_CLEAR_SCREEN:
    case IDM_BEGINNER:
    case IDM_EXPERT:
    case IDM_NOVICE:
    case IDM_CLOSE:
    case IDM_NEW:
    case IDM_UNDO:
    case IDM_REDO:
    case IDM_HINT: return true;
    default: return false;  // Exit, Help, About, Sound, Snap: nothing under the outline changes
    }
}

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
