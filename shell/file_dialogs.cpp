// The Open and Save As dialogs that name the current picture file.
#include <cstring>

#include "QUILTORA.h"

namespace {

// Each label and its pattern end in a null, and the literal's own terminator after the last one
// makes the double null that closes the list.
const char szFilter[] = "Picture Files (*.QUI)\0*.QUI\0All Files (*.*)\0*.*\0";

void PathTooLong(HWND hwnd) {
    MessageBox(hwnd,
               "The path of the chosen file is too long.\n"
               "A picture file's path may have at most 119 characters.",
               "!! ERROR !!", MB_OK | MB_ICONSTOP);
}

// Returns 1 only once SetPictureFileName has taken the path; a cancelled dialog and a path too
// long both give 0.
int ChooseFileName(HWND hwnd, bool save) {
    char szFileName[256];
    char szFileTitle[256];
    OPENFILENAME ofn;

    // The dialog reads this buffer as its proposed name, so it must start as an empty string.
    szFileName[0] = '\0';
    szFileTitle[0] = '\0';
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd;
    ofn.lpstrFilter = szFilter;
    ofn.lpstrCustomFilter = nullptr;
    ofn.nMaxCustFilter = 0;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = szFileName;
    ofn.nMaxFile = sizeof szFileName;
    ofn.lpstrFileTitle = szFileTitle;
    ofn.nMaxFileTitle = sizeof szFileTitle;
    ofn.lpstrInitialDir = nullptr;
    ofn.lpstrTitle = nullptr;
    ofn.lpstrDefExt = nullptr;
    ofn.Flags = save ? (OFN_CREATEPROMPT | OFN_SHOWHELP) : (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP);

    BOOL chosen = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    // Zero means a cancel or an error alike, and only the extended error tells them apart. A path
    // that overflows the 256 bytes gets the same message as one over the limit; a cancel stays
    // silent.
    if (!chosen) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) PathTooLong(hwnd);
        return 0;
    }
    // szFile holds 119 characters: a longer path is refused, and szFile stays as it was.
    if (!SetPictureFileName(szFileName)) {
        PathTooLong(hwnd);
        return 0;
    }
    return 1;
}

}  // namespace

int OpenFileName(HWND hwnd) { return ChooseFileName(hwnd, false); }

int SaveFileName(HWND hwnd) { return ChooseFileName(hwnd, true); }
