// The history of the pieces behind Undo and Redo. After every gesture and command the
// window procedure notes where the pieces lie; when they differ from the last note, the
// earlier arrangement becomes one step that Undo can go back to. A drag is noted once,
// at its drop, so a whole move is one step. Nothing here draws.
#pragma once

#include "state/game_state.h"

// Where every piece lies: on the board with its six points, or at home.
struct PiecesState {
    int16_t nOnBoard[7];
    POINT pt[7][6];   // meaningful for pieces on the board only
    int16_t nLevel;   // the skill level the pieces were played at
};

void TakePiecesState(PiecesState* state);
// Two states are the same when the same pieces lie on the board at the same points.
bool SamePiecesState(const PiecesState& a, const PiecesState& b);
// Lays the pieces out as the state has them; nothing is left staged or black. A state
// played at another skill level is moved, as one figure, into the current play area.
void PutPiecesState(const PiecesState& state);

// The figure in play, as the history knows it: a picture of the open file by its place
// and its content.
struct FigureInPlay {
    bool bPicture = false;
    int16_t nIndex = 0;
    uint64_t key = 0;
};
FigureInPlay CurrentFigure(void);

// Another figure of the same file was put in play (Next, Previous, Next Unsolved, Select):
// the figure that was left, with its pieces as the last note saw them, becomes one step
// that Undo goes back to. With no figure left (none was in play), the history starts
// fresh as StartFreshHistory does.
void NoteFigureChange(const FigureInPlay& left);

// Records a step when the pieces changed since the last note (not during a drag).
void NotePiecesChange(void);
// Whether the last NotePiecesChange recorded a step (the input changed the pieces).
bool LastNoteMadeAStep(void);
// Whether the pieces lie as Undo or Redo put them, no piece moved since.
bool PiecesPutBackByHistory(void);
// The pieces as they lie now belong to the last step noted (a settle finishing a drop):
// no step of their own.
void NoteSettledPieces(void);
// Forgets every step; the pieces as they lie now are where the history starts.
void StartFreshHistory(void);
// Forgets every step; a change since the last note is still recorded by the next note,
// so it becomes the only step (New... can be undone, but nothing before it).
void ForgetEarlierHistory(void);

int CanUndoPieces(void);
int CanRedoPieces(void);
// One step back or forward; 1 when the pieces changed, 0 when there was nothing to do.
// A step of a figure change puts that figure in play again (its silhouette and Show Answer
// off, as choosing it does); the caller paints the window again.
int UndoPieces(void);
int RedoPieces(void);

// No steps and nothing noted, as a process starts.
void ResetUndoHistory(void);
