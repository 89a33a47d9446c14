// The real program on the desktop back end and Qt's offscreen platform: it starts, paints,
// answers a click as the headless back end does, mirrors its menu model, shows the About
// box, carries its icon and opens its help beside the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QIcon>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop/desktop_main.h"
#include "platform/desktop/dialog_window.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/help_viewer.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/surface_view.h"
#include "tests/support/desktop_app.h"

namespace pd = platform::desktop;
using quiltora_test::App;
using quiltora_test::Poll;

// ---- The real program on the offscreen platform -------------------------------------------

#include <QAction>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <sys/wait.h>

#include "QUILTORA.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/surface.h"
#include "platform/window_table.h"
#include "shell/run_game.h"
#include "tests/support/headless_game.h"

namespace {

using quiltora_test::RunProgram;
using quiltora_test::SendMouse;

// The client area that both runs draw, 640 x 480, so every full pixel vector here holds 307200
// entries and pixel (x, y) sits at y * kW + x. The scaled references are built from it too.
constexpr int kW = 640, kH = 480;

// The click: on the shape bar's first button, which stages its piece.
constexpr int kClickX = 150, kClickY = 60;

// Copies the game's own unscaled surface, so the result outlives the window. It must be called
// while the program runs: without a surface it returns an empty vector, which Differences counts
// as wholly different.
std::vector<uint32_t> MainPixels() {
    platform::Surface* s = platform::GetWindowSurface(platform::MainWindow());
    if (!s) return {};
    return s->pixels;
}

// Runs the program on the headless back end in a child process (the game's globals
// start fresh there) and returns the main window's pixels after the same steps.
std::vector<uint32_t> HeadlessPixelsAfterClick() {
    // The child draws and sends its pixels through this pipe, and the parent only collects them. A
    // pipe, a fork or a child that fails ends in an empty vector, which the caller asserts on.
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        platform::headless::HeadlessBackend hb;
        hb.Install();
        // The steps are all given before RunProgram, because that call returns only when the
        // program has exited. They run in this order, so the About box is closed before the click
        // and the pixels are taken before Exit.
        hb.PressInDialog("ABOUTDLG", IDOK);
        hb.LeftClick(kClickX, kClickY);
        std::vector<uint32_t> pixels;
        // Copied during the run: after Exit no window is left to read a surface from.
        hb.Do([&] { pixels = MainPixels(); });
        hb.MenuCommand(IDM_EXIT);
        RunProgram();
        // Four bytes a pixel make 1228800 bytes, more than a pipe usually buffers. One write may
        // therefore take only a part, and the loop goes on from where it stopped.
        size_t bytes = pixels.size() * 4;
        const char* p = reinterpret_cast<const char*>(pixels.data());
        while (bytes > 0) {
            ssize_t n = write(fds[1], p, bytes);
            if (n <= 0) break;
            p += n;
            bytes -= size_t(n);
        }
        close(fds[1]);
        // Leaves without running exit handlers or static destructors, and without flushing output
        // buffers copied from the parent, so the child never goes on into the test runner.
        _exit(0);
    }
    // The parent must drop its copy of the write end. While it stayed open, read would never
    // report end of file, and a child that died early would leave the parent waiting for ever.
    close(fds[1]);
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    char* p = reinterpret_cast<char*>(pixels.data());
    size_t want = pixels.size() * 4, got = 0;
    while (got < want) {
        ssize_t n = read(fds[0], p + got, want - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fds[0]);
    int status = 0;
    // Reaped only after the reading is done. Waiting first could block both sides: the child on a
    // full pipe, the parent on the child.
    waitpid(pid, &status, 0);
    // A short transfer counts as a failed run, so a half-filled picture is never compared.
    if (got != want) return {};
    return pixels;
}

// Renders the view into an image counted in physical pixels, the unit the placement is used in
// below. RGB32 makes pixel() return 0xFFRRGGBB, whatever format the grab had.
QImage Shot(pd::SurfaceView* view) {
    QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.setDevicePixelRatio(1);
    return shot;
}

// What the view shows, read back to client pixels: the middle of each pixel's square.
std::vector<uint32_t> ShownPixels(pd::SurfaceView* view) {
    QImage shot = Shot(view);
    platform::Placement p = view->placement();
    std::vector<uint32_t> out(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            platform::ClientPoint v = platform::ClientToView(p, x, y);
            QRgb c = shot.pixel(v.x, v.y);
            // QRgb keeps red in bits 16 to 23, while RGB packs it in the low byte as a COLORREF
            // does: pure red goes from 0xFF0000 to 0x0000FF. The repacked values can then be
            // compared with RGB(255, 255, 255).
            out[size_t(y) * kW + x] = RGB(qRed(c), qGreen(c), qBlue(c));
        }
    return out;
}

// How many shown pixels differ from the drawing `pixels` scaled by the same rule.
size_t ShownDifferences(pd::SurfaceView* view, const std::vector<uint32_t>& pixels) {
    QImage shot = Shot(view);
    platform::Placement p = view->placement();
    // The expected picture is scaled afresh from the whole of `pixels`, so anything the view
    // failed to update shows up as a difference. Unlike ShownPixels, which samples one point for
    // each client pixel, this checks each pixel of the scaled board.
    platform::ScaledCopy reference;
    reference.Resize(kW, kH, p.width, p.height);
    reference.UpdateAll(pixels.data(), kW);
    size_t n = 0;
    // Walks the placed rectangle only; p.x and p.y shift it to its position in the view, and
    // whatever lies around the board is left out. The mask drops the top byte, which RGB32 sets to
    // 0xFF.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            n += (shot.pixel(p.x + x, p.y + y) & 0xFFFFFF) != (reference.pixels()[size_t(y) * p.width + x] & 0xFFFFFF);
    return n;
}

size_t Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    // Entries without a partner count as differences: lengths 3 and 5 add 2. An empty vector
    // against a full one gives 307200, so a missing picture cannot pass as equal.
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST(RealProgram, StartsPaintsAnswersAClickAndShowsWhatHeadlessShows) {
    // Runs before App() and before a backend is set in this test, so the fork does not copy either
    // from here.
    std::vector<uint32_t> headless = HeadlessPixelsAfterClick();
    ASSERT_EQ(headless.size(), size_t(kW) * kH) << "the headless run failed";

    App();
    pd::QtBackend backend;
    platform::SetBackend(&backend);

    // RunProgram blocks until the program exits, so the test acts from a timer callback and keeps
    // its place in `stage`. A return that leaves the stage unchanged means the same stage is tried
    // again on a later tick.
    enum Stage { WaitAbout, WaitBoard, Clicked, Done } stage = WaitAbout;
    std::vector<uint32_t> before, shownAfter, surfaceAfter;
    // Starts at a failing value, so zero can only come from a real comparison.
    size_t shownDifferences = 1;
    bool aboutShown = false, maximised = false;
    std::string caption;
    QTimer timer;
    Poll(timer, 3000, [&] { return "the program got stuck at stage " + std::to_string(int(stage)); }, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        switch (stage) {
            case WaitAbout: {
                pd::DialogWindow* d = backend.dialog();
                // The dialog may exist before it is on screen; the button is looked for and
                // clicked only once it is visible.
                if (!d || !d->isVisible()) return;
                aboutShown = true;
                maximised = w->isMaximized();
                caption = w->windowTitle().toStdString();
                QPushButton* ok = nullptr;
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == "OK") ok = b;
                if (!ok) {
                    std::fprintf(stderr, "the About box has no OK button\n");
                    // Ends the whole process, since a failed assertion would only leave this
                    // callback while RunProgram kept waiting behind an open modal box.
                    std::_Exit(1);
                }
                QPoint c = ok->rect().center();
                // A click is a press and a release at the same point. The last argument is the set
                // of buttons held after the event: left for the press, none for the release.
                SendMouse(ok, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
                SendMouse(ok, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
                stage = WaitBoard;
                return;
            }
            case WaitBoard: {
                if (backend.dialog()) return;
                // The calibration posted after the About box has run: we are idle again.
                before = ShownPixels(w->view());
                // The click is given in client pixels and converted by the view, so it lands on
                // the same button at any scale and matches the headless click.
                QPoint at = w->view()->ClientToView(kClickX, kClickY);
                SendMouse(w->view(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                SendMouse(w->view(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
                stage = Clicked;
                return;
            }
            case Clicked: {
                // Read on a tick after the click, and all three results before Exit is triggered,
                // because Exit releases the window and its surface. `headless` is the reference
                // here, so the screen is held against the other back end's drawing and not its
                // own.
                shownAfter = ShownPixels(w->view());
                shownDifferences = ShownDifferences(w->view(), headless);
                surfaceAfter = MainPixels();
                stage = Done;
                QAction* exit = w->ActionFor(10);
                ASSERT_NE(exit, nullptr);
                exit->trigger();  // File > Exit
                timer.stop();
                return;
            }
            case Done:
                return;
        }
    });
    int result = RunProgram();
    // The backend is a local of this test, so the global pointer is cleared before the object goes
    // out of scope.
    platform::SetBackend(nullptr);

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(maximised) << "the window opens maximised";
    EXPECT_EQ(caption, "QUILTORAs");
    ASSERT_EQ(stage, Done);
    // The loops below index both pictures by client position, so they need full-sized vectors.
    ASSERT_EQ(before.size(), headless.size());
    // Writes the two pictures out only when the variable is set. RGBX8888 wants red in the first
    // byte, which is where RGB puts it on a little-endian machine.
    if (std::getenv("QUILTORA_TEST_DUMP")) {
        QImage(reinterpret_cast<const uchar*>(before.data()), kW, kH, QImage::Format_RGBX8888).save("/tmp/before.png");
        QImage(reinterpret_cast<const uchar*>(shownAfter.data()), kW, kH, QImage::Format_RGBX8888).save("/tmp/after.png");
    }
    // The board was painted: far from a blank window.
    size_t white = std::count(before.begin(), before.end(), RGB(255, 255, 255));
    // More than 76800 of the 307200 pixels must be white, which an unpainted black picture fails,
    // and fewer than all of them, which an empty white window fails.
    EXPECT_GT(white, before.size() / 4);
    EXPECT_LT(white, before.size());
    // The click was answered: the staging box shows a piece now.
    size_t changedInStaging = 0;
    // Counts changes inside the staging box alone, right and bottom edges excluded, so a change
    // elsewhere on the board cannot stand in for the staged piece.
    for (int y = rectSmall.top; y < rectSmall.bottom; ++y)
        for (int x = rectSmall.left; x < rectSmall.right; ++x)
            changedInStaging += before[size_t(y) * kW + x] != shownAfter[size_t(y) * kW + x];
    EXPECT_GT(changedInStaging, 100u);
    // What the desktop shows is, pixel for pixel, what the headless run drew.
    EXPECT_EQ(Differences(surfaceAfter, headless), 0u);
    // The check above compares unscaled surfaces; this one covers the way from the surface to the
    // screen, scaling and placement included.
    EXPECT_EQ(shownDifferences, 0u);
    // Exit released every window.
    EXPECT_EQ(platform::LiveWindowCount(), 0);
}

// What the window's own buffer holds (on the offscreen platform a screen grab reads it),
// against the game's surface scaled by the same rule: the first paint draws into it the
// whole board and every drag step the part it changed, at a whole factor and at another.
size_t BufferDifferences(pd::GameWindow* w) {
    QImage shot = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    pd::SurfaceView* view = w->view();
    platform::Placement p = view->placement();
    // mapTo gives logical units but the grab is in physical ones, hence the factor. With a view 20
    // units below the window's top and a ratio of 2, the board's rows start counting at 40.
    QPoint origin = view->mapTo(w, QPoint(0, 0)) * shot.devicePixelRatio();
    // The reference comes from the surface as it is at this moment, so the result tells whether
    // the buffer has kept up with the game, not whether the game drew the right thing.
    std::vector<uint32_t> pixels = MainPixels();
    platform::ScaledCopy reference;
    reference.Resize(kW, kH, p.width, p.height);
    reference.UpdateAll(pixels.data(), kW);
    size_t n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            QPoint at = origin + QPoint(p.x + x, p.y + y);
            // A point beyond the grab counts as a difference, as QImage has no pixel there to
            // read.
            if (!shot.rect().contains(at)) {
                ++n;
                continue;
            }
            n += (shot.pixel(at) & 0xFFFFFF) != (reference.pixels()[size_t(y) * p.width + x] & 0xFFFFFF);
        }
    return n;
}

TEST(RealProgram, TheWindowsOwnBufferHoldsTheBoardThroughADrag) {
    App();
    pd::QtBackend backend;
    platform::SetBackend(&backend);
    enum Stage { WaitAbout, Size, Stage, Moved, Released, Done } stage = WaitAbout;
    std::vector<std::pair<std::string, size_t>> checks;
    // 1280 x 960 is exactly twice the client area; 1000 x 750 is 1.5625 times it in both
    // directions, so there the edges of client pixels do not all fall on whole view pixels.
    const QSize sizes[] = {QSize(1280, 960), QSize(1000, 750)};
    size_t which = 0;
    QPoint at;
    int step = 0;
    QTimer timer;
    Poll(timer, 3000, [&] { return "the program got stuck at stage " + std::to_string(int(stage)); }, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        pd::SurfaceView* v = w->view();
        const std::string size = std::to_string(sizes[which].width());
        switch (stage) {
            case WaitAbout:
                if (!backend.dialog()) return;
                backend.dialog()->reject();
                stage = Size;
                return;
            case Size:
                if (backend.dialog()) return;
                // The stage stays at Size until the view itself has the wanted size, asking again
                // on each tick. The window opens maximised, so it is first put back to normal. The
                // height difference adds what the window holds besides the view: if that is 25, a
                // 960 high view needs a 985 high window.
                if (v->size() != sizes[which]) {
                    w->showNormal();
                    w->resize(sizes[which].width(), sizes[which].height() + (w->height() - v->height()));
                    return;
                }
                checks.emplace_back("first paint at " + size, BufferDifferences(w));
                stage = Stage;
                return;
            case Stage: {
                // A piece from the bar to the staging box, then held and moved on the board.
                QPoint bar = v->ClientToView(117 + 73 * 3 + 36, 64);
                SendMouse(v, QEvent::MouseButtonPress, bar, Qt::LeftButton, Qt::LeftButton);
                SendMouse(v, QEvent::MouseButtonRelease, bar, Qt::LeftButton, Qt::NoButton);
                at = v->ClientToView(32, 29);
                // Pressed in the staging box with no release yet; the button stays down through
                // Moved until that stage lets go.
                SendMouse(v, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                step = 0;
                stage = Moved;
                return;
            }
            case Moved:
                // One move a tick, so that each is painted on its own.
                if (step < 12) {
                    // One step is 8 x 8 client pixels. Subtracting two converted points cancels
                    // the view's offset and leaves only the scaled distance: 16 x 16 at a factor
                    // of 2, so 192 each way after twelve steps.
                    at += v->ClientToView(40, 37) - v->ClientToView(32, 29);
                    // No button caused a move, so the first button argument is none, while the
                    // held set still has the left one; that is what makes it a drag.
                    SendMouse(v, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                    ++step;
                    // `step` has already been counted up, so this looks at the buffer after the
                    // sixth of the twelve moves.
                    if (step == 6) checks.emplace_back("mid-drag at " + size, BufferDifferences(w));
                    return;
                }
                checks.emplace_back("end of the drag at " + size, BufferDifferences(w));
                SendMouse(v, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
                stage = Released;
                return;
            case Released:
                checks.emplace_back("after the drop at " + size, BufferDifferences(w));
                // The second size goes back to Size and not to WaitAbout, as the About box appears
                // only once in the run.
                if (++which < std::size(sizes)) {
                    stage = Size;
                    return;
                }
                stage = Done;
                // Stopped before Exit: `which` is now 2, and another tick would index `sizes` past
                // its end at the top of the callback.
                timer.stop();
                w->ActionFor(10)->trigger();
                return;
            case Done:
                return;
        }
    });
    int result = RunProgram();
    platform::SetBackend(nullptr);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(stage, Done);
    // Four checks at each of two sizes. The count makes sure that no stage was skipped before the
    // differences are judged.
    ASSERT_EQ(checks.size(), 8u);
    for (const auto& [what, differences] : checks) EXPECT_EQ(differences, 0u) << what;
}

// As on the original system, where the window painted before the About box came up: the
// board reaches the screen before the first box is shown.
bool g_boardPainted = false;
// Sets a file-level flag, which the paint hook and the event filter can both reach. The test
// clears it before each use.
void NoteBoardPainted() { g_boardPainted = true; }

// Installed on the application object, this sees events before their receivers do. At the first
// Show of a dialog it copies the paint flag, and `seen` keeps later dialogs from overwriting that
// answer.
struct FirstBoxWatch : QObject {
    bool seen = false, boardPaintedFirst = false;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && !seen && dynamic_cast<pd::DialogWindow*>(o)) {
            seen = true;
            boardPaintedFirst = g_boardPainted;
        }
        // Never swallows an event, so watching does not change how the program behaves.
        return false;
    }
};

TEST(RealProgram, TheBoardIsPaintedBeforeTheAboutBoxOpens) {
    App();
    pd::QtBackend backend;
    g_boardPainted = false;
    // Hook and filter are both in place before the program starts, since the order being tested is
    // settled during start-up.
    backend.setFirstPaintHook(NoteBoardPainted);
    FirstBoxWatch watch;
    qApp->installEventFilter(&watch);
    platform::SetBackend(&backend);
    QTimer timer;
    Poll(timer, 3000, [] { return std::string("the About box never came"); }, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w || !backend.dialog()) return;
        backend.dialog()->reject();
        timer.stop();
        // Exit is put off to a later turn of the event loop, after this callback has returned from
        // dismissing the box. The backend is still alive then, because RunProgram has not
        // returned.
        QTimer::singleShot(0, [&backend] { backend.mainWindow()->ActionFor(10)->trigger(); });
    });
    int result = RunProgram();
    platform::SetBackend(nullptr);
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(result, 0);
    // Asserted first because boardPaintedFirst is false in two cases: the box came too early, or
    // no box came at all.
    ASSERT_TRUE(watch.seen);
    EXPECT_TRUE(watch.boardPaintedFirst);
}

TEST(RealProgram, MenuBarMirrorsTheModel) {
    App();
    pd::QtBackend backend;
    platform::SetBackend(&backend);
    std::vector<std::string> barTexts, helpTexts;
    bool expertChecked = false, closeGreyed = false, snapChecked = false, flipOnBar = false;
    QString indexText;
    bool read = false;
    QTimer timer;
    Poll(timer, 3000, [] { return std::string("the program never showed its window and About box"); }, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        // The menu is read once, while the About box is open, and Exit waits for a later tick.
        // Without `read`, each tick until the box had gone would append the texts again.
        if (!read) {
            if (!backend.dialog()) return;  // the About box comes once the loop runs
            for (QAction* a : w->menuBar()->actions()) barTexts.push_back(a->text().toStdString());
            if (w->helpBar())
                for (QAction* a : w->helpBar()->actions()) helpTexts.push_back(a->text().toStdString());
            // A command missing from the menu leaves its flag false, so it fails the expectation
            // below instead of crashing the callback.
            expertChecked = w->ActionFor(92) && w->ActionFor(92)->isChecked();
            snapChecked = w->ActionFor(60) && w->ActionFor(60)->isChecked();
            closeGreyed = w->ActionFor(94) && !w->ActionFor(94)->isEnabled();
            // Looks for the action among the bar's own entries, so it holds only if the command
            // sits on the bar itself and not inside a popup.
            flipOnBar = w->menuBar()->actions().contains(w->ActionFor(70));
            if (w->ActionFor(20)) indexText = w->ActionFor(20)->text();
            read = true;
            backend.dialog()->reject();  // Esc on the About box
            return;
        }
        // The menu is out of reach while the modal About box is open.
        if (backend.dialog()) return;
        timer.stop();
        w->ActionFor(10)->trigger();
    });
    RunProgram();
    platform::SetBackend(nullptr);
    // Compares order and spelling, with & marking the underlined letter. Help is expected on the
    // separate help bar and nowhere in this list.
    EXPECT_EQ(barTexts, (std::vector<std::string>{"&File", "&Picture", "&Options", "F&lip Parallelogram", "&Mouse Help", "&Edit",
                                        "&Keyboard"}));
    EXPECT_EQ(helpTexts, (std::vector<std::string>{"&Help"}));
    EXPECT_TRUE(expertChecked);
    EXPECT_TRUE(snapChecked);
    EXPECT_TRUE(closeGreyed);
    EXPECT_TRUE(flipOnBar);
    // The tab separates the command's text from the key shown beside it.
    EXPECT_EQ(indexText, "&Index\tF1");
}

}  // namespace

