// The WM_COMMAND branch of the main window: the commands by number. Exit, help, About and
// the colour calibration are here; the game's own commands are in the play_commands files.
#include "game/commands.h"

#include "dialogs/aboutdlg.h"
#include "game/accuracy.h"
#include "game/browse_figures.h"
#include "game/edit_commands.h"
#include "game/finish_offer.h"
#include "game/keyboard_play.h"
#include "game/import_figure.h"
#include "game/name_figure.h"
#include "game/picture_nav.h"
#include "game/play_commands.h"
#include "render/calibrate.h"
#include "render/shapes.h"
#include "state/game_state.h"

LRESULT DoCommand(HWND hwnd, UINT messg, WPARAM wParam, LPARAM lParam) {
    static FARPROC lpfnABOUTDLG;

    switch (wParam) {
    case IDM_EXIT:  // File, Exit
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;

    case IDM_HELP_INDEX:  // Help, Index; also F1
        WinHelp(hwnd, "quiltora.hlp", HELP_INDEX, 0);
        return 0;

    case IDM_ABOUT:  // Help, About; also posted at creation
        lpfnABOUTDLG = MakeProcInstance(reinterpret_cast<FARPROC>(ABOUTDLG), hInstance);
        DialogBox(hInstance, "ABOUTDLG", hwnd, reinterpret_cast<DLGPROC>(lpfnABOUTDLG));
        FreeProcInstance(lpfnABOUTDLG);
        ResumeAtStartUp(hwnd);  // the first time only: the figure in play at the last close
        return 0;

    case IDM_QUICK_REFERENCE:  // Help, Quick Reference
        WinHelp(hwnd, "quiltora.hlp", HELP_KEY, reinterpret_cast<ULONG_PTR>("quickref"));
        return 0;

    case IDM_CALIBRATE:  // posted at creation after 25: read the piece colours back from the screen
        SetShapeColor(hwnd);
        ShapeBrushPen();
        return 0;

    case IDM_NEXTPICTURE:  // Picture, Next Picture; also Page Down
        CommandNextPicture(hwnd, 1);
        return 0;
    case IDM_PREVPICTURE:  // Picture, Previous Picture; also Page Up
        CommandNextPicture(hwnd, -1);
        return 0;
    case IDM_NEXTUNSOLVED:  // Picture, Next Unsolved
        CommandNextUnsolved(hwnd);
        return 0;
    case IDM_TAKE_OFFER:  // N, while a solve offers the next unsolved figure
        CommandTakeFinishOffer(hwnd);
        return 0;
    case IDM_IMPORT_FIGURE:  // File, Import Figure...; also Ctrl+I
        CommandImportFigure(hwnd);
        return 0;
    case IDM_BROWSE_FIGURES:  // Picture, Browse Figures...; also Ctrl+B
        CommandBrowseFigures(hwnd);
        return 0;
    case IDM_NAME_FIGURE:  // Picture, Name Figure...
        CommandNameFigure(hwnd);
        return 0;

    default:
        if (DoPlayCommand(hwnd, wParam)) return 0;
        if (DoEditCommand(hwnd, wParam)) return 0;
        if (DoKeyboardCommand(hwnd, wParam)) return 0;
        if (DoAccuracyCommand(hMenu, wParam)) return 0;
        return DefWindowProc(hwnd, messg, wParam, lParam);
    }
}
