// A solving drop against one that solves nothing: the headless game with a figure laid out
// but one piece, that piece dragged onto its place and away again, in turns, with the
// progress kept in a real state folder (a temporary one). Timed from the release taken
// out of the queue to the last pixels the game changed for it (the frame), so that what
// the game does after the frame (the progress write, at the idle point) is not counted
// and what it did before the frame is. Both kinds run in one game, in turns; the medians
// are the counters.
// Run: build/solving_drop_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "tests/support/picture_files.h"
#include "platform/headless/headless_backend.h"
#include "platform/message_queue.h"
#include "shell/run_game.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 300;  // solving drops; as many that solve nothing

// The back end of the run: the time of the last pixels changed.
class TimedBackend : public platform::headless::HeadlessBackend {
public:
    void SurfaceChanged(HWND hwnd, const RECT& rc) override {
        lastFrame = Clock::now();
        HeadlessBackend::SurfaceChanged(hwnd, rc);
    }
    Clock::time_point lastFrame{};
};

// A point inside piece k at its home in the staging box, and where the figure wants it.
POINT HomeInterior(int k) {
    static const POINT pts[7] = {{30, 30}, {30, 30}, {25, 25}, {32, 29}, {20, 17}, {20, 17}, {54, 29}};
    return pts[k];
}
POINT BuildOffset(int k) { return POINT{int16_t(100 * (k % 3) + 5), int16_t(100 + 100 * (k / 3))}; }

struct Results {
    std::vector<double> solving, other;  // seconds
    bool ok = false;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const Results& Run() {
    static Results r;
    static bool ran = false;
    if (ran) return r;
    ran = true;

    char tmpl[] = "/var/tmp/quiltora-drop-bench-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) return r;
    const std::string folder = made;
    setenv("HOME", (folder + "/home").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    std::filesystem::create_directories(folder + "/home");
    std::filesystem::create_directories(folder + "/state/quiltoras");
    std::ofstream(folder + "/state/quiltoras/resume") << "quiltoras resume 1\nnone\n";
    const std::string path = folder + "/grid.qui";
    std::ofstream(path, std::ios::binary) << picture_test::PictureFileBytes(1);

    TimedBackend s;
    s.Install();
    Clock::time_point released{};
    platform::SetMessageObserver([&](HWND, UINT msg, WPARAM, LPARAM) {
        if (msg == WM_LBUTTONUP) released = s.lastFrame = Clock::now();
    });

    s.PressInDialog("ABOUTDLG", IDOK);
    s.ChooseFile(path);
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
    for (int k = 0; k < 7; k++) {  // the last one 40 pixels below its place
        s.LeftClick(117 + 73 * k + 36, 64);
        const POINT p = HomeInterior(k), d = BuildOffset(k);
        s.LeftDrag(p.x, p.y, p.x + d.x, p.y + d.y + (k == 6 ? 40 : 0), 3);
    }
    const POINT place{int16_t(HomeInterior(6).x + BuildOffset(6).x), int16_t(HomeInterior(6).y + BuildOffset(6).y)};
    const POINT away{place.x, int16_t(place.y + 40)};
    bool solvedEachTime = true;
    for (int i = 0; i < kRounds; i++) {
        s.LeftDrag(away.x, away.y, place.x, place.y, 3);
        s.Do([&] {
            r.solving.push_back(std::chrono::duration<double>(s.lastFrame - released).count());
            solvedEachTime = solvedEachTime && SolvedShown() == 1;
        });
        s.LeftDrag(place.x, place.y, away.x, away.y, 3);
        s.Do([&] {
            r.other.push_back(std::chrono::duration<double>(s.lastFrame - released).count());
            solvedEachTime = solvedEachTime && SolvedShown() == 0;
            s.ClearRecord();
        });
    }
    s.MenuCommand(IDM_EXIT);
    char arg0[] = "quiltoras";
    char* argv[] = {arg0, nullptr};
    RunGame(1, argv);
    platform::SetMessageObserver(nullptr);
    // Every solve is in the file once the game closed.
    std::ifstream in(folder + "/state/quiltoras/progress");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool bAllKept = text.find(" solved " + std::to_string(kRounds) + " ") != std::string::npos;
    r.ok = solvedEachTime && bAllKept && int(r.solving.size()) == kRounds && int(r.other.size()) == kRounds;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return r;
}

void Report(benchmark::State& state, bool bSolving) {
    const Results& r = Run();
    if (!r.ok) {
        state.SkipWithError("the figure was not solved and unsolved at every drop, or a solve is not in the file");
        return;
    }
    const std::vector<double>& v = bSolving ? r.solving : r.other;
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(v[i++ % v.size()]);
    state.counters["median_ms"] = Median(v) * 1e3;
    state.counters["other_median_ms"] = Median(bSolving ? r.other : r.solving) * 1e3;
}

void BM_SolvingDrop(benchmark::State& state) { Report(state, true); }
void BM_NonSolvingDrop(benchmark::State& state) { Report(state, false); }
BENCHMARK(BM_SolvingDrop)->UseManualTime()->Iterations(kRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NonSolvingDrop)->UseManualTime()->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
