// The solver on every bundled figure, from its silhouette alone (the record's pieces are
// not given to it): one run solves all 424 and reports the share solved, the median, the
// 90th percentile and the worst time; another counts every figure's arrangements.
// Run: build/solver_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "solver/solver.h"
#include "tests/support/bundled_figures.h"

namespace {

std::vector<solver::Mask> Silhouettes() {
    std::vector<solver::Mask> out;
    for (const char* f : quiltora_test::BundledFiles())
        for (const auto& fig : quiltora_test::LoadBundledFile(f)) out.push_back(solver::MaskFromPieces(fig.pt));
    return out;
}

void Report(benchmark::State& state, std::vector<double> ms, int solved) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["figures"] = double(ms.size());
    state.counters["solved_pct"] = 100.0 * solved / double(ms.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["worst_ms"] = ms.back();
}

template <class F>
void OverAll(benchmark::State& state, F&& run) {
    const std::vector<solver::Mask> masks = Silhouettes();
    std::vector<double> ms;
    int solved = 0;
    for (auto _ : state) {
        ms.clear();
        solved = 0;
        for (const solver::Mask& m : masks) {
            const auto t0 = std::chrono::steady_clock::now();
            solved += run(m) ? 1 : 0;
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    Report(state, ms, solved);
}

void BM_SolveEveryBundledFigure(benchmark::State& state) {
    OverAll(state, [](const solver::Mask& m) { return solver::Solve(m).outcome == solver::Outcome::Solved; });
}
BENCHMARK(BM_SolveEveryBundledFigure)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CountEveryBundledFigure(benchmark::State& state) {
    OverAll(state, [](const solver::Mask& m) {
        const solver::CountResult r = solver::CountSolutions(m, 1000);
        return r.outcome == solver::Outcome::Solved && r.nCount > 0;
    });
}
BENCHMARK(BM_CountEveryBundledFigure)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
