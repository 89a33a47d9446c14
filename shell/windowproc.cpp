// The main window procedure: creation, painting and destruction here; commands, the mouse
// and keys go to the game, each through the one input path (InputMessage).
#include "QUILTORA.h"
#include "game/after_input.h"
#include "game/accuracy.h"
#include "game/edit_commands.h"
#include "game/finish_offer.h"
#include "game/hint_outline.h"
#include "game/keyboard_play.h"
#include "game/nearest_solution.h"
#include "game/wheel_turn.h"
#include "shell/board_bitmaps.h"

namespace {

const char szShapePallet[] = "HORZPALLET";
const char szBitmapSave[] = "SAVEMODE";
const char szBitmapSkill[] = "SKILLLEVEL";

// The casts keep the sign: a coordinate word of 0xFFFF becomes -1, not 65535, as happens when the
// mouse is left of or above the client area.
POINT PointOf(LPARAM lParam) {
    POINT pt;
    pt.x = int16_t(LOWORD(lParam));
    pt.y = int16_t(HIWORD(lParam));
    return pt;
}

// Every input message: the steps before, the input's own work, the steps after. A command
// that waits for the gesture under way (a key while a piece is held) is dropped whole, as
// a greyed item is.
LRESULT InputMessage(HWND hwnd, InputKind kind, UINT messg, WPARAM wParam, LPARAM lParam) {
    if (kind == InputKind::Command && CommandWaitsForGesture(wParam)) return 0;
    LRESULT lResult = 0;
    // The keyboard's mark comes off before any other press or command: a press reads the
    // piece's colour from the screen, and what the others draw must not lie under it.
    if (kind == InputKind::Press || kind == InputKind::RightPress || kind == InputKind::Wheel ||
        (kind == InputKind::Command && !IsKeyboardCommand(wParam)))
        HideKeyboardMark(hwnd);
    BeforeInput(hwnd, kind, wParam);
    switch (kind) {
        case InputKind::Command: lResult = DoCommand(hwnd, messg, wParam, lParam); break;
        case InputKind::Press: MouseLButtonDown(hwnd, wParam, PointOf(lParam)); break;
        case InputKind::Release: MouseLButtonUp(hwnd, wParam, PointOf(lParam)); break;
        case InputKind::Move: MouseMove(hwnd, wParam, PointOf(lParam)); break;
        case InputKind::RightPress: MouseRButtonDown(hwnd, wParam, PointOf(lParam)); break;
        case InputKind::Wheel: MouseWheelTurn(hwnd, wParam, PointOf(lParam)); break;
        case InputKind::RightRelease:
        case InputKind::Key: lResult = DefWindowProc(hwnd, messg, wParam, lParam); break;
    }
    AfterInput(hwnd, kind);
    return lResult;
}

}  // namespace

LRESULT WINDOWPROC(HWND hwnd, UINT messg, WPARAM wParam, LPARAM lParam) {
    PAINTSTRUCT ps;
    HDC hdc;

    switch (messg) {
    case WM_CREATE:
        hInstance = reinterpret_cast<const CREATESTRUCT*>(lParam)->hInstance;
        hMenu = GetMenu(hwnd);

        hBitmap = LoadBoardBitmap(hInst1, szShapePallet, 512, 73);
        hBitmapSave = LoadBoardBitmap(hInst1, szBitmapSave, 117, 20);
        hBitmapSkill = LoadBoardBitmap(hInst1, szBitmapSkill, 170, 20);
        if (!hBitmap || !hBitmapSave || !hBitmapSkill) {
            // Without the shape bar nothing can be played: say so and end cleanly (the
            // destruction releases what was made).
            MessageBox(hwnd, "The board's bitmaps could neither be loaded nor drawn.\nQUILTORAs cannot start.",
                       "!! ERROR !!", MB_ICONSTOP);
            return -1;
        }

        TakeStockPensAndBrushes();

        ShapeBrushPen();

        EnableMenuItem(hMenu, IDM_SHOW_ANSWER, MF_BYCOMMAND | MF_GRAYED);
        CheckFlags(hMenu);
        LoadAccuracySetting(hMenu);
        StartIdleWrites();

        // The About box, then the colour calibration: both after the first paint.
        // FAITHFUL: 86 is posted behind 25, so the About box's own loop dispatches it.
        PostMessage(hwnd, WM_COMMAND, IDM_ABOUT, 0);
        PostMessage(hwnd, WM_COMMAND, IDM_CALIBRATE, 0);
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hwnd, &ps);
        PaintBoard(hdc);
        if (SolvedShown()) DrawSolvedFill(hdc, 1);
        SetWindowCaption(hwnd);
        CheckFlags(hMenu);
        if (nPicOnBoard == 1) ShowSelect(hdc);
        if (nMakeMode == 1) DrawMakePic(hdc);
        DrawColorShapes(hdc);
        if (SolvedShown()) DrawSolvedFrame(hdc, 1);  // last: the silhouette's clearing draws the border
        DrawFinishOffer(hdc);
        PaintKeyboardMark(hdc);
        RedrawHintOutline(hdc);
        EndPaint(hwnd, &ps);
        nDidPaint = 1;
        return 0;

    case WM_TIMER:
        if (SettleTimer(hwnd, wParam)) return 0;
        return DefWindowProc(hwnd, messg, wParam, lParam);

    case WM_DESTROY:
        DeleteObject(GetClassWord(hwnd, GCW_HBRBACKGROUND));
        if (hBitmap) DeleteObject(hBitmap);
        if (hBitmapSave) DeleteObject(hBitmapSave);
        if (hBitmapSkill) DeleteObject(hBitmapSkill);
        hBitmap = hBitmapSave = hBitmapSkill = 0;
        for (int i = 0; i < 7; i++) {
            if (SHAPE[i].hBrush) DeleteObject(SHAPE[i].hBrush);
            if (SHAPE[i].hPen) DeleteObject(SHAPE[i].hPen);
            SHAPE[i].hBrush = 0;
            SHAPE[i].hPen = 0;
        }
        if (hClipRgn) DeleteObject(hClipRgn);
        hClipRgn = 0;
        if (hEntireRgn) DeleteObject(hEntireRgn);
        hEntireRgn = 0;
        WinHelp(hwnd, "quiltora.hlp", HELP_QUIT, 0);
        CloseWrites();  // nothing noted is lost at the close
        PostQuitMessage(0);
        return 0;

    default: {
        InputKind kind;
        if (InputKindOf(messg, &kind)) return InputMessage(hwnd, kind, messg, wParam, lParam);
        return DefWindowProc(hwnd, messg, wParam, lParam);
    }
    }
}
