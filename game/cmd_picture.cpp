// The picture commands: Select..., Open..., Clear Screen, Close and New...

#include "dialogs/file_dialogs.h"
#include "dialogs/selpic.h"
#include "game/cmd_messages.h"
#include "game/figure_memory.h"
#include "game/figure_solutions.h"
#include "game/menu_rules.h"
#include "game/picture_choice.h"
#include "game/piece_actions.h"
#include "game/play_commands.h"
#include "game/sound_cues.h"
#include "game/undo_history.h"
#include "pictures/picture_library.h"
#include "pictures/picture_rewrite.h"
#include "pieces/board_rects.h"
#include "render/board.h"
#include "render/shapes.h"
#include "state/game_state.h"

// Draws the silhouette in play anew, with the pieces that share its area.
void RedrawSilhouette(HWND hwnd) {
    HDC hdc = GetDC(hwnd);
    ShowSelect(hdc);
    if (nLevel != 3) DrawColorShapes(hdc);
    ReleaseDC(hwnd, hdc);
}

bool LoadPicturesToChoose(HWND hwnd, int16_t nShownBefore, bool bOfferOpen) {
    WaitCursor();
    nPicCnt = (int16_t)LoadPics();
    ArrowCursor();
    // A load that found no picture left the table as it was: the silhouette in play
    // (after a deletion) stays the one shown.
    if (nPicCnt <= 0) nSelectIndex = nShownBefore;
    if (nPicCnt == PIC_LOAD_CANNOT_OPEN) {
        MessageBox(hwnd, "No Picture file is open!", "!! ERROR !!", MB_ICONSTOP);
        return false;
    }
    if (nPicCnt == PIC_LOAD_NOT_PICTURE_FILE) {
        MessageBox(hwnd, "Not a valid Picture File!", "!! ERROR !!", MB_ICONSTOP);
        if (bOfferOpen) SendMessage(hwnd, WM_COMMAND, IDM_OPEN, 0);  // let the player choose another file
        return false;
    }
    if (nPicCnt <= 0) {  // an empty file, or one with the header alone
        FileMessage(hwnd, "There are no Pictures in ", "", "QUILTORAs", MB_OK);
        nPicCnt = 0;
        return false;
    }
    return true;
}

void PlayChosenPicture(HWND hwnd, const FigureInPlay& figureLeft) {
    // A new picture: the pieces go back to the bar and its silhouette is drawn; the pieces
    // the player left on it before come back.
    CheckMenuItem(hMenu, IDM_SHOW_ANSWER, MF_UNCHECKED);
    nSelectColor = 0;
    ReplaceShapes(hwnd);
    ReplaceSnd();
    const bool bPiecesBack = RecallFigurePieces(figureLeft);
    NoteFigureChange(figureLeft);  // Undo goes back to the figure that was left, with its pieces
    if (bPiecesBack) {
        RepaintAll(hwnd);
    } else {
        HDC hdc = GetDC(hwnd);
        ShowSelect(hdc);
        ReleaseDC(hwnd, hdc);
    }
    CheckFlags(hMenu);
}

