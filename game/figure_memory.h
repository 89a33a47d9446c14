// Coming back to a figure: the pieces the player left on it are laid out again, in this
// run or a later one. After every input the pieces on the figure in play are noted under
// its key (its content: ProgressKey), and written with the progress at the idle point
// (the pieces file of pictures/progress_store.h, the last kKeptFigures figures). A figure
// whose pieces all lie at home is kept only when an arrangement of it was kept before.
#pragma once

#include "state/game_state.h"
#include "pictures/progress_store.h"
#include "game/undo_history.h"

// The pieces as they lie now, and back (a level other than theirs moves them as one
// figure into its play area). Nothing here draws.
KeptPieces PiecesNow(void);
void PutKeptPieces(const KeptPieces& pieces);

// After every input: the pieces on the figure in play, when they changed.
void NoteFigureMemory(void);

// A figure was just put in play with the pieces at home: lays out what was kept for it.
// True when a piece came onto the board (the caller paints the window again). Choosing
// the figure that was in play (or one of the same content) starts it afresh, as choosing
// a picture always did: nothing comes back then.
bool RecallFigurePieces(const FigureInPlay& left);

// The skill level as the Skill items choose it, without the pieces' return or a sound
// (the start-up, before a figure is in play): nLevel 1 Beginner, 2 Novice, 3 Expert.
void SetSkillLevelAtStart(int nLevelAtStart);

// Nothing noted yet, as a process starts.
void ResetFigureMemory(void);
