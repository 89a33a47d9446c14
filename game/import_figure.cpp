// Import Figure...: image file -> silhouette -> the solver's arrangement -> a new record of
// the picture file -> the figure in play. Nothing is written unless every step before the
// append worked; each failure says why.
#include "game/import_figure.h"

#include <string>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "game/cmd_messages.h"
#include "game/menu_rules.h"
#include "game/picture_nav.h"
#include "game/play_commands.h"
#include "pictures/picture_library.h"
#include "platform/image_file.h"
#include "solver/silhouette_image.h"
#include "solver/solver.h"
#include "state/game_state.h"

namespace {

void Refuse(HWND hwnd, const std::string& text) { MessageBox(hwnd, text.c_str(), "!! ERROR !!", MB_ICONSTOP); }

// The last name of a path, for the messages.
std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Lays the seven pieces on the drawing; false (after saying why) when no figure comes of it.
bool ArrangementOf(HWND hwnd, const std::string& path, POINT ptOut[7][6]) {
    solver::Image image;
    std::string why;
    WaitCursor();
    const bool bRead = platform::LoadImagePixels(path.c_str(), &image.nWidth, &image.nHeight, &image.argb, &why);
    ArrowCursor();
    if (!bRead) {
        Refuse(hwnd, NameOf(path) + " could not be read as an image:\n" + why + ".");
        return false;
    }
    WaitCursor();
    const solver::Silhouette sil = solver::SilhouetteFromImage(image);
    solver::Result r;
    if (sil.ok) r = solver::SolveSilhouette(sil);
    ArrowCursor();
    if (!sil.ok) {
        Refuse(hwnd, "No figure could be taken from " + NameOf(path) + ":\n" + sil.reason + ".");
        return false;
    }
    if (r.outcome == solver::Outcome::GaveUp) {
        Refuse(hwnd, "The pieces could not be fitted to " + NameOf(path) + " in time:\n" + r.reason + ".");
        return false;
    }
    if (r.outcome != solver::Outcome::Solved) {
        Refuse(hwnd, "The seven pieces cannot form the figure of " + NameOf(path) + ":\n" + r.reason + ".");
        return false;
    }
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) ptOut[i][k] = r.arrangement.piece[i].pt[k];
    return true;
}

// Appends the arrangement as Save appends the pieces on the board: SavePic centres
// SHAPE[].ptcurr, so the pieces stand there for the append and go back at once.
int AppendArrangement(const POINT pt[7][6]) {
    POINT kept[7][6];
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) {
            kept[i][k] = SHAPE[i].ptcurr[k];
            SHAPE[i].ptcurr[k] = pt[i][k];
        }
    WaitCursor();
    const int nResult = SavePic();
    ArrowCursor();
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = kept[i][k];
    return nResult;
}

bool SameFigure(const POINT a[7][6], const POINT b[7][6]) {
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++)
            if (a[i][k].x != b[i][k].x || a[i][k].y != b[i][k].y) return false;
    return true;
}

}  // namespace

void CommandImportFigure(HWND hwnd) {
    if (nMakeMode == 1) {
        MessageBox(hwnd, "Cannot import a figure in Save Mode", "!! ERROR !!", MB_ICONSTOP);
        return;
    }
    char szImage[1024];
    if (!ImageFileName(hwnd, szImage, sizeof szImage)) return;
    const std::string path = szImage;
    POINT pt[7][6];
    if (!ArrangementOf(hwnd, path, pt)) return;

    bool bAskedName = false;
    if (szFile[0] == '\0') {  // no picture file open: asked for one, as Save does
        if (SaveFileName(hwnd) == 0) return;
        bAskedName = true;
    }
    const int nResult = AppendArrangement(pt);
    if (nResult != PIC_SAVE_OK) {
        SaveFailedMessage(hwnd, nResult);
        if (bAskedName) lClearString(szFile);
        return;
    }

    WaitCursor();
    nPicCnt = (int16_t)LoadPics();
    ArrowCursor();
    int nNew = -1;  // the record just appended: the last one holding these points
    for (int n = nPicCnt - 1; n >= 0 && nNew < 0; n--)
        if (SameFigure(ptPics[n], ptSave)) nNew = n;
    EnableMenuItem(hMenu, IDM_NEW, MF_ENABLED);
    EnableMenuItem(hMenu, IDM_CLOSE, MF_ENABLED);
    if (nNew < 0) {  // another program changed the file at once: the figure is there, not shown
        if (nPicCnt < 0) nPicCnt = 0;
        CheckFlags(hMenu);
        RepaintAll(hwnd);
        return;
    }
    ChoosePicture(hwnd, nNew, true);
    RepaintAll(hwnd);  // the caption names the file
}