void CommandSelect(HWND hwnd) {
    int bSelectAns;
    // The silhouette in play is picture nSelectIndex of the table: a reload or leafing in
    // the dialog can change it even when no new picture is chosen.
    const int16_t nShownBefore = nSelectIndex;
    const FigureInPlay figureLeft = CurrentFigure();
    bool bLoaded = false;
    if (nMakeMode == 1) {
        MessageBox(hwnd, "Cannot select a picture in Save Mode", "!! ERROR !!", MB_ICONSTOP);
        return;
    }
    if (nPicCnt <= 0) {
        bLoaded = true;
        if (!LoadPicturesToChoose(hwnd, nShownBefore, true)) return;
    }

    SetSolutionCountSource([](const POINT pts[7][6], bool* bCounting) {
        RequestFigureSolutions(pts);
        *bCounting = FigureSolutionsState(pts) == SolutionsState::Counting;
        return SolutionCountText(pts);
    });
    FARPROC lpfnSELPIC = MakeProcInstance(reinterpret_cast<FARPROC>(SELPIC), hInstance);
    bSelectAns = DialogBox(hInstance, "SELPIC", hwnd, reinterpret_cast<DLGPROC>(lpfnSELPIC));
    FreeProcInstance(lpfnSELPIC);

    const bool bSilhouetteChanged = nPicOnBoard == 1 && (bLoaded || nSelectIndex != nShownBefore);
    if (nDelFlag == 1) {
        int nAnswer = FileMessage(hwnd, "Selected pictures in ", "\nwill be deleted!", "!!!!!",
                                  MB_YESNO | MB_ICONEXCLAMATION);
        if (nAnswer == IDYES) {
            WaitCursor();
            int nResult = DeletePics();
            ArrowCursor();
            nDelFlag = 0;
            if (nResult == PIC_DELETE_NOT_ALL_FOUND) {
                // Another program changed the file since it was loaded.
                FileMessage(hwnd, "Some of the selected pictures were no longer in ", ".\nThe others were deleted.",
                            "QUILTORAs", MB_ICONEXCLAMATION);
            } else if (nResult == PIC_DELETE_NOT_RESTORED) {
                FileMessage(hwnd, "The pictures could not be deleted from ",
                            ".\nThe pictures to keep are held in the game's state folder;\nthe next save or "
                            "deletion in it completes the change.",
                            "!! ERROR !!", MB_ICONSTOP);
            } else if (nResult == PIC_DELETE_FILE_GONE) {
                // Removed or renamed by another program while the dialog was open.
                FileMessage(hwnd, "The pictures could not be deleted from ",
                            ".\nThe file no longer exists; nothing was deleted.", "!! ERROR !!", MB_ICONSTOP);
            } else if (nResult != PIC_DELETE_OK) {
                FileMessage(hwnd, "The pictures could not be deleted from ", ".\nThe file was left as it was.",
                            "!! ERROR !!", MB_ICONSTOP);
            }
        } else {
            nDelFlag = 0;
            for (int i = 0; i < MAXPICS; i++) nDeleteFlag[i] = 0;
        }
        if (bSilhouetteChanged) RedrawSilhouette(hwnd);
        return;
    }
    if (bSelectAns == 0) {
        if (bSilhouetteChanged) RedrawSilhouette(hwnd);
        return;
    }

    PlayChosenPicture(hwnd, figureLeft);
}

void CommandOpen(HWND hwnd) {
    int bSelectAns = OpenFileName(hwnd);
    if (bSelectAns == 0) return;
    nPicOnBoard = 0;
    nMakeMode = 0;
    nPicCnt = 0;
    StartFreshHistory();  // another file: the pieces stay, their history does not
    EnableMenuItem(hMenu, IDM_NEW, MF_ENABLED);
    EnableMenuItem(hMenu, IDM_CLOSE, MF_ENABLED);
    PostMessage(hwnd, WM_COMMAND, IDM_SELECT, 0);  // loads the file and opens Select Picture
    RepaintAll(hwnd);
}

void CommandClearScreen(HWND hwnd) {
    ReplaceShapes(hwnd);
    ReplaceSnd();
    nPicOnBoard = 0;
    // At Expert the left half is clear already: the pieces went back to the bar.
    InvalidateRect(hwnd, (nLevel == 3) ? &rectRight : &rectLarge, FALSE);
}

void CommandClose(HWND hwnd) {
    lClearString(szFile);
    ReplaceShapes(hwnd);
    ReplaceSnd();
    nPicOnBoard = 0;
    nMakeMode = 0;
    nPicCnt = 0;
    EnableMenuItem(hMenu, IDM_NEW, MF_ENABLED);
    EnableMenuItem(hMenu, IDM_CLOSE, MF_GRAYED);
    RepaintAll(hwnd);
}

void CommandNew(HWND hwnd) {
    // A new picture starts the history again; the return of the pieces below is its
    // one step, so the player can take the old arrangement into the new picture.
    ForgetEarlierHistory();
    CheckMenuItem(hMenu, IDM_EXPERT, MF_CHECKED);
    CheckMenuItem(hMenu, IDM_BEGINNER, MF_UNCHECKED);
    CheckMenuItem(hMenu, IDM_NOVICE, MF_UNCHECKED);
    EnableMenuItem(hMenu, IDM_NEW, MF_GRAYED);
    EnableMenuItem(hMenu, IDM_CLOSE, MF_ENABLED);
    if (nPicOnBoard == 1 || nLevel != 3) {
        ReplaceShapes(hwnd);
        ReplaceSnd();
        nLevel = 3;
        nPicOnBoard = 0;
        nMakeMode = 1;
        lClearString(szFile);
        nPicCnt = 0;
        InvalidateRect(hwnd, &rectbm1, FALSE);
        InvalidateRect(hwnd, &rectbm2, FALSE);
        InvalidateRect(hwnd, &rectLarge, TRUE);
        UpdateWindow(hwnd);
        return;
    }
    // No picture and already Expert: the pieces on the board start the new picture.
    nMakeMode = 1;
    ReplaceSnd();
    nPicCnt = 0;
    CheckFlags(hMenu);
    lClearString(szFile);
    RepaintAll(hwnd);
}
