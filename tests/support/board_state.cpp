/*
 * Rebuilds the game's global drawing state for tests, reporting only bitmap failures.
 */
#include "tests/support/board_state.h"

#include "QUILTORA.h"

namespace board_test {

bool ResetBoardState() {
    ReleaseClipRgn();
    ResetGameState();
    DefineTangShapes();
    hBitmap = LoadBitmap(0, "HORZPALLET");
    hBitmapSave = LoadBitmap(0, "SAVEMODE");
    hBitmapSkill = LoadBitmap(0, "SKILLLEVEL");
    ShapeBrushPen();
    // Checked last, so a missing bitmap doesn't stop ShapeBrushPen from running.
    return hBitmap && hBitmapSave && hBitmapSkill;
}

}  // namespace board_test
