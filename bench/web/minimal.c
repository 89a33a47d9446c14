// The yardstick for the page's cold load: the least a page of this toolchain can do to
// show a board, a 640 x 480 canvas painted from wasm memory.
#include <emscripten/emscripten.h>
#include <stdint.h>

static uint32_t pixels[640 * 480];

int main(void) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) pixels[y * 640 + x] = ((x ^ y) & 16) ? 0xFF808080u : 0xFFC0C0C0u;
    EM_ASM({
        var c = document.getElementById("screen");
        var ctx = c.getContext("2d");
        var img = ctx.createImageData(640, 480);
        img.data.set(HEAPU8.subarray($0, $0 + 640 * 480 * 4));
        ctx.putImageData(img, 0, 0);
        window.quiltoraFirstPaint = performance.now();
    }, pixels);
    return 0;
}
