// Next / Previous / Next Unsolved, and the resume at start-up.
#include "game/picture_nav.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/cmd_messages.h"
#include "game/figure_memory.h"
#include "game/menu_rules.h"
#include "game/piece_actions.h"
#include "game/play_commands.h"
#include "game/solved_reaction.h"
#include "game/sound_cues.h"
#include "game/undo_history.h"
#include "pictures/picture_library.h"
#include "pictures/progress_store.h"
#include "platform/data_path.h"
#include "render/shapes.h"
#include "state/game_state.h"

namespace {

bool bResumeDone = false;
ResumePoint lastWritten;
bool bWrittenOnce = false;

// The pictures of the open file in the table, loading them as Select... does; false (after
// Select's own message) when there are none to go to.
bool PicturesLoaded(HWND hwnd) {
    if (nMakeMode == 1) {
        MessageBox(hwnd, "Cannot select a picture in Save Mode", "!! ERROR !!", MB_ICONSTOP);
        return false;
    }
    if (nPicCnt > 0) return true;
    const int16_t nShown = nSelectIndex;
    WaitCursor();
    nPicCnt = (int16_t)LoadPics();
    ArrowCursor();
    if (nPicCnt > 0) return true;
    nSelectIndex = nShown;  // nothing loaded: the silhouette in play stays the one shown
    if (nPicCnt == PIC_LOAD_CANNOT_OPEN) {
        MessageBox(hwnd, "No Picture file is open!", "!! ERROR !!", MB_ICONSTOP);
    } else if (nPicCnt == PIC_LOAD_NOT_PICTURE_FILE) {
        MessageBox(hwnd, "Not a valid Picture File!", "!! ERROR !!", MB_ICONSTOP);
        nPicCnt = 0;
    } else {
        FileMessage(hwnd, "There are no Pictures in ", "", "QUILTORAs", MB_OK);
        nPicCnt = 0;
    }
    return false;
}

int Wrap(int n) { return ((n % nPicCnt) + nPicCnt) % nPicCnt; }

// Where leafing starts: the picture in play, or before the one last shown when none is.
int StartIndex(int nStep) {
    int n = std::clamp<int>(nSelectIndex, 0, nPicCnt - 1);
    return nPicOnBoard == 1 ? n : n - nStep;
}

std::string FirstBundledFile() {
    std::string dir = platform::FirstDataDir();
    if (dir.empty()) return {};
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir + "/pictures", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        for (char& c : ext) c = char(std::toupper((unsigned char)c));
        if (ext == ".QUI" && it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    // The file made for a first game, easiest figures first, is where a new player starts.
    for (const std::string& f : files) {
        std::string name = std::filesystem::path(f).filename().string();
        for (char& c : name) c = char(std::toupper((unsigned char)c));
        if (name == "FIRSTSTEPS.QUI") return f;
    }
    return files.empty() ? std::string() : files.front();
}

}  // namespace

void ChoosePicture(HWND hwnd, int nIndex, bool bSound) {
    const FigureInPlay left = CurrentFigure();
    nSelectIndex = (int16_t)nIndex;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) ptSelect[i][k] = ptPics[nSelectIndex][i][k];
    nPicOnBoard = 1;
    CheckMenuItem(hMenu, IDM_SHOW_ANSWER, MF_UNCHECKED);
    nSelectColor = 0;
    ReplaceShapes(hwnd);
    const bool bPiecesBack = RecallFigurePieces(left);  // as the player left them on it
    NoteFigureChange(left);  // Undo goes back to the figure that was left, with its pieces
    if (bSound) ReplaceSnd();
    if (bPiecesBack) {
        RepaintAll(hwnd);
    } else {
        HDC hdc = GetDC(hwnd);
        ShowSelect(hdc);
        ReleaseDC(hwnd, hdc);
    }
    CheckFlags(hMenu);
}

void CommandNextPicture(HWND hwnd, int nStep) {
    if (!PicturesLoaded(hwnd)) return;
    ChoosePicture(hwnd, Wrap(StartIndex(nStep) + nStep), true);
}

