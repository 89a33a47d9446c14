// The figures' solutions: a queue of figures to count, one worker thread counting them
// with the solver, the results by figure key. The worker shares nothing with the game but
// this file's queue and results, under one lock: the solver works on its own set of pieces
// and the figure is copied in. At the exit the count under way is cut short and the worker
// joined before anything it uses goes.
#include "game/figure_solutions.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "game/solved_check.h"
#include "pictures/progress_store.h"
#include "solver/solver.h"

namespace {

struct Figure {
    POINT pts[7][6];
};

struct Entry {
    SolutionsState state = SolutionsState::Counting;
    int nCount = 0;
    bool bCapped = false;
    POINT ref = {};                   // the corner the layouts are relative to
    std::vector<FigureLayout> found;  // relative to ref
};

// The top left corner of the box of the figure's outlines.
POINT Corner(const POINT pts[7][6]) {
    POINT c = pts[0][0];
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) {
            if (pts[i][k].x < c.x) c.x = pts[i][k].x;
            if (pts[i][k].y < c.y) c.y = pts[i][k].y;
        }
    return c;
}

// How long a count may run: on the worker a few seconds; where it runs on the game's own
// thread (the browser build) no longer than the window may wait.
[[maybe_unused]] constexpr double kWorkerSeconds = 5.0;
[[maybe_unused]] constexpr double kInlineSeconds = 0.04;

Entry Count(const Figure& f, const std::atomic<bool>* pCancel, double fSeconds) {
    Entry e;
    e.ref = Corner(f.pts);
    const solver::Mask mask = solver::MaskFromPieces(f.pts);
    solver::Limits limits;
    limits.fMaxSeconds = fSeconds;
    limits.pCancel = pCancel;
    const solver::CountResult r = solver::CountSolutions(mask, kSolutionCap, limits, [&](const solver::Arrangement& a) {
        solved::Outline built, target;
        for (int i = 0; i < 7; i++) {
            built.piece[i] = a.piece[i].pt;
            target.piece[i] = f.pts[i];
        }
        return solved::CompareSilhouettes(built, target).bMatch;
    });
    if (r.outcome == solver::Outcome::GaveUp && !r.bCapped && r.solutions.empty()) {
        e.state = SolutionsState::Unknown;
        return e;
    }
    e.state = SolutionsState::Known;
    e.nCount = r.nCount;
    e.bCapped = r.bCapped || r.outcome == solver::Outcome::GaveUp;
    for (const solver::Arrangement& a : r.solutions) {
        FigureLayout l;
        for (int i = 0; i < 7; i++)
            for (int k = 0; k < 6; k++)
                l[i][k] = POINT{int16_t(a.piece[i].pt[k].x - e.ref.x), int16_t(a.piece[i].pt[k].y - e.ref.y)};
        e.found.push_back(l);
    }
    return e;
}

struct Counter {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::pair<uint64_t, Figure>> queue;
    std::map<uint64_t, Entry> entries;
    int nBusy = 0;
    bool bStop = false;
    std::atomic<bool> bCancel{false};  // cuts a count under way short at the exit
    std::thread worker;

    ~Counter() { Stop(); }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m);
            bStop = true;
            queue.clear();
        }
        bCancel = true;
        cv.notify_all();
        if (worker.joinable()) worker.join();
    }

    void Run() {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            cv.wait(lock, [this] { return bStop || !queue.empty(); });
            if (bStop) return;
            auto job = queue.front();
            queue.pop_front();
            ++nBusy;
            lock.unlock();
            Entry e = Count(job.second, &bCancel, kWorkerSeconds);
            lock.lock();
            entries[job.first] = std::move(e);
            --nBusy;
            cv.notify_all();
        }
    }
};

#ifdef __EMSCRIPTEN__
Counter& TheCounter() {
    static Counter c;
    return c;
}
#else
// A process forked from one with a worker (the tests' runs in a child) has no worker, and
// its copy of the lock may be held for ever: it starts a counter of its own and leaves the
// copy untouched.
Counter* counter = nullptr;
pid_t counterPid = 0;

Counter& TheCounter() {
    if (!counter || counterPid != getpid()) {
        counter = new Counter;  // never freed: the exit stops its worker, nothing more
        counterPid = getpid();
    }
    return *counter;
}

void StopCounting() {
    if (counter && counterPid == getpid()) counter->Stop();
}
#endif

