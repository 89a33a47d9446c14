// The main window's caption: the program name, and the picture file or "(Untitled)".
#include <cstring>

#include "render/caption.h"

#include "state/game_state.h"

void SetWindowCaption(HWND hwnd) {
    char szCaption[132 + 9];  // and " - Solved" while the board shows a solved figure
    if (szFile[0] == '\0') {
        std::strcpy(szCaption, nMakeMode == 1 ? "QUILTORAs - (Untitled)" : "QUILTORAs");
    } else {
        // Only the shown text is upper-cased: the path keeps its letters for opening.
        char szShown[120];
        std::strncpy(szShown, szFile, sizeof szShown - 1);
        szShown[sizeof szShown - 1] = '\0';
        AnsiUpper(szShown);
        wsprintf(szCaption, "QUILTORAs - %.119s", szShown);
    }
    if (SolvedShown()) std::strcat(szCaption, " - Solved");
    SetWindowText(hwnd, szCaption);
}
