// What the menu commands share: the full repaint, the cursors around file work, and the
// dispatch by command number.
#include "game/play_commands.h"

void RepaintAll(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

void WaitCursor(void) { SetCursor(LoadCursor(0, IDC_WAIT)); }

void ArrowCursor(void) { SetCursor(LoadCursor(0, IDC_ARROW)); }

bool DoPlayCommand(HWND hwnd, WPARAM wParam) {
    switch (wParam) {
    case 40: CommandSelect(hwnd); return true;
    case 50: CommandSave(hwnd); return true;
    case 60: CommandSnap(hwnd); return true;
    case 70: CommandFlip(hwnd); return true;
    case 75: CommandSound(hwnd); return true;
    case 76: CommandSaveMode(hwnd); return true;
    case 80: CommandShowAnswer(hwnd); return true;
    case 85: CommandOpen(hwnd); return true;
    case 90: CommandClearScreen(hwnd); return true;
    case 91:
    case 92:
    case 93: CommandSkill(hwnd, wParam); return true;
    case 94: CommandClose(hwnd); return true;
    case 95: CommandNew(hwnd); return true;
    default: return false;
    }
}
