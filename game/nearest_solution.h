// The solution nearest to the player's layout, among every known way to lay the figure in
// play (game/figure_solutions.h), and the settle: when every piece lies within the
// Accuracy setting's reach of one (turned as its place), the pieces glide onto it over a
// few frames and the figure is then solved. Congruent pieces take whichever places of
// their kind suit them; the whole solution may stand a few pixels from the silhouette (the
// solved check does not mind where the figure stands), so a figure built a little beside
// it settles where it is built.
#pragma once

#include "state/game_state.h"
#include "game/figure_solutions.h"

struct NearestMatch {
    bool bFound = false;   // all seven pieces on the board and a layout to compare with
    int nLayout = 0;       // which of FigureLayoutsAt(ptSelect): 0 the stored one
    int nSlotOf[7] = {};   // the place of the layout each piece takes
    int dx = 0, dy = 0;    // the layout moved by this much
    bool bTurnRight[7] = {};
    int nDist[7] = {};     // how far each piece's centre lies from its place (the larger of x and y)
    int nWrongTurns = 0;
    int nMaxDist = 0;
    long nSumDist = 0;
    POINT target[7][6] = {};  // each piece's place, moved
};

// The layout whose places, taken piece by piece, lie nearest to the pieces: the fewest
// pieces turned otherwise than their place, then the smallest largest distance, then the
// smallest sum. bFound false unless a picture is in play and all seven pieces are down.
NearestMatch FindNearestSolution(void);

// Whether a piece lies turned as a place, whatever their distance.
bool TurnedAsPlace(const POINT* piece, const POINT* place);

// After an input that may have changed the pieces, before the solved check: starts the
// settle when the layout is not solved yet but near a solution by the setting. True when
// it started (the solved check then waits for its end).
bool StartSettleIfNear(HWND hwnd);
// A settle under way ends at once, the pieces on their places and the ending steps run
// (before an input that could meet pieces in flight).
void FinishSettle(HWND hwnd);
bool SettleUnderWay(void);
// Forgets a settle under way, as a new run would (tests: a fresh game in one process).
void ResetNearestSolution(void);
// The settle's timer: one frame. False for another timer.
bool SettleTimer(HWND hwnd, WPARAM id);

constexpr UINT kSettleTimerId = 140;
constexpr int kSettleFrames = 5;
constexpr UINT kSettleFrameMs = 30;
