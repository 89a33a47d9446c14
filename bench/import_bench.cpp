// Figures from pictures: every bundled figure drawn as an image (antialiased, at the board's
// scale, twice and five times it, every fourth with noise and uneven light), read by
// SilhouetteFromImage and solved by SolveSilhouette, with the share solved and the median,
// 90th percentile and worst time of the two together and of the solving alone; and a
// photo-like 4000 x 3000 JPEG of one figure through quiltoras-import, its whole run timed
// and its peak memory read.
// Run: build/import_bench
#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "solver/silhouette_image.h"
#include "solver/solver.h"
#include "tests/support/bundled_figures.h"
#include "tests/support/figure_image.h"

namespace fs = std::filesystem;

namespace {

using Figure = quiltora_test::BundledFigure;

std::vector<Figure> Figures() {
    std::vector<Figure> out;
    for (const char* f : quiltora_test::BundledFiles())
        for (const Figure& fig : quiltora_test::LoadBundledFile(f)) out.push_back(fig);
    return out;
}

figure_image::Style StyleAt(double scale, size_t n) {
    figure_image::Style st;
    st.fScale = scale;
    st.nSamples = scale > 3 ? 2 : 4;
    st.nSeed = unsigned(n + 1);
    if (n % 4 == 3) {
        st.fNoise = 12;
        st.fUnevenLight = 0.3;
    }
    return st;
}

// Every figure at state.range(0) tenths of the board's scale: the drawing is not timed.
void BM_DrawnFigures(benchmark::State& state) {
    const std::vector<Figure> figs = Figures();
    const double scale = double(state.range(0)) / 10.0;
    std::vector<double> ms, solveMs;
    int solved = 0;
    for (auto _ : state) {
        ms.clear();
        solveMs.clear();
        solved = 0;
        for (size_t n = 0; n < figs.size(); n++) {
            const solver::Image img = figure_image::DrawFigure(figs[n].pt, StyleAt(scale, n));
            const auto t0 = std::chrono::steady_clock::now();
            const solver::Silhouette s = solver::SilhouetteFromImage(img);
            solver::Limits limits;
            limits.fMaxSeconds = 2;
            const solver::Result r = solver::SolveSilhouette(s, limits);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            solveMs.push_back(r.fMs);
            solved += r.outcome == solver::Outcome::Solved;
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["figures"] = double(ms.size());
    state.counters["solved_pct"] = 100.0 * solved / double(ms.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["worst_ms"] = ms.back();
    // The solving alone, from the silhouette read.
    std::sort(solveMs.begin(), solveMs.end());
    state.counters["solve_median_ms"] = solveMs[solveMs.size() / 2];
    state.counters["solve_p90_ms"] = solveMs[solveMs.size() * 9 / 10];
    state.counters["solve_worst_ms"] = solveMs.back();
}
BENCHMARK(BM_DrawnFigures)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

// A figure photographed: 4000 x 3000, grey noise and light falling off across it, saved as
// a JPEG; quiltoras-import run on it as a user runs it.
void BM_PhotoThroughTheProgram(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("import_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string jpeg = (dir / "photo.jpg").string(), qui = (dir / "OUT.QUI").string();
    {
        const std::string path = std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/ANIMALS.QUI";
        SetPictureFileName(path.c_str());
        LoadPics();
        figure_image::Style st;
        st.nSamples = 1;
        st.fNoise = 10;
        st.fUnevenLight = 0.35;
        // The figure some 2400 pixels high in a 4000 x 3000 frame.
        int y0 = 1 << 30, y1 = -(1 << 30), x0 = 1 << 30, x1 = -(1 << 30);
        for (int j = 0; j < 7; j++)
            for (int k = 0; k < 4; k++)
                y0 = std::min(y0, int(ptPics[0][j][k].y)), y1 = std::max(y1, int(ptPics[0][j][k].y)),
                x0 = std::min(x0, int(ptPics[0][j][k].x)), x1 = std::max(x1, int(ptPics[0][j][k].x));
        st.fScale = 2400.0 / (y1 - y0);
        st.nMargin = 0;
        const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
        std::vector<std::vector<figure_image::Interval>> polys(7);
        for (int j = 0; j < 7; j++)
            for (int k = 0; k < 4; k++) polys[size_t(j)].push_back({double(ptPics[0][j][k].x), double(ptPics[0][j][k].y)});
        const solver::Image img = figure_image::Draw(
            [&](double y) {
                std::vector<figure_image::Interval> out;
                for (const auto& p : polys) figure_image::PolygonSpans(p, y, out);
                return out;
            },
            cx - 2000 / st.fScale, cy - 1500 / st.fScale, cx + 2000 / st.fScale, cy + 1500 / st.fScale, st);
        QImage q(reinterpret_cast<const uchar*>(img.argb.data()), img.nWidth, img.nHeight, img.nWidth * 4,
                 QImage::Format_ARGB32);
        q.save(QString::fromStdString(jpeg), "JPG", 90);
    }
    const std::string program = std::string(QUILTORA_BINARY_DIR) + "/quiltoras-import";
    long rssKb = 0;
    int status = -1;
    for (auto _ : state) {
        fs::remove(qui);
        pid_t pid = fork();
        if (pid == 0) {
            if (!freopen("/dev/null", "w", stdout)) _exit(127);
            execl(program.c_str(), program.c_str(), jpeg.c_str(), "--out", qui.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int st = 0;
        rusage use{};
        wait4(pid, &st, 0, &use);
        status = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
        rssKb = std::max(rssKb, long(use.ru_maxrss));
    }
    state.counters["exit_status"] = status;
    state.counters["peak_rss_mb"] = double(rssKb) / 1024.0;
    fs::remove_all(dir);
}
BENCHMARK(BM_PhotoThroughTheProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