void CommandNextUnsolved(HWND hwnd) {
    if (!PicturesLoaded(hwnd)) return;
    const int nStart = StartIndex(1);
    for (int n = 1; n <= nPicCnt; n++) {
        const int i = Wrap(nStart + n);
        if (!ProgressIsSolved(ProgressKey(ptPics[i]))) {
            ChoosePicture(hwnd, i, true);
            return;
        }
    }
    FileMessage(hwnd, "Every picture in ", " is solved!", "QUILTORAs", MB_OK);
}

void ResumeAtStartUp(HWND hwnd) {
    if (bResumeDone) return;
    bResumeDone = true;
    ResumePoint p;
    std::string file;
    if (ProgressLoadResume(&p)) {
        if (p.nLevel != 0 && p.nLevel != nLevel) {  // an older file says nothing: Expert, as always
            SetSkillLevelAtStart(p.nLevel);
            if (p.bNothing) RepaintAll(hwnd);
        }
        if (p.bNothing) return;
        file = p.file;
    } else if (std::error_code ec; std::filesystem::exists(ResumeFilePath(), ec) || ec) {
        return;  // damaged, unreadable, or its folder cannot be looked at: start as before (told on stderr)
    } else {
        // The very first start: a figure to play at once, at Beginner, where the pieces
        // are laid on the silhouette itself.
        file = FirstBundledFile();
        p = ResumePoint();
        SetSkillLevelAtStart(1);
        RepaintAll(hwnd);
    }
    if (file.empty() || !SetPictureFileName(file.c_str())) return;
    int n = LoadPics();
    if (n <= 0) {  // gone, or no picture file any more: the board starts empty, silently
        lClearString(szFile);
        nPicCnt = 0;
        nSelectIndex = 0;
        return;
    }
    nPicCnt = (int16_t)n;
    int nIndex = -1;
    for (int i = 0; i < nPicCnt && nIndex < 0 && !p.bNothing; i++)
        if (ProgressKey(ptPics[i]) == p.key) nIndex = i;  // found by content, wherever it went
    if (nIndex < 0) nIndex = (p.nIndex < nPicCnt) ? p.nIndex : 0;
    EnableMenuItem(hMenu, IDM_NEW, MF_ENABLED);
    EnableMenuItem(hMenu, IDM_CLOSE, MF_ENABLED);
    ChoosePicture(hwnd, nIndex, false);
    if (p.bPieces && ProgressKey(ptPics[nIndex]) == p.key) {  // the pieces as they lay at the close
        PutKeptPieces(p.pieces);
        NotePiecesPutBack();
        StartFreshHistory();
    }
    RepaintAll(hwnd);  // the caption names the file
}

void NoteStateForResume(void) {
    if (!bResumeDone) return;
    NoteFigureMemory();
    ResumePoint now;
    now.bNothing = !(nPicOnBoard == 1 && nMakeMode == 0 && szFile[0] != '\0');
    now.nLevel = nLevel;
    if (!now.bNothing) {
        now.file = szFile;
        now.nIndex = nSelectIndex;
        now.key = KeyOfPictureInPlay();
        if (nDragOn == 1 || nDirFlag == 1) {  // a gesture under way: the pieces as last noted
            now.bPieces = lastWritten.bPieces && lastWritten.key == now.key;
            now.pieces = lastWritten.pieces;
        } else {
            now.bPieces = true;
            now.pieces = PiecesNow();
        }
    }
    if (bWrittenOnce && now.bNothing == lastWritten.bNothing && now.file == lastWritten.file &&
        now.nIndex == lastWritten.nIndex && now.key == lastWritten.key && now.nLevel == lastWritten.nLevel &&
        now.bPieces == lastWritten.bPieces && (!now.bPieces || SameKeptPieces(now.pieces, lastWritten.pieces)))
        return;
    ProgressNoteResume(now);  // written at the idle point
    lastWritten = now;
    bWrittenOnce = true;
}

void ResetPictureNav(void) {
    bResumeDone = false;
    lastWritten = ResumePoint{};
    bWrittenOnce = false;
}
