// What a drag step costs on a real screen: the game's CPU time for one mouse move of a
// drag (the mouse event, the message, the inverted outlines, the scaled copy of the
// changed square and its copy to the X server) against a minimal Qt widget that gets the
// same mouse move and repaints the same square at the same scale. Both run in this one
// process, side by side, at 2x, 3x and 4x (the view is made exactly 640 x 480 times the
// factor), in short blocks taken in turns (game, widget, game, ...), so that both meet the
// same machine; the figures are the medians of the blocks.
//
//   Xvfb :7 -screen 0 5200x2000x24 &
//   DISPLAY=:7 build/screen_drag_bench [steps a block] [blocks of each]
//
// Needs an X display without a window manager (the bench places the windows itself).
#include <time.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "QUILTORA.h"
#include "platform/backend.h"
#include "platform/desktop/desktop_main.h"
#include "platform/desktop/dialog_window.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/surface_view.h"
#include "shell/run_game.h"

namespace pd = platform::desktop;

namespace {

double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Counts the paints a widget gets and keeps the last one's rectangle.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QRect last;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            last = static_cast<QPaintEvent*>(e)->rect();
        }
        return false;
    }
};

// The yardstick: a minimal Qt widget doing what a drag step needs at the least. Each mouse
// move repaints the square the game's step repaints, copying it from a picture already at
// the shown size.
class MinimalView : public QWidget {
public:
    explicit MinimalView(QImage image) : image_(std::move(image)) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QRect square;

protected:
    void mouseMoveEvent(QMouseEvent*) override { update(square); }
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(e->rect(), image_, e->rect());
    }

private:
    QImage image_;
};

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Result {
    int factor = 0;
    QRect square;                      // the changed square of one step, in view pixels
    std::vector<double> game, minimal;  // us of CPU a step, one figure a block
};

constexpr int kFactors[] = {2, 3, 4};
int g_steps = 50;   // steps a block
int g_rounds = 40;  // blocks of each, taken in turns: short ones, so that both meet the same machine
std::vector<Result> g_results;

int RunProgram() {
    static char name[] = "quiltoras";
    static char* argv[] = {name, nullptr};
    return RunGame(1, argv);
}

// One block of drag steps: a move sent, and the next only once the last one's paint is
// done. Returns false while the block runs, true (with the CPU per step) at its end.
class Block {
public:
    void Start(int paintsNow, int steps = g_steps) {
        steps_ = steps;
        sent_ = 0;
        seen_ = paintsNow;
        start_ = CpuMicros();
    }
    // Call at every turn of the event loop; send(i) sends step i.
    bool Turn(int paintsNow, const std::function<void(int)>& send, double* perStep) {
        if (sent_ > 0 && paintsNow == seen_) return false;  // the last step has not been painted
        seen_ = paintsNow;
        if (sent_ == steps_) {
            *perStep = (CpuMicros() - start_) / steps_;
            return true;
        }
        send(sent_++);
        return false;
    }

private:
    int steps_ = 0, sent_ = 0, seen_ = 0;
    double start_ = 0;
};