namespace {

TEST(RealProgram, AboutBoxIsOutlinedInBlack) {
    App();
    pd::QtBackend backend;
    platform::SetBackend(&backend);
    QImage shot;
    bool framed = false;
    int factor = 0;
    QTimer timer;
    Poll(timer, 3000, [] { return std::string("the About box never showed"); }, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        // The empty image serves as the stage: the box is grabbed and dismissed once, and later
        // ticks only wait for it to go before exiting.
        if (shot.isNull()) {
            pd::DialogWindow* d = backend.dialog();
            if (!d || !d->isVisible()) return;
            framed = d->framed();
            // The board's scale rounded down to a whole number, which is the thickness the outline
            // is expected to have.
            factor = w->view()->placement().FloorFactor();
            shot = d->grab().toImage().convertToFormat(QImage::Format_RGB32);
            shot.setDevicePixelRatio(1);
            d->reject();
            return;
        }
        if (backend.dialog()) return;
        timer.stop();
        w->ActionFor(10)->trigger();
    });
    RunProgram();
    platform::SetBackend(nullptr);

    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(framed);
    // With a factor of 0 the loop below would make no pass and prove nothing.
    ASSERT_GE(factor, 1);
    int w = shot.width(), h = shot.height();
    // Every pixel of the outline's ring is black, all around.
    for (int i = 0; i < factor; ++i) {
        for (int x = 0; x < w; x += 7) {
            EXPECT_EQ(shot.pixel(x, i) & 0xFFFFFF, 0u) << x << "," << i;
            EXPECT_EQ(shot.pixel(x, h - 1 - i) & 0xFFFFFF, 0u) << x << "," << h - 1 - i;
        }
        for (int y = 0; y < h; y += 7) {
            EXPECT_EQ(shot.pixel(i, y) & 0xFFFFFF, 0u) << i << "," << y;
            EXPECT_EQ(shot.pixel(w - 1 - i, y) & 0xFFFFFF, 0u) << w - 1 - i << "," << y;
        }
    }
    // Just inside it the dialog's own face shows.
    EXPECT_NE(shot.pixel(factor + 1, h / 2) & 0xFFFFFF, 0u);
    EXPECT_NE(shot.pixel(w / 2, factor + 1) & 0xFFFFFF, 0u);
}

}  // namespace

