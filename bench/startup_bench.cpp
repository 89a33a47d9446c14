// Start-up cost of the game against a minimal Qt Widgets window built in the same tree:
// the time from starting the program to the end of its first paint on the screen, and
// its peak memory. Each program runs as a child process that ends at its first paint.
//
//   cmake --build build --target startup_bench quiltoras minimal_window
//   build/startup_bench [pairs]
//
// starts the two in turns and prints both programs' figures and the ratios (game /
// minimal). Without a display it uses Qt's offscreen platform.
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // The two programs are started in turns (pairs, each pair in the other order than the
    // one before), so that both meet the machine in the same state; the ratio is taken
    // pair by pair.
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string game = Beside("quiltoras"), minimal = Beside("minimal_window");
    std::vector<double> gameMs, minimalMs, ratios;
    long gamePeak = 0, minimalPeak = 0;
    for (int i = 0; i < pairs; ++i) {
        Run g, m;
        if (i % 2 == 0) {
            m = RunOnce(minimal);
            g = RunOnce(game);
        } else {
            g = RunOnce(game);
            m = RunOnce(minimal);
        }
        if (!g.ok || !m.ok) {
            std::fprintf(stderr, "%s did not reach its first paint\n", g.ok ? "minimal_window" : "quiltoras");
            return 1;
        }
        gameMs.push_back(g.ms);
        minimalMs.push_back(m.ms);
        ratios.push_back(g.ms / m.ms);
        gamePeak = std::max(gamePeak, g.peakKb);
        minimalPeak = std::max(minimalPeak, m.peakKb);
    }
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    std::printf("start to first paint, %d pairs (medians): game %.1f ms, minimal Qt window %.1f ms, ratio %.2f "
                "(middle half of the pairs %.2f to %.2f)\n",
                pairs, Median(gameMs), Median(minimalMs), Median(ratios), sorted[sorted.size() / 4],
                sorted[(sorted.size() * 3) / 4]);
    std::printf("peak memory: game %ld kB, minimal Qt window %ld kB, ratio %.2f\n", gamePeak, minimalPeak,
                double(gamePeak) / double(minimalPeak));
    return 0;
}