// A figure an earlier run counted as having only its stored arrangement needs no count:
// *e is made known as that. False (and *e left alone) otherwise.
bool KeptAsOne(uint64_t key, Entry* e) {
    const FigureProgress p = ProgressOf(key);
    if (p.nSolutions != 1 || p.bSolutionsCapped) return false;
    e->state = SolutionsState::Known;
    e->nCount = 1;
    return true;
}

}  // namespace

void RequestFigureSolutions(const POINT pts[7][6]) {
    Counter& c = TheCounter();
    const uint64_t key = ProgressKey(pts);
    Figure f;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) f.pts[i][k] = pts[i][k];
#ifdef __EMSCRIPTEN__
    // No threads in the browser build: counted here, within a short limit of the solver's.
    if (c.entries.count(key)) return;
    if (KeptAsOne(key, &c.entries[key])) return;
    c.entries[key] = Count(f, nullptr, kInlineSeconds);
#else
    std::lock_guard<std::mutex> lock(c.m);
    if (c.entries.count(key)) return;
    if (KeptAsOne(key, &c.entries[key])) return;
    c.entries[key] = Entry{};  // counting
    if (!c.worker.joinable()) {
        // The solver's tables (statics of its own) are made here by a search cut off at
        // once, before the exit handler is registered: so they are destroyed only after it
        // has stopped the worker.
        solver::Limits once;
        once.nMaxNodes = 1;
        once.fMaxSeconds = 0.01;
        solver::Solve(solver::MaskFromPieces(pts), once);
        static bool bAtExit = false;  // a forked child inherits the handler
        if (!bAtExit) std::atexit(StopCounting);
        bAtExit = true;
        c.worker = std::thread([&c] { c.Run(); });
    }
    // The newest request first: it is the figure the player looks at.
    c.queue.emplace_front(key, f);
    c.cv.notify_all();
#endif
}

SolutionsState FigureSolutionsState(const POINT pts[7][6], int* nCount, bool* bCapped) {
    Counter& c = TheCounter();
    const uint64_t key = ProgressKey(pts);
    Entry e;
    e.state = SolutionsState::Unknown;
    {
        std::lock_guard<std::mutex> lock(c.m);
        auto it = c.entries.find(key);
        if (it != c.entries.end()) {
            e.state = it->second.state;
            e.nCount = it->second.nCount;
            e.bCapped = it->second.bCapped;
        }
    }
    if (e.state == SolutionsState::Known) {
        ProgressNoteSolutions(key, e.nCount, e.bCapped);  // a later run shows it at once
    } else {
        // Not counted in this run (or not yet): the count an earlier run kept.
        const FigureProgress p = ProgressOf(key);
        if (p.nSolutions > 0) {
            e.state = SolutionsState::Known;
            e.nCount = p.nSolutions;
            e.bCapped = p.bSolutionsCapped;
        }
    }
    if (nCount) *nCount = e.nCount;
    if (bCapped) *bCapped = e.bCapped;
    return e.state;
}

std::string SolutionCountText(const POINT pts[7][6]) {
    int n = 0;
    bool bCapped = false;
    switch (FigureSolutionsState(pts, &n, &bCapped)) {
        case SolutionsState::Counting: return "counting...";
        case SolutionsState::Unknown: return "";
        case SolutionsState::Known: break;
    }
    if (bCapped) return std::to_string(n) + " or more solutions";
    return n == 1 ? "1 solution" : std::to_string(n) + " solutions";
}

std::vector<FigureLayout> FigureLayoutsAt(const POINT pts[7][6]) {
    std::vector<FigureLayout> out;
    FigureLayout stored;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) stored[i][k] = pts[i][k];
    out.push_back(stored);
    Counter& c = TheCounter();
    std::lock_guard<std::mutex> lock(c.m);
    auto it = c.entries.find(ProgressKey(pts));
    if (it == c.entries.end() || it->second.state != SolutionsState::Known) return out;
    const POINT at = Corner(pts);
    for (const FigureLayout& rel : it->second.found) {
        FigureLayout l;
        for (int i = 0; i < 7; i++)
            for (int k = 0; k < 6; k++) l[i][k] = POINT{int16_t(rel[i][k].x + at.x), int16_t(rel[i][k].y + at.y)};
        out.push_back(l);
    }
    return out;
}

void WaitForFigureSolutions(void) {
#ifndef __EMSCRIPTEN__
    Counter& c = TheCounter();
    std::unique_lock<std::mutex> lock(c.m);
    c.cv.wait(lock, [&c] { return c.queue.empty() && c.nBusy == 0; });
#endif
}
