// COMMDLG: the Open and Save As dialogs, shown by the back end.
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/player_folders.h"
#include "platform/reset.h"
#include "platform/win31.h"

namespace {

DWORD g_lastError = 0;

// The filter list: pairs of NUL-terminated strings ended by an empty one.
std::vector<std::pair<std::string, std::string>> ParseFilters(LPCSTR filter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!filter) return pairs;
    const char* p = filter;
    while (*p) {
        std::string description = p;
        p += description.size() + 1;
        if (!*p) break;  // a description without its pattern ends the list
        std::string pattern = p;
        p += pattern.size() + 1;
        pairs.emplace_back(std::move(description), std::move(pattern));
    }
    return pairs;
}

BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
    g_lastError = 0;
    platform::Backend* b = platform::GetBackend();
    if (!b || !ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
    platform::FileDialogRequest request;
    request.save = save;
    request.flags = ofn->Flags;
    request.filters = ParseFilters(ofn->lpstrFilter);
    request.filterIndex = ofn->nFilterIndex ? int(ofn->nFilterIndex) : 1;
    if (ofn->lpstrInitialDir) request.initialDir = ofn->lpstrInitialDir;
    if (ofn->lpstrTitle) request.title = ofn->lpstrTitle;
    request.places = platform::PictureFolderPlaces();
    std::string chosen;
    if (!b->FileDialog(ofn->hwndOwner, request, &chosen) || chosen.empty()) return FALSE;
    // As COMMDLG does: a default extension, when the caller names one, goes onto a file
    // name that has none.
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt) {
        size_t slash = chosen.find_last_of('/');
        size_t start = slash == std::string::npos ? 0 : slash + 1;
        if (start < chosen.size() && chosen.find('.', start) == std::string::npos)
            chosen += std::string(".") + ofn->lpstrDefExt;
    }
    // A name that does not fit the caller's buffer is not handed back at all.
    if (chosen.size() + 1 > ofn->nMaxFile) {
        g_lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, chosen.c_str(), chosen.size() + 1);
    size_t slash = chosen.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = chosen.find_last_of('.');
    ofn->nFileOffset = UINT(nameStart);
    ofn->nFileExtension = UINT(dot != std::string::npos && dot >= nameStart ? dot + 1 : chosen.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::string title = chosen.substr(nameStart);
        size_t n = std::min(title.size(), size_t(ofn->nMaxFileTitle - 1));
        std::memcpy(ofn->lpstrFileTitle, title.data(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

}  // namespace

DWORD CommDlgExtendedError(void) { return g_lastError; }

BOOL GetOpenFileName(OPENFILENAME* lpofn) { return RunFileDialog(lpofn, false); }

BOOL GetSaveFileName(OPENFILENAME* lpofn) { return RunFileDialog(lpofn, true); }

void platform::ResetCommonDialogs() { g_lastError = 0; }
