// Feeds arbitrary bytes to the BMP reader the bitmaps and the icon are loaded with. What
// it accepts must be a picture of a sane size whose every pixel can be read, drawn into
// a memory context and released again.
#include <cstdint>
#include <string>

#include "platform/surface.h"
#include "platform/gdi/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::Surface pixels;
    if (!platform::gdi::DecodeBmp(bytes, &pixels)) return 0;
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > 8192 || pixels.height > 8192) __builtin_trap();
    if (pixels.pixels.size() != size_t(pixels.width) * size_t(pixels.height)) __builtin_trap();

    // Drawn as the board draws its bitmaps: selected into a memory context, copied out.
    const int before = platform::gdi::LiveGdiObjects();
    HBITMAP hbm = platform::gdi::CreateBitmapFromSurface(pixels);
    if (!hbm) return 0;
    platform::Surface target(64, 64, 0x00FFFFFF);
    HDC screen = platform::gdi::CreateSurfaceDC(&target);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, hbm);
    BitBlt(screen, -3, -5, pixels.width, pixels.height, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteDC(screen);
    DeleteObject(hbm);
    if (platform::gdi::LiveGdiObjects() != before) __builtin_trap();
    return 0;
}
