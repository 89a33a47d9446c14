// Pixel surfaces of windows and controls, and what the drawing calls need to know of
// the window they draw into. The window side is the platform core's; platform/gdi/ draws.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win_types.h"

namespace platform {

// Makes v n copies of value, a block at a time: built for size (the browser's build),
// std::vector's own fill costs a call or two for every element, which made the buffers of
// the first board a good part of the page's start.
inline void FillPixels(std::vector<uint32_t>& v, size_t n, uint32_t value) {
    uint32_t block[256];
    for (uint32_t& p : block) p = value;
    v.clear();
    v.reserve(n);
    while (v.size() < n) {
        const size_t k = std::min<size_t>(256, n - v.size());
        v.insert(v.end(), block, block + k);
    }
}

// A 32-bit pixel buffer; each pixel is a COLORREF 0x00bbggrr (top byte 0).
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Surface() = default;
    Surface(int w, int h, uint32_t fill = 0) : width(w), height(h) { FillPixels(pixels, size_t(w) * size_t(h), fill); }
    uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The client-area surface of a window or control that has one; nullptr otherwise.
Surface* GetWindowSurface(HWND hwnd);

// For BeginPaint: hands out the window's invalid area (its bounding rectangle, and when
// asked its rectangles, which do not overlap) and whether it asked to be erased, and
// validates it. Returns false when nothing was invalid (rc then is empty).
bool TakeUpdateRegion(HWND hwnd, RECT* rc, BOOL* erase, std::vector<RECT>* parts = nullptr);

// The class background brush of a window (0 for none), used to erase on BeginPaint.
HBRUSH GetBackgroundBrush(HWND hwnd);

// Tells the back end that pixels of the window changed inside rc (client coordinates).
void SurfaceChanged(HWND hwnd, const RECT& rc);

}  // namespace platform
