// The Open and Save As dialogs that name the current picture file.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "dialogs/file_dialogs.h"

#include "pictures/picture_library.h"
#include "platform/player_folders.h"

namespace {

bool HasPictureFile(const std::filesystem::path& dir) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        for (char& c : ext) c = char(std::toupper((unsigned char)c));
        if (ext == ".QUI") return true;
    }
    return false;
}

// The dialogs open in the current folder. When it holds no picture file, Open opens in the
// folder of the pictures that come with the game, so that a new player finds them at once,
// and Save As in the player's own picture folder, since the bundled one is read-only once
// installed. (An own folder that cannot be made leaves Save As in the current folder.)
std::string StartFolder(bool save) {
    std::error_code ec;
    if (HasPictureFile(std::filesystem::current_path(ec))) return {};
    if (save) return platform::PlayerPicturesFolder();
    std::string bundled = platform::BundledPicturesFolder();
    return !bundled.empty() && HasPictureFile(bundled) ? bundled : std::string();
}

const char szFilter[] = "Picture Files (*.QUI)\0*.QUI\0All Files (*.*)\0*.*\0";

void PathTooLong(HWND hwnd) {
    MessageBox(hwnd,
               "The path of the chosen file is too long.\n"
               "A picture file's path may have at most 119 characters.",
               "!! ERROR !!", MB_OK | MB_ICONSTOP);
}

int ChooseFileName(HWND hwnd, bool save) {
    char szFileName[256];
    char szFileTitle[256];
    OPENFILENAME ofn;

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
    std::string startFolder = StartFolder(save);
    ofn.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    ofn.lpstrTitle = nullptr;
    ofn.lpstrDefExt = nullptr;  // FAITHFUL: no extension is added; a name is used as typed
    ofn.Flags = save ? (OFN_CREATEPROMPT | OFN_SHOWHELP) : (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP);

    BOOL chosen = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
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

int ImageFileName(HWND hwnd, char* szPath, int nMax) {
    static const char szImageFilter[] =
        "Images (*.png;*.jpg;*.jpeg;*.bmp;*.pbm;*.pgm)\0*.png;*.jpg;*.jpeg;*.bmp;*.pbm;*.pgm\0All Files (*.*)\0*.*\0";
    if (szPath == nullptr || nMax <= 0) return 0;
    szPath[0] = '\0';
    OPENFILENAME ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd;
    ofn.lpstrFilter = szImageFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = szPath;
    ofn.nMaxFile = DWORD(nMax);
    ofn.lpstrTitle = "Import Figure";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (GetOpenFileName(&ofn)) return 1;
    if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
        MessageBox(hwnd, "The path of the chosen image is too long.", "!! ERROR !!", MB_OK | MB_ICONSTOP);
    szPath[0] = '\0';
    return 0;
}

int SaveFileName(HWND hwnd) { return ChooseFileName(hwnd, true); }