void Measure(pd::QtBackend& backend) {
    // Both sides' paints are counted the same way, by a filter on the view.
    PaintCounter counter, minimalCounter;
    enum { About, Stage, Size, Press, Probe, GameBlock, MinimalBlock, Release, Exit } stage = About;
    size_t which = 0;
    int round = 0;
    QPoint at, minimalAt;
    const int travel = 6;  // client pixels a step
    std::unique_ptr<MinimalView> minimal;
    Block block;
    Result result;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        pd::SurfaceView* v = w->view();
        const int f = kFactors[which];
        auto gameStep = [&](int i) {
            SendMouse(v, QEvent::MouseMove, at + QPoint((i % 2 == 0 ? travel : 0) * f, 0), Qt::NoButton,
                      Qt::LeftButton);
        };
        auto minimalStep = [&](int i) {
            SendMouse(minimal.get(), QEvent::MouseMove, minimalAt + QPoint((i % 2 == 0 ? travel : 0) * f, 0),
                      Qt::NoButton, Qt::LeftButton);
        };
        double perStep = 0;
        switch (stage) {
            case About:
                if (!backend.dialog()) return;
                backend.dialog()->reject();
                v->installEventFilter(&counter);
                stage = Stage;
                return;
            case Stage: {
                if (backend.dialog()) return;
                QPoint bar = v->ClientToView(117 + 73 * 3 + 36, 64);
                SendMouse(v, QEvent::MouseButtonPress, bar, Qt::LeftButton, Qt::LeftButton);
                SendMouse(v, QEvent::MouseButtonRelease, bar, Qt::LeftButton, Qt::NoButton);
                QPoint from = v->ClientToView(32, 29), to = v->ClientToView(182, 229);
                SendMouse(v, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
                for (int i = 1; i <= 4; ++i)
                    SendMouse(v, QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton);
                SendMouse(v, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
                stage = Size;
                return;
            }
            case Size: {
                QSize want(640 * f, 480 * f);
                if (v->size() != want) {
                    w->showNormal();
                    w->setGeometry(0, 0, want.width(), want.height() + w->menuBar()->height());
                    return;
                }
                if (!minimal) {
                    // Beside the game's window, so that neither covers the other.
                    QImage image(want, QImage::Format_ARGB32_Premultiplied);
                    image.fill(QColor(224, 224, 224));
                    minimal = std::make_unique<MinimalView>(image);
                    minimal->setGeometry(want.width() + 20, 0, want.width(), want.height());
                    minimalCounter.paints = 0;
                    minimal->installEventFilter(&minimalCounter);
                    minimal->show();
                }
                if (minimalCounter.paints == 0) return;
                stage = Press;
                return;
            }
            case Press:
                if (nDragOn || SHAPE[3].nShapeOnBoard != 1) return;
                at = v->ClientToView(182, 229);
                SendMouse(v, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                // Past the drag distance, so that the drag has begun before the steps count.
                SendMouse(v, QEvent::MouseMove, at + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
                SendMouse(v, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                minimalAt = at;
                SendMouse(minimal.get(), QEvent::MouseButtonPress, minimalAt, Qt::LeftButton, Qt::LeftButton);
                block.Start(counter.paints, 4);
                stage = Probe;
                return;
            case Probe: {
                // A few steps first: they show the square the game repaints, which the
                // yardstick then repaints too.
                if (!block.Turn(counter.paints, gameStep, &perStep)) return;
                result = Result();
                result.factor = f;
                result.square = counter.last;
                minimal->square = counter.last;
                round = 0;
                block.Start(counter.paints);
                stage = GameBlock;
                return;
            }
            case GameBlock:
                if (!block.Turn(counter.paints, gameStep, &perStep)) return;
                result.game.push_back(perStep);
                block.Start(minimalCounter.paints);
                stage = MinimalBlock;
                return;
            case MinimalBlock:
                if (!block.Turn(minimalCounter.paints, minimalStep, &perStep)) return;
                result.minimal.push_back(perStep);
                if (++round < g_rounds) {
                    block.Start(counter.paints);
                    stage = GameBlock;
                    return;
                }
                g_results.push_back(result);
                stage = Release;
                return;
            case Release:
                SendMouse(v, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
                SendMouse(minimal.get(), QEvent::MouseButtonRelease, minimalAt, Qt::LeftButton, Qt::NoButton);
                minimal.reset();
                if (++which < std::size(kFactors)) {
                    stage = Size;
                } else {
                    stage = Exit;
                }
                return;
            case Exit:
                if (nDragOn) return;
                timer.stop();
                w->ActionFor(10)->trigger();
                return;
        }
    });
    timer.start();
    RunProgram();
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "screen_drag_bench needs an X display (Xvfb :7 -screen 0 5200x2000x24)\n");
        return 2;
    }
    if (argc > 1) g_steps = std::max(10, std::atoi(argv[1]));
    if (argc > 2) g_rounds = std::max(1, std::atoi(argv[2]));
    QApplication app(argc, argv);
    pd::ApplyProgramIdentity({"QUILTORAs", "quiltoras", "icons/hicolor/32x32/apps/quiltoras.png"});
    pd::SdlAudio audio;
    pd::QtBackend backend(&audio);
    platform::SetBackend(&backend);
    Measure(backend);
    platform::SetBackend(nullptr);
    // The ratio is taken pair by pair (a game block and the widget's block after it), so
    // that what changes on the machine between pairs falls out: their median, and the
    // middle half of them.
    std::printf("| Scale | Changed square | Game, CPU per step | Minimal Qt widget | Ratio | Middle half of the pairs |\n"
                "|---|---|---|---|---|---|\n");
    for (const Result& r : g_results) {
        const double game = Median(r.game), minimal = Median(r.minimal);
        std::vector<double> ratios;
        for (size_t i = 0; i < r.game.size() && i < r.minimal.size(); ++i)
            if (r.minimal[i] > 0) ratios.push_back(r.game[i] / r.minimal[i]);
        std::sort(ratios.begin(), ratios.end());
        const double low = ratios.empty() ? 0.0 : ratios[ratios.size() / 4];
        const double high = ratios.empty() ? 0.0 : ratios[(ratios.size() * 3) / 4];
        std::printf("| %dx | %d x %d | %.0f us | %.0f us | %.2f | %.2f to %.2f |\n", r.factor, r.square.width(),
                    r.square.height(), game, minimal, Median(ratios), low, high);
    }
    return g_results.size() == std::size(kFactors) ? 0 : 1;
}
