// Start-up cost of the game against a minimal Qt Widgets window built in the same tree:
// the time from starting the program to the end of its first paint on the screen, and
// its peak memory. Each program runs as a child process that ends at its first paint.
//
//   cmake --build build --target startup_bench quiltoras minimal_window
//   build/startup_bench
//
// prints both programs' figures and the ratios (game / minimal). Without a display it
// uses Qt's offscreen platform.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
    double ms = 0;      // start to exit, which the probe makes the end of the first paint
    long peakKb = 0;    // ru_maxrss of the child
    bool ok = false;
};

std::string Beside(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

Run RunOnce(const std::string& path) {
    Run r;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("QUILTORA_STARTUP_PROBE", "1", 1);
        if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        if (!freopen("/dev/null", "w", stderr)) _exit(126);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return r;
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.peakKb = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

struct Summary {
    std::vector<double> ms;
    long peakKb = 0;
    double Median() const {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
};

Summary g_game, g_minimal;

void Measure(benchmark::State& state, const char* program, Summary* summary) {
    std::string path = Beside(program);
    for (auto _ : state) {
        Run r = RunOnce(path);
        if (!r.ok) {
            state.SkipWithError((std::string(program) + " did not reach its first paint").c_str());
            return;
        }
        state.SetIterationTime(r.ms / 1000.0);
        summary->ms.push_back(r.ms);
        summary->peakKb = std::max(summary->peakKb, r.peakKb);
    }
    state.counters["peak_kB"] = double(summary->peakKb);
}

void BM_GameStartToFirstPaint(benchmark::State& state) { Measure(state, "quiltoras", &g_game); }
void BM_MinimalQtWindowStartToFirstPaint(benchmark::State& state) { Measure(state, "minimal_window", &g_minimal); }

BENCHMARK(BM_MinimalQtWindowStartToFirstPaint)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStartToFirstPaint)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_game.ms.empty() || g_minimal.ms.empty()) return 1;
    double gm = g_game.Median(), mm = g_minimal.Median();
    std::printf("\nstart to first paint (median): game %.1f ms, minimal Qt window %.1f ms, ratio %.2f\n", gm, mm,
                gm / mm);
    std::printf("peak memory: game %ld kB, minimal Qt window %ld kB, ratio %.2f\n", g_game.peakKb, g_minimal.peakKb,
                double(g_game.peakKb) / double(g_minimal.peakKb));
    return 0;
}
