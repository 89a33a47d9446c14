// The steps around every input, in their order (see game/after_input.h).
#include "game/after_input.h"

#include "game/edit_commands.h"
#include "game/figure_solutions.h"
#include "game/hint_outline.h"
#include "game/name_figure.h"
#include "game/nearest_solution.h"
#include "game/picture_nav.h"
#include "game/solved_reaction.h"
#include "game/undo_history.h"
#include "pictures/progress_store.h"
#include "render/caption.h"
#include "platform/message_queue.h"
#include "state/game_state.h"

namespace {

StepTrace& Trace() {
    static StepTrace trace;
    return trace;
}

void Traced(const char* step) {
    if (Trace()) Trace()(step);
}

// Whether the input can have changed the pieces or what is drawn over them: a move only
// with a piece held, a key only as a command, a right release never. The others can, and
// a solved board is looked at again after them.
bool MayChangeBoard(InputKind kind) {
    switch (kind) {
        case InputKind::Move: return nDragOn == 1;
        case InputKind::RightRelease:
        case InputKind::Key: return false;
        default: return true;
    }
}

}  // namespace

bool InputKindOf(UINT msg, InputKind* kind) {
    switch (msg) {
        case WM_LBUTTONDOWN: *kind = InputKind::Press; return true;
        case WM_LBUTTONUP: *kind = InputKind::Release; return true;
        case WM_MOUSEMOVE: *kind = InputKind::Move; return true;
        case WM_RBUTTONDOWN: *kind = InputKind::RightPress; return true;
        case WM_RBUTTONUP: *kind = InputKind::RightRelease; return true;
        case WM_KEYDOWN: *kind = InputKind::Key; return true;
        case WM_COMMAND: *kind = InputKind::Command; return true;
        case WM_MOUSEWHEEL: *kind = InputKind::Wheel; return true;
        default: return false;
    }
}

void BeforeInput(HWND hwnd, InputKind kind, WPARAM wParam) {
    if (kind == InputKind::Press || kind == InputKind::RightPress || kind == InputKind::Command ||
        kind == InputKind::Wheel || kind == InputKind::Key) {
        // Nothing meets the pieces half way: a settle under way lands first.
        FinishSettle(hwnd);
    }
    if (kind == InputKind::Command) {
        Traced("hint off");
        EraseHintOutline(hwnd);
    }
    if (kind == InputKind::Press || kind == InputKind::RightPress || kind == InputKind::Wheel) {
        Traced("hint off");  // off the screen for the press; it stays unless its piece moves
        HideHintOutline(hwnd);
    }
    if (kind == InputKind::Move) {
        Traced("mark off");
        EndSolvedBeforeDragStep(hwnd, wParam);
    }
}

void AfterInput(HWND hwnd, InputKind kind) {
    if (!IsWindow(hwnd)) return;  // Exit
    Traced("undo note");
    NotePiecesChange();
    Traced("menu state");
    UpdateEditItems(hMenu);
    UpdateNameFigureItem(hMenu);
    if (kind == InputKind::Command && nPicOnBoard == 1) RequestFigureSolutions(ptSelect);
    if (MayChangeBoard(kind)) {
        // The hint stays until its piece moves (or another command comes).
        if (nDragOn == 0 && nDirFlag == 0) KeepOrEraseHintOutline(hwnd);  // not while a press is held
        Traced("solved check");
        if (!StartSettleIfNear(hwnd)) CheckSolvedAfterChange(hwnd);
    }
    if (kind == InputKind::Command) UpdateWindowCaption(hwnd);  // another figure may be in play
    Traced("resume note");
    NoteStateForResume();
}

void StartIdleWrites(void) { platform::SetIdleHandler(WritePlayerFiles); }

void WritePlayerFiles(void) {
    if (!ProgressWritesPending()) return;
    Traced("files written");
    ProgressWritePending();
}

void CloseWrites(void) {
    platform::SetIdleHandler(nullptr);
    ProgressFlush();  // also what another copy of the game kept from being written so far
}

void SetStepTrace(StepTrace trace) { Trace() = std::move(trace); }
