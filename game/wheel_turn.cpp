// The mouse wheel turns the piece under the pointer.
#include "game/wheel_turn.h"

#include <cstdlib>

#include "game/hit_areas.h"
#include "game/piece_actions.h"
#include "game/select_shape.h"
#include "game/sound_cues.h"

void MouseWheelTurn(HWND hwnd, WPARAM wParam, POINT ptMouse) {
    // A piece held by a press or a drag finishes its gesture first; black pieces take no
    // turns, as they take no clicks.
    if (nDragOn == 1 || nDirFlag == 1 || nBlackSwitch == 1) return;
    int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    if (notches == 0 || !InRightPressArea(ptMouse)) return;
    // Sixteen steps make a whole turn; a flung wheel turns no further.
    if (std::abs(notches) > 16) notches = notches > 0 ? 16 : -16;
    nWhich = (int16_t)WhichShape(hwnd, ptMouse);
    if (nWhich == NO_PIECE) return;
    for (int n = 0; n < std::abs(notches); n++) {
        if (notches > 0) {
            RotateShape(hwnd, 1);  // as the left click
            RotateSndCCW();
        } else {
            RotateShape(hwnd, 0);  // as the right click
            RotateSndCW();
        }
    }
    nWhich = NO_PIECE;
}
