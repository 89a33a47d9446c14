// What a hint costs the game when the progress file is large: the write of the whole file
// under its lock, when no other copy wrote it since (nothing read) and when one did (the
// file read again and merged). Run: build/progress_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pictures/progress_store.h"

namespace {

uint64_t KeyOf(int n) { return 0x9e3779b97f4a7c15ull * uint64_t(n + 1); }

// A state folder of its own holding a progress file of n figures.
std::string StateWith(int nFigures) {
    char tmpl[] = "/tmp/quiltora-progress-bench-XXXXXX";
    const std::string home = mkdtemp(tmpl);
    setenv("XDG_STATE_HOME", home.c_str(), 1);
    std::filesystem::create_directories(home + "/quiltoras");
    std::string text = "quiltoras progress 1\n";
    for (int i = 0; i < nFigures; i++) text += ProgressKeyText(KeyOf(i)) + " solved 1 seen 0 hints 0 clean 1\n";
    std::ofstream(home + "/quiltoras/progress", std::ios::binary) << text;
    ProgressReset();
    return home;
}

void BM_HintWrite(benchmark::State& state) {
    const std::string home = StateWith(int(state.range(0)));
    const bool bOtherWrote = state.range(1) != 0;
    ProgressRecordHint(KeyOf(0));
    for (auto _ : state) {
        if (bOtherWrote) {
            state.PauseTiming();
            // What another copy's write does to the file: a new one in its place.
            std::filesystem::copy_file(home + "/quiltoras/progress", home + "/quiltoras/other",
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::rename(home + "/quiltoras/other", home + "/quiltoras/progress");
            state.ResumeTiming();
        }
        ProgressRecordHint(KeyOf(0));
    }
    state.counters["figures"] = double(state.range(0));
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_HintWrite)->ArgNames({"figures", "other_wrote"})->ArgsProduct({{1000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
