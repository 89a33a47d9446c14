// Uses the game through its shared header only: the standard set of pieces, moved and
// turned the way a drag and a click move and turn them.
#include <cstdio>

#include "QUILTORA.h"

int main() {
    DefineTangShapes();
    int faults = 0;
    for (int i = 0; i < 7; ++i) {
        POINT before = SHAPE[i].ptcurr[5];
        OffsetShapePoints(i, 3, -2);
        POINT after = SHAPE[i].ptcurr[5];
        if (after.x != before.x + 3 || after.y != before.y - 2) ++faults;
        // Sixteen turns of 22.5 degrees bring every piece back near where it started.
        for (int t = 0; t < 16; ++t) RotateShapePoints(i, 1);
        int dx = SHAPE[i].ptcurr[5].x - after.x, dy = SHAPE[i].ptcurr[5].y - after.y;
        if (dx * dx + dy * dy > 16) ++faults;
    }
    std::printf("%d fault(s) in the pieces seen from outside\n", faults);
    return faults == 0 ? 0 : 1;
}
