// What the menu commands share: the full repaint, the cursors around file work, and the
// dispatch by command number.

#include "game/play_commands.h"

// Repaints go through the window's own paint handling, sent at once by UpdateWindow, while command
// numbers fan out to one handler each.
void RepaintAll(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

// Callers switch back with ArrowCursor as soon as the file work returns, before any message box.
void WaitCursor(void) { SetCursor(LoadCursor(0, IDC_WAIT)); }

void ArrowCursor(void) { SetCursor(LoadCursor(0, IDC_ARROW)); }

// True means the number was known, even if its handler refused or the player cancelled.
bool DoPlayCommand(HWND hwnd, WPARAM wParam) {
    switch (wParam) {
    case IDM_SELECT: CommandSelect(hwnd); return true;
    case IDM_SAVE: CommandSave(hwnd); return true;
    case IDM_SNAP: CommandSnap(hwnd); return true;
    case IDM_FLIP: CommandFlip(hwnd); return true;
    case IDM_SOUND: CommandSound(hwnd); return true;
    case IDM_SAVE_MODE: CommandSaveMode(hwnd); return true;
    case IDM_SHOW_ANSWER: CommandShowAnswer(hwnd); return true;
    case IDM_OPEN: CommandOpen(hwnd); return true;
    case IDM_CLEAR_SCREEN: CommandClearScreen(hwnd); return true;
    // CommandSkill needs the number to tell the three levels apart.
    case IDM_BEGINNER:
    case IDM_EXPERT:
    case IDM_NOVICE: CommandSkill(hwnd, wParam); return true;
    case IDM_CLOSE: CommandClose(hwnd); return true;
    case IDM_NEW: CommandNew(hwnd); return true;
    // DoCommand then tries the edit, keyboard and accuracy commands.
    default: return false;
    }
}
