// Turning a piece one step of 22.5 degrees about its point 5.

#include "pieces/standard_set.h"
#include "pieces/transforms.h"
#include "state/game_state.h"

void RotatePiece(tangshape& piece, int nDirection) {
    POINT* pt = piece.ptcurr;
    POINT ptStep1[6], ptStep2[6];
    int X1 = pt[0].x;
    int Y1 = pt[0].y;

    for (int i = 0; i < 6; i++) {
        ptStep1[i].x = (int16_t)(pt[i].x - X1);
        ptStep1[i].y = (int16_t)(pt[i].y - Y1);
    }
    for (int i = 0; i < 6; i++) {
        // Formed exactly in double from the integers and the single-precision constants,
        // then rounded once to single precision.
        double x = ptStep1[i].x;
        double y = ptStep1[i].y;
        float ftempx, ftempy;
        if (nDirection == 0) {
            ftempx = (float)(x * (double)fcosang - y * (double)fsinang);
            ftempy = (float)(x * (double)fsinang + y * (double)fcosang);
        } else {
            ftempx = (float)(x * (double)fcosang + y * (double)fsinang);
            ftempy = (float)(y * (double)fcosang - x * (double)fsinang);
        }
        ptStep2[i].x = (int16_t)RoundFloat(1, ftempx, '*');
        ptStep2[i].y = (int16_t)RoundFloat(1, ftempy, '*');
    }
    // Shift the turned vectors so that point 5 stays where it was.
    int dx = ptStep1[5].x - ptStep2[5].x;
    int dy = ptStep1[5].y - ptStep2[5].y;
    for (int i = 0; i < 6; i++) {
        pt[i].x = (int16_t)(ptStep2[i].x + dx + X1);
        pt[i].y = (int16_t)(ptStep2[i].y + dy + Y1);
    }
}

void RotateShapePoints(int nIndex, int nDirection) {
    if (nIndex < 0 || nIndex > 6) return;  // 7 is no piece
    RotatePiece(SHAPE[nIndex], nDirection);
}
