// The About box's dialog procedure.
#include "dialogs/aboutdlg.h"

// Ends the dialog with result 0 on OK and Cancel alike; other commands are reported unhandled.
BOOL ABOUTDLG(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (messg) {
    case WM_INITDIALOG:
        // TRUE leaves setting the initial focus to the system.
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hdlg, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
