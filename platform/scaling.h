// Where a window's drawing sits in a larger (or smaller) view on the screen: the largest
// size with the drawing's own shape that fits, centred; and view positions mapped back to
// the drawing's pixels. Plain arithmetic, no toolkit: every back end shares it.
#pragma once

namespace platform {

struct Placement {
    int x = 0;           // top-left corner of the shown drawing in the view
    int y = 0;
    int width = 0;       // shown size
    int height = 0;
    int srcWidth = 0;    // the drawing's own size
    int srcHeight = 0;

    // Shown at a whole factor (every drawing pixel a square of that many view pixels);
    // 0 when the scale is not a whole number.
    int WholeFactor() const;
    // The scale rounded down, at least 1: the size for things shown at a whole factor
    // beside the drawing (dialogs and their text).
    int FloorFactor() const;
};

// The largest size with the w x h drawing's shape that fits a view of viewW x viewH,
// centred. The shape is kept exactly (a 640 x 480 drawing is shown at a multiple of
// 4 x 3), so the size may fall a few pixels short of the view. A view smaller than the
// drawing shrinks it the same way; one smaller than the shape's step shows the smallest.
Placement FitDrawing(int viewW, int viewH, int w, int h);

// The drawing at a given whole factor, centred, or at the top left when it is larger
// than the view.
Placement PlaceAtFactor(int viewW, int viewH, int w, int h, int factor);

struct ClientPoint {
    int x = 0;
    int y = 0;
};

// The drawing pixel under (the middle of) a view pixel; positions beside the drawing map to pixels
// beyond it (negative left of and above it), so that the program decides what they mean.
ClientPoint ViewToClient(const Placement& p, int vx, int vy);

// The view position that shows drawing pixel (x, y) most purely: the middle of its square.
ClientPoint ClientToView(const Placement& p, int x, int y);

struct ViewRect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive
};

// Every view pixel whose colour depends on the drawing pixels [left, right) x [top, bottom).
ViewRect ClientRectToView(const Placement& p, int left, int top, int right, int bottom);

// Every drawing pixel whose square meets the view pixels [left, right) x [top, bottom);
// not clipped to the drawing.
ViewRect ViewRectToClient(const Placement& p, int left, int top, int right, int bottom);

// Floor division, so that positions left of or above the drawing map to negative pixels.
inline int FloorDiv(long long a, long long b) {
    return int(a >= 0 ? a / b : -((-a + b - 1) / b));
}

}  // namespace platform