namespace {

TEST(DesktopBackend, EveryWindowCarriesTheProgramIcon) {
    App();
    // The application icon is shared by the whole process. Clearing it first means that a non-null
    // icon below must come from the call that follows, not from an earlier test.
    QApplication::setWindowIcon(QIcon());
    pd::ApplyProgramIdentity({"QUILTORAs", "quiltoras", "icons/hicolor/32x32/apps/quiltoras.png"});
    pd::QtBackend backend;
    QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("QUILTORAs"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("quiltoras"));
    // The program's own 32 x 32 icon.
    QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    pd::HelpViewer viewer;
    // Equal cache keys mean the same icon data, not merely a similar picture. A widget with no
    // icon of its own reports the application's.
    EXPECT_EQ(viewer.windowIcon().cacheKey(), icon.cacheKey());
}

// The icon is loaded once: the game's window and the About box's icon show that one.
TEST(RealProgram, TheWindowAndTheAboutBoxShowTheOneProgramIcon) {
    App();
    pd::ApplyProgramIdentity({"QUILTORAs", "quiltoras", "icons/hicolor/32x32/apps/quiltoras.png"});
    pd::QtBackend backend;
    platform::SetBackend(&backend);
    // Taken before the program runs, so an icon loaded again and set by the window would show up
    // as a different key.
    qint64 appIcon = QApplication::windowIcon().cacheKey();
    qint64 windowIcon = 0;
    QImage aboutIcon, programIcon;
    QTimer timer;
    Poll(timer, 3000, [] { return std::string("the About box never showed"); }, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        pd::DialogWindow* d = backend.dialog();
        if (!d || !d->isVisible()) return;
        timer.stop();
        windowIcon = w->windowIcon().cacheKey();
        for (QLabel* l : d->findChildren<QLabel*>())
            if (!l->pixmap().isNull()) aboutIcon = l->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        programIcon = QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
        d->reject();
        // Gives the box time to close before Exit is triggered from the event loop.
        QTimer::singleShot(50, [w] { w->ActionFor(10)->trigger(); });
    });
    RunProgram();
    platform::SetBackend(nullptr);
    EXPECT_EQ(windowIcon, appIcon);
    ASSERT_FALSE(aboutIcon.isNull());
    // Shown at the dialog's whole factor: each icon pixel a square.
    int f = aboutIcon.width() / 32;
    ASSERT_GE(f, 1);
    int wrong = 0;
    // Reads the top left corner of each enlarged square, so at a factor of 2 icon pixel (31, 31)
    // is looked up at (62, 62). Both images are RGB32, which lets whole pixels be compared.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) wrong += aboutIcon.pixel(x * f, y * f) != programIcon.pixel(x, y);
    EXPECT_EQ(wrong, 0);
}

}  // namespace

