// The solved check, which runs after every gesture and command that changes the pieces:
// on a solved board, on a board a piece short of it (the common case while playing), and
// on a board whose pieces lie far from the figure.
// Run: build/solved_bench
#include <benchmark/benchmark.h>

#include <string>

#include "QUILTORA.h"
#include "tests/support/solution_layout.h"

namespace {

// A figure of the bundled library: its stored solution laid on the board at Expert.
bool LayOutBundledFigure() {
    const std::string path = std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/ANIMALS.QUI";
    if (!SetPictureFileName(path.c_str()) || LoadPics() < 1) return false;
    quiltora_test::LayOutSolution(ptPics[0]);
    return true;
}

void BM_SolvedBoard(benchmark::State& state) {
    if (!LayOutBundledFigure()) {
        state.SkipWithError("no bundled picture file");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(PictureSolved());
    state.counters["solved"] = PictureSolved();
}
BENCHMARK(BM_SolvedBoard)->Unit(benchmark::kMicrosecond);

void BM_OnePieceOff(benchmark::State& state) {
    if (!LayOutBundledFigure()) {
        state.SkipWithError("no bundled picture file");
        return;
    }
    OffsetShapePoints(2, 6, 0);
    for (auto _ : state) benchmark::DoNotOptimize(PictureSolved());
    state.counters["solved"] = PictureSolved();
}
BENCHMARK(BM_OnePieceOff)->Unit(benchmark::kMicrosecond);

void BM_PiecesScattered(benchmark::State& state) {
    if (!LayOutBundledFigure()) {
        state.SkipWithError("no bundled picture file");
        return;
    }
    for (int i = 0; i < 7; i++) OffsetShapePoints(i, (i % 3) * 90 - 200, (i / 3) * 60 - 100);
    for (auto _ : state) benchmark::DoNotOptimize(PictureSolved());
    state.counters["solved"] = PictureSolved();
}
BENCHMARK(BM_PiecesScattered)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
