// The scaled copy of the board at work: a drag step (the outline of a 45 x 45 square moved
// by 6 pixels, in a 52 x 46 rectangle) at whole factors 2, 3 and 4 and at a size between
// them, and the whole copy made as at a first paint, at 2x and at 2600 x 1950.
// Run: build/scaled_copy_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/scaled_copy.h"

namespace {

// A board with some detail: every pixel differs from its neighbours in one channel.
std::vector<uint32_t> Board() {
    std::vector<uint32_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) pixels[size_t(y) * 640 + size_t(x)] = uint32_t((x * 7 + y * 13) & 0xFF) | 0x00C0E000u;
    return pixels;
}

// The board with the outline of a square inverted, its left edge at column x.
std::vector<uint32_t> WithOutline(std::vector<uint32_t> pixels, int x) {
    for (int i = 0; i < 45; ++i) {
        pixels[size_t(207) * 640 + size_t(x + i)] ^= 0xFFFFFF;
        pixels[size_t(251) * 640 + size_t(x + i)] ^= 0xFFFFFF;
        pixels[size_t(207 + i) * 640 + size_t(x)] ^= 0xFFFFFF;
        pixels[size_t(207 + i) * 640 + size_t(x + 44)] ^= 0xFFFFFF;
    }
    return pixels;
}

void BM_DragSquare(benchmark::State& state) {
    const int width = int(state.range(0)), height = width * 3 / 4;
    std::vector<uint32_t> steps[2] = {WithOutline(Board(), 160), WithOutline(Board(), 166)};
    platform::ScaledCopy copy;
    copy.Resize(640, 480, width, height);
    copy.UpdateAll(steps[0].data(), 640);
    int step = 0;
    for (auto _ : state) {
        step ^= 1;
        copy.Update(steps[step].data(), 640, 160, 207, 212, 253);
        benchmark::DoNotOptimize(copy.pixels());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(width) + " x " + std::to_string(height));
}
BENCHMARK(BM_DragSquare)->Arg(1280)->Arg(1920)->Arg(2560)->Arg(2600)->Unit(benchmark::kMicrosecond);

void BM_WholeCopy(benchmark::State& state) {
    const int width = int(state.range(0)), height = width * 3 / 4;
    std::vector<uint32_t> board = Board();
    platform::ScaledCopy copy;
    copy.Resize(640, 480, width, height);
    for (auto _ : state) {
        copy.UpdateAll(board.data(), 640);
        benchmark::DoNotOptimize(copy.pixels());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(width) + " x " + std::to_string(height));
}
BENCHMARK(BM_WholeCopy)->Arg(1280)->Arg(2600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
