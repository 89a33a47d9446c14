// The yardstick of the start-up benchmark: the smallest Qt Widgets program comparable to
// the game at its first paint: a window with a menu bar that opens at the size the game
// opens at (the screen's free area, maximised), showing a 640 x 480 picture enlarged to
// the largest 4:3 size that fits, on the background, with a line of text on it (text
// brings up Qt's font database, as the game's menu and caption do). It ends at its first
// paint as the game does under QUILTORA_STARTUP_PROBE=1.
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

std::chrono::steady_clock::time_point g_start;

class Board : public QWidget {
public:
    Board() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The picture at the largest size with its shape, centred, as the game shows its board.
        const int step = std::max(1, std::min(width() / 4, height() / 3));
        const QRect board((width() - 4 * step) / 2, (height() - 3 * step) / 2, 4 * step, 3 * step);
        for (const QRect& margin : QRegion(rect()).subtracted(board)) p.fillRect(margin, QColor(224, 224, 224));
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter onPicture(&image);
        onPicture.drawText(QPoint(20, 30), QStringLiteral("Skill Level: EXPERT"));
        onPicture.end();
        p.drawImage(board, image);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
        std::printf("first-paint-ms %.3f\nfirst-paint-size %d x %d\n", ms, width(), height());
        std::fflush(stdout);
        _exit(0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    g_start = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    // A menu bar like the game's: a few menus with items.
    for (const char* title : {"&File", "&Picture", "&Options", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (const char* item : {"&New...", "&Open...", "&Save", "E&xit"}) menu->addAction(QString::fromUtf8(item));
    }
    window.setCentralWidget(new Board);
    // At the size its first paint will have, as the game's window: without this the
    // first paint comes before the window is maximised, at Qt's small default size.
    if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
