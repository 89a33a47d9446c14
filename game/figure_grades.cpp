// The figures' grades: a queue of figures to grade and one worker thread grading them with
// the solver, the results by figure key. As with the solution counts, the worker shares
// nothing with the game but this file's queue and results, under one lock; the figure's
// mask is made on the game's thread and copied in. At the exit the grading under way is cut
// short and the worker joined.
#include "game/figure_grades.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "pictures/progress_store.h"
#include "solver/figure_grade.h"
#include "solver/solver.h"

namespace {

struct Entry {
    GradeState state = GradeState::Grading;
    int nGrade = 0;
};

[[maybe_unused]] constexpr double kWorkerSeconds = 5.0;
[[maybe_unused]] constexpr double kInlineSeconds = 0.04;

Entry Grade(const solver::Mask& mask, const std::atomic<bool>* pCancel, double fSeconds) {
    solver::Limits limits;
    limits.fMaxSeconds = fSeconds;
    limits.pCancel = pCancel;
    const solver::FigureGrade g = solver::GradeOfMask(mask, limits);
    if (g.nGrade < 1) return Entry{GradeState::Unknown, 0};  // cut off, or nothing lays it
    return Entry{GradeState::Known, g.nGrade};
}

struct Grader {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::pair<uint64_t, solver::Mask>> queue;
    std::map<uint64_t, Entry> entries;
    int nBusy = 0;
    bool bStop = false;
    std::atomic<bool> bCancel{false};
    std::thread worker;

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
            Entry e = Grade(job.second, &bCancel, kWorkerSeconds);
            lock.lock();
            entries[job.first] = e;
            --nBusy;
            cv.notify_all();
        }
    }
};

#ifdef __EMSCRIPTEN__
Grader& TheGrader() {
    static Grader g;
    return g;
}
#else
// A process forked from one with a worker has none, and its copy of the lock may be held
// for ever: it starts a grader of its own and leaves the copy alone.
Grader* grader = nullptr;
pid_t graderPid = 0;

Grader& TheGrader() {
    if (!grader || graderPid != getpid()) {
        grader = new Grader;  // never freed: the exit stops its worker, nothing more
        graderPid = getpid();
    }
    return *grader;
}

void StopGrading() {
    if (grader && graderPid == getpid()) grader->Stop();
}
#endif

}  // namespace

void RequestFigureGrade(const POINT pts[7][6]) {
    Grader& g = TheGrader();
    const uint64_t key = ProgressKey(pts);
#ifdef __EMSCRIPTEN__
    if (g.entries.count(key)) return;
    g.entries[key] = Grade(solver::MaskFromPieces(pts), nullptr, kInlineSeconds);
#else
    std::lock_guard<std::mutex> lock(g.m);
    if (g.entries.count(key)) return;
    const solver::Mask mask = solver::MaskFromPieces(pts);
    g.entries[key] = Entry{};  // grading
    if (!g.worker.joinable()) {
        // The solver's tables are made here, before the exit handler is registered, so that
        // they outlive the worker (as the solution counter does).
        solver::Limits once;
        once.nMaxNodes = 1;
        once.fMaxSeconds = 0.01;
        solver::Solve(mask, once);
        static bool bAtExit = false;  // a forked child inherits the handler
        if (!bAtExit) std::atexit(StopGrading);
        bAtExit = true;
        g.worker = std::thread([&g] { g.Run(); });
    }
    g.queue.emplace_back(key, mask);  // in the order asked: the browser asks in reading order
    g.cv.notify_all();
#endif
}

GradeState FigureGradeState(const POINT pts[7][6], int* nGrade) {
    Grader& g = TheGrader();
    Entry e{GradeState::Unknown, 0};
    {
#ifndef __EMSCRIPTEN__
        std::lock_guard<std::mutex> lock(g.m);
#endif
        auto it = g.entries.find(ProgressKey(pts));
        if (it != g.entries.end()) e = it->second;
    }
    if (nGrade) *nGrade = e.nGrade;
    return e.state;
}

void WaitForFigureGrades(void) {
#ifndef __EMSCRIPTEN__
    Grader& g = TheGrader();
    std::unique_lock<std::mutex> lock(g.m);
    g.cv.wait(lock, [&g] { return g.queue.empty() && g.nBusy == 0; });
#endif
}
