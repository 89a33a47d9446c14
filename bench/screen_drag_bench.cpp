// What a drag step costs on a real screen: the game's CPU time for one mouse move of a
// drag (the message, the inverted outlines, the scaled copy of the changed square and its
// copy to the X server) against a minimal Qt widget that repaints a square of the same
// size at the same scale. Both run in this one process, one after the other, at 2x, 3x
// and 4x (the view is made exactly 640 x 480 times the factor).
//
//   Xvfb :7 -screen 0 2600x2000x24 &
//   DISPLAY=:7 build/screen_drag_bench [steps]
//
// Needs an X display without a window manager (the bench sizes the window itself).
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
#include <vector>

#include "QUILTORA.h"
#include "platform/backend.h"
#include "platform/desktop/desktop_main.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/sdl_audio.h"
#include "shell/run_game.h"

namespace pd = platform::desktop;

namespace {

double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The minimal widget: a picture already at the shown size, of which each paint copies the
// exposed part.
class MinimalView : public QWidget {
public:
    explicit MinimalView(QImage image) : image_(std::move(image)) { setAttribute(Qt::WA_OpaquePaintEvent); }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(e->rect(), image_, e->rect());
        ++paints;
    }

private:
    QImage image_;
};

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

struct Result {
    int factor = 0;
    double game = 0;     // us of CPU a step
    double minimal = 0;
    QRect square;        // the changed square of one step, in view pixels
};

constexpr int kFactors[] = {2, 3, 4};
int g_steps = 400;
std::vector<Result> g_results;

int RunProgram() {
    static char name[] = "quiltoras";
    static char* argv[] = {name, nullptr};
    return RunGame(1, argv);
}

// The square's outline box in client pixels, grown by the step's travel.
QRect OutlineBox(int travel) {
    int l = 9999, t = 9999, r = -9999, b = -9999;
    for (int i = 0; i < 4; ++i) {
        l = std::min<int>(l, SHAPE[3].ptcurr[i].x);
        t = std::min<int>(t, SHAPE[3].ptcurr[i].y);
        r = std::max<int>(r, SHAPE[3].ptcurr[i].x);
        b = std::max<int>(b, SHAPE[3].ptcurr[i].y);
    }
    return QRect(QPoint(l, t), QPoint(r + travel + 1, b + 1));
}

void MeasureGame(pd::QtBackend& backend) {
    PaintCounter counter;
    enum { About, Stage, Size, Press, Step, Release, Exit } stage = About;
    size_t which = 0;
    int sent = 0, seen = 0;
    double start = 0;
    QPoint at;
    const int travel = 6;  // client pixels a step
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        pd::SurfaceView* v = w->view();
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
                int f = kFactors[which];
                QSize want(640 * f, 480 * f);
                if (v->size() != want) {
                    w->showNormal();
                    w->setGeometry(0, 0, want.width(), want.height() + w->menuBar()->height());
                    return;
                }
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
                sent = seen = 0;
                stage = Step;
                return;
            case Step: {
                if (counter.paints == seen && sent > 0) return;  // the last step has not reached the screen
                seen = counter.paints;
                if (sent == 0) start = CpuMicros();
                if (sent == g_steps) {
                    Result r;
                    r.factor = kFactors[which];
                    r.game = (CpuMicros() - start) / g_steps;
                    QRect box = OutlineBox(travel);
                    r.square = QRect(box.topLeft() * r.factor, box.size() * r.factor);
                    g_results.push_back(r);
                    stage = Release;
                    return;
                }
                int f = kFactors[which];
                QPoint to = at + QPoint((sent % 2 == 0 ? travel : 0) * f, 0);
                SendMouse(v, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
                ++sent;
                return;
            }
            case Release:
                SendMouse(v, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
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

void MeasureMinimal(Result& r) {
    QImage image(640 * r.factor, 480 * r.factor, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(224, 224, 224));
    MinimalView view(image);
    view.setGeometry(0, 0, image.width(), image.height());
    view.show();
    int sent = 0, seen = -1;
    double start = 0;
    bool done = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!view.isVisible() || view.paints == 0) return;
        if (seen == view.paints) return;
        seen = view.paints;
        if (sent == 0) start = CpuMicros();
        if (sent == g_steps) {
            r.minimal = (CpuMicros() - start) / g_steps;
            done = true;
            timer.stop();
            return;
        }
        view.update(r.square);
        ++sent;
    });
    timer.start();
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "screen_drag_bench needs an X display (Xvfb :7 -screen 0 2600x2000x24)\n");
        return 2;
    }
    if (argc > 1) g_steps = std::max(10, std::atoi(argv[1]));
    QApplication app(argc, argv);
    pd::ApplyProgramIdentity({"QUILTORAs", "quiltoras", "icons/hicolor/32x32/apps/quiltoras.png"});
    pd::SdlAudio audio;
    pd::QtBackend backend(&audio);
    platform::SetBackend(&backend);
    MeasureGame(backend);
    platform::SetBackend(nullptr);
    for (Result& r : g_results) MeasureMinimal(r);
    std::printf("| Scale | Changed square | Game, CPU per step | Minimal Qt widget | Ratio |\n|---|---|---|---|---|\n");
    for (const Result& r : g_results)
        std::printf("| %dx | %d x %d | %.0f us | %.0f us | %.2f |\n", r.factor, r.square.width(), r.square.height(),
                    r.game, r.minimal, r.minimal > 0 ? r.game / r.minimal : 0.0);
    return g_results.size() == std::size(kFactors) ? 0 : 1;
}
