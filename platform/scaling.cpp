/*
 * Places a drawing inside a view and converts points and rectangles between the two. FitDrawing
 * and PlaceAtFactor choose the shown size and pass it to Centred, which fills in the Placement
 * that the mapping functions read. Points map through pixel middles, while rectangles round
 * outwards. Mapped results are not clipped to the drawing or view.
 */
#include "platform/scaling.h"

#include <algorithm>
#include <numeric>

namespace platform {

// Returns 0 unless both directions share one factor: 640 x 480 shown at 1280 x 960 gives 2, at
// 1280 x 480 gives 0.
int Placement::WholeFactor() const {
    if (srcWidth <= 0 || srcHeight <= 0) return 0;
    if (width % srcWidth != 0 || height % srcHeight != 0) return 0;
    int f = width / srcWidth;
    return f >= 1 && f == height / srcHeight ? f : 0;
}

int Placement::FloorFactor() const {
    if (srcWidth <= 0 || width < srcWidth) return 1;
    return width / srcWidth;
}

namespace {

Placement Centred(int viewW, int viewH, int w, int h, int width, int height) {
    Placement p;
    p.srcWidth = w;
    p.srcHeight = h;
    p.width = width;
    p.height = height;
    // A view smaller than the drawing gets offset 0, so the overflow falls at the right and
    // bottom.
    p.x = viewW > width ? (viewW - width) / 2 : 0;
    p.y = viewH > height ? (viewH - height) / 2 : 0;
    return p;
}

}  // namespace

Placement FitDrawing(int viewW, int viewH, int w, int h) {
    if (w <= 0 || h <= 0) return Centred(viewW, viewH, 0, 0, 0, 0);
    // The smallest step with the drawing's shape (4 x 3 for 640 x 480), as many times as fits.
    int g = std::gcd(w, h);
    int stepW = w / g, stepH = h / g;
    int steps = std::min(std::max(viewW, 0) / stepW, std::max(viewH, 0) / stepH);
    // At least one step keeps the shown size above zero, even in an empty view.
    if (steps < 1) steps = 1;
    return Centred(viewW, viewH, w, h, stepW * steps, stepH * steps);
}

Placement PlaceAtFactor(int viewW, int viewH, int w, int h, int factor) {
    if (factor < 1) factor = 1;
    return Centred(viewW, viewH, std::max(w, 0), std::max(h, 0), std::max(w, 0) * factor, std::max(h, 0) * factor);
}

// Doubling both sides keeps the half pixel in whole numbers. At factor 2, view pixel 3 gives 7 *
// 640 / 2560, so drawing pixel 1.
ClientPoint ViewToClient(const Placement& p, int vx, int vy) {
    if (p.width <= 0 || p.height <= 0) return {};
    // The drawing pixel under the middle of the view pixel, the one that shows most of it.
    return {FloorDiv((2LL * (vx - p.x) + 1) * p.srcWidth, 2LL * p.width),
            FloorDiv((2LL * (vy - p.y) + 1) * p.srcHeight, 2LL * p.height)};
}

ClientPoint ClientToView(const Placement& p, int x, int y) {
    if (p.srcWidth <= 0 || p.srcHeight <= 0) return {p.x, p.y};
    // The middle of the pixel's span: (x + 1/2) * width / srcWidth.
    return {p.x + FloorDiv((2LL * x + 1) * p.width, 2LL * p.srcWidth),
            p.y + FloorDiv((2LL * y + 1) * p.height, 2LL * p.srcHeight)};
}

ViewRect ClientRectToView(const Placement& p, int left, int top, int right, int bottom) {
    if (p.srcWidth <= 0 || p.srcHeight <= 0) return {};
    auto lo = [](long long v, long long shown, long long src) { return FloorDiv(v * shown, src); };
    // Negating twice turns rounding down into rounding up. With 4 pixels shown as 6, [1, 2)
    // becomes [1, 3), covering partly touched pixels.
    auto hi = [](long long v, long long shown, long long src) { return -FloorDiv(-v * shown, src); };
    ViewRect r;
    r.left = p.x + lo(left, p.width, p.srcWidth);
    r.top = p.y + lo(top, p.height, p.srcHeight);
    r.right = p.x + hi(right, p.width, p.srcWidth);
    r.bottom = p.y + hi(bottom, p.height, p.srcHeight);
    return r;
}

ViewRect ViewRectToClient(const Placement& p, int left, int top, int right, int bottom) {
    if (p.width <= 0 || p.height <= 0) return {};
    ViewRect r;
    // Widened before multiplying, so the product cannot overflow an int.
    r.left = FloorDiv((long long)(left - p.x) * p.srcWidth, p.width);
    r.top = FloorDiv((long long)(top - p.y) * p.srcHeight, p.height);
    r.right = -FloorDiv(-(long long)(right - p.x) * p.srcWidth, p.width);
    r.bottom = -FloorDiv(-(long long)(bottom - p.y) * p.srcHeight, p.height);
    return r;
}

}  // namespace platform
