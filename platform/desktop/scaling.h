// How the 640 x 480 client drawing sits in the desktop window: scaled by the largest
// whole factor that fits (at least 1), centred; and window positions mapped back to
// client pixels. Plain arithmetic, no toolkit, so it is tested on its own.
#pragma once

namespace platform::desktop {

struct Placement {
    int factor = 1;  // whole-number scale, >= 1
    int x = 0;       // top-left corner of the scaled drawing in the view
    int y = 0;
    int width = 0;   // scaled size
    int height = 0;
};

inline Placement PlaceScaled(int viewWidth, int viewHeight, int width, int height) {
    Placement p;
    if (width > 0 && height > 0) {
        int fx = viewWidth / width, fy = viewHeight / height;
        p.factor = fx < fy ? fx : fy;
        if (p.factor < 1) p.factor = 1;
    }
    p.width = width * p.factor;
    p.height = height * p.factor;
    // A view smaller than the drawing shows its top-left part rather than cutting both sides.
    p.x = viewWidth > p.width ? (viewWidth - p.width) / 2 : 0;
    p.y = viewHeight > p.height ? (viewHeight - p.height) / 2 : 0;
    return p;
}

// Floor division, so that positions left of or above the drawing map to negative pixels.
inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct ClientPoint {
    int x;
    int y;
};

inline ClientPoint ViewToClient(const Placement& p, int vx, int vy) {
    return {FloorDiv(vx - p.x, p.factor), FloorDiv(vy - p.y, p.factor)};
}

inline bool InsideClient(ClientPoint c, int width, int height) {
    return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height;
}

// Mouse coordinates travel as signed 16-bit numbers; far-off positions are pinned.
inline int ClampToInt16(int v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : v); }

}  // namespace platform::desktop
