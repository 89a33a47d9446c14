// File, Save: appends the figure built in Save Mode to the picture file, asking for a
// file name first when none is set; and the messages of a save that failed, which Import
// Figure... shares.
#include <cstring>

#include "dialogs/file_dialogs.h"
#include "game/cmd_messages.h"
#include "game/menu_rules.h"
#include "game/play_commands.h"
#include "pictures/picture_library.h"
#include "render/caption.h"
#include "state/game_state.h"

void SaveFailedMessage(HWND hwnd, int nResult) {
    switch (nResult) {
    case PIC_SAVE_NO_FILE:
        MessageBox(hwnd, "No Picture file is open!", "!! ERROR !!", MB_ICONSTOP);
        break;
    case PIC_SAVE_FULL:
        MessageBox(hwnd, "Cannot save picture. File full!", "QUILTORAs", MB_ICONSTOP);
        break;
    case PIC_SAVE_NOT_PICTURE_FILE:
        MessageBox(hwnd, "Not a valid Picture File!", "!! ERROR !!", MB_ICONSTOP);
        break;
    case PIC_SAVE_NOT_REGULAR_FILE:
        FileMessage(hwnd, "", " is not a regular file.\nThe picture was not saved.", "!! ERROR !!", MB_ICONSTOP);
        break;
    case PIC_SAVE_READ_ONLY:
        FileMessage(hwnd, "", " is read-only.\nThe picture was not saved.", "!! ERROR !!", MB_ICONSTOP);
        break;
    case PIC_SAVE_LOCKED:
        FileMessage(hwnd, "", " is in use by another program.\nThe picture was not saved; try again later.",
                    "!! ERROR !!", MB_ICONSTOP);
        break;
    case PIC_SAVE_NOT_RESTORED:
        FileMessage(hwnd, "The picture could not be written to ",
                    ".\nThe file could not be put back exactly as it was;\nevery picture it held is still in it.",
                    "!! ERROR !!", MB_ICONSTOP);
        break;
    default:  // PIC_SAVE_WRITE_FAILED
        FileMessage(hwnd, "The picture could not be written to ", ".\nThe file was left as it was.",
                    "!! ERROR !!", MB_ICONSTOP);
        break;
    }
}

void CommandSave(HWND hwnd) {
    bool bAskedName = false;
    if (szFile[0] == '\0') {
        if (SaveFileName(hwnd) == 0) return;
        bAskedName = true;
    }
    WaitCursor();
    nSaveFlag = (int16_t)SavePic();
    ArrowCursor();

    switch (nSaveFlag) {
    case PIC_SAVE_OK:
        WaitCursor();
        nPicCnt = (int16_t)LoadPics();
        ArrowCursor();
        if (nPicCnt < 0) nPicCnt = 0;
        CheckFlags(hMenu);
        SetWindowCaption(hwnd);
        EnableMenuItem(hMenu, IDM_CLOSE, MF_ENABLED);
        return;
    default:
        SaveFailedMessage(hwnd, nSaveFlag);
        break;
    }
    // Nothing was saved: a name chosen just now for this save is not kept, so the next
    // Save asks again instead of failing on the same file.
    if (bAskedName) lClearString(szFile);
}
