// Picture, Name Figure...: the name of the figure in play, given in a box of its own.
#include "game/name_figure.h"

#include <string>

#include "dialogs/name_figure.h"
#include "pictures/figure_names.h"
#include "render/caption.h"
#include "state/game_state.h"

void CommandNameFigure(HWND hwnd) {
    if (nDragOn == 1 || nDirFlag == 1) return;  // a held piece first lands
    uint64_t key = 0;
    if (!FigureKeyInPlay(&key)) return;
    SetNameFigureStart(FigureNameOfKey(key, szFile));
    FARPROC lpfnNAMEFIG = MakeProcInstance(reinterpret_cast<FARPROC>(NAMEFIG), hInstance);
    const int nAnswer = DialogBox(hInstance, "NAMEFIG", hwnd, reinterpret_cast<DLGPROC>(lpfnNAMEFIG));
    FreeProcInstance(lpfnNAMEFIG);
    if (nAnswer != 1) return;
    if (!SetFigureNameOfKey(key, NamedFigureText(), szFile)) {
        MessageBox(hwnd, "The name could not be kept: neither beside the picture file nor in your own folder.",
                   "QUILTORAs", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetWindowCaption(hwnd);
}

void UpdateNameFigureItem(HMENU hmenu) {
    uint64_t key = 0;
    EnableMenuItem(hmenu, IDM_NAME_FIGURE, FigureKeyInPlay(&key) ? MF_ENABLED : MF_GRAYED);
}
