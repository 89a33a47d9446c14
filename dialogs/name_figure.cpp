// The Name Figure dialog: the name of the figure in play, in one line to edit.
#include "dialogs/name_figure.h"

namespace {

std::string& Text() {
    static std::string text;
    return text;
}

}  // namespace

void SetNameFigureStart(const std::string& name) { Text() = name; }

const std::string& NamedFigureText(void) { return Text(); }

BOOL NAMEFIG(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (messg) {
    case WM_INITDIALOG:
        SetDlgItemText(hdlg, 103, Text().c_str());
        SetFocus(GetDlgItem(hdlg, 103));
        return FALSE;  // the focus is set
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: {
            // Room for a name far past the kept length, in characters of up to four bytes.
            char szName[512] = {};
            GetDlgItemText(hdlg, 103, szName, sizeof szName);
            Text() = szName;
            EndDialog(hdlg, 1);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(hdlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
