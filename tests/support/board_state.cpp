/*
 * Works entirely on globals: 7 in nWhich means no piece, and a failed LoadBitmap does not stop the
 * later steps, it only turns the result false.
 */
#include "tests/support/board_state.h"

#include "QUILTORA.h"

namespace board_test {

bool ResetBoardState() {
    nLevel = 3;
    nMakeMode = 0;
    nPicOnBoard = 0;
    nSelectColor = 0;
    nBlackSwitch = 0;
    nWhich = 7;
    nShape = 7;
    ReleaseClipRgn();
    DefineTangShapes();
    hBitmap = LoadBitmap(0, "HORZPALLET");
    hBitmapSave = LoadBitmap(0, "SAVEMODE");
    hBitmapSkill = LoadBitmap(0, "SKILLLEVEL");
    ShapeBrushPen();
    return hBitmap && hBitmapSave && hBitmapSkill;
}

}  // namespace board_test
