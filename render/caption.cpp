// The main window's caption: the program name, and the picture file or "(Untitled)"; the
// name of the figure in play after the file when it has one.
#include <cstring>
#include <string>

#include "render/caption.h"

#include "pictures/figure_names.h"
#include "pictures/progress_store.h"
#include "state/game_state.h"

// The caption as SetWindowCaption makes it.
static std::string CaptionText(void) {
    char szCaption[132 + 9];  // and " - Solved" while the board shows a solved figure
    std::string name;
    if (szFile[0] == '\0') {
        std::strcpy(szCaption, nMakeMode == 1 ? "QUILTORAs - (Untitled)" : "QUILTORAs");
    } else {
        // Only the shown text is upper-cased: the path keeps its letters for opening.
        char szShown[120];
        std::strncpy(szShown, szFile, sizeof szShown - 1);
        szShown[sizeof szShown - 1] = '\0';
        AnsiUpper(szShown);
        wsprintf(szCaption, "QUILTORAs - %.119s", szShown);
        // The figure in play only: Save Mode keeps its caption as it was.
        if (nPicOnBoard == 1 && nMakeMode == 0) name = FigureNameOfKey(ProgressKey(ptSelect), szFile);
    }
    std::string text = szCaption;
    if (!name.empty()) text += " - " + name;  // as the player gave it, not upper-cased
    if (SolvedShown()) text += " - Solved";
    return text;
}

void SetWindowCaption(HWND hwnd) { SetWindowText(hwnd, CaptionText().c_str()); }

void UpdateWindowCaption(HWND hwnd) {
    const std::string text = CaptionText();
    std::string shown(text.size() + 2, '\0');  // room to tell a longer caption apart
    const int n = GetWindowText(hwnd, shown.data(), (int)shown.size());
    shown.resize(n > 0 ? (size_t)n : 0);
    if (shown != text) SetWindowText(hwnd, text.c_str());
}