namespace {

TEST(RealProgram, HelpIndexOpensBesideTheMenuAndExitClosesIt) {
    App();
    pd::QtBackend backend;
    platform::SetBackend(&backend);
    enum Stage { WaitAbout, AskHelp, WaitHelp, Done } stage = WaitAbout;
    QRect help, screen;
    int menuBottom = 0;
    QString topic;
    QTimer timer;
    Poll(timer, 3000, [&] { return "the program got stuck at stage " + std::to_string(int(stage)); }, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        switch (stage) {
            case WaitAbout:
                if (!backend.dialog()) return;
                backend.dialog()->reject();
                stage = AskHelp;
                return;
            case AskHelp:
                if (backend.dialog()) return;
                w->ActionFor(20)->trigger();  // Help > Index
                stage = WaitHelp;
                return;
            case WaitHelp: {
                pd::HelpViewer* v = backend.helpViewer();
                if (!v || !v->isVisible()) return;
                // Everything about the help window is noted before Exit, which closes it. The
                // menu's lower edge is turned into global coordinates, the ones a top-level
                // window's geometry uses.
                help = v->geometry();
                screen = v->screen()->availableGeometry();
                menuBottom = w->mapToGlobal(QPoint(0, w->menuBar()->height())).y();
                topic = v->topic();
                stage = Done;
                timer.stop();
                w->ActionFor(10)->trigger();  // File > Exit
                return;
            }
            case Done:
                return;
        }
    });
    RunProgram();
    ASSERT_EQ(stage, Done);
    EXPECT_EQ(topic, "index");
    // At the right edge of the screen, below the game's menu bar, so the menu stays free.
    EXPECT_GE(help.top(), menuBottom);
    EXPECT_LE(help.right(), screen.right());
    // The right edge may stop at most 16 pixels short of the screen's: with a last column of 799
    // it must lie between 783 and 799.
    EXPECT_GE(help.right(), screen.right() - 16);
    EXPECT_LE(help.bottom(), screen.bottom());
    // Closing the game closed the help window.
    QApplication::processEvents();
    EXPECT_EQ(backend.helpViewer(), nullptr);
    platform::SetBackend(nullptr);
}

}  // namespace

