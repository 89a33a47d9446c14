// The yardstick of the start-up benchmark: the smallest Qt Widgets program comparable to
// the game at its first paint: a maximised window with a menu bar and a 640 x 480 picture
// with a line of text on it (text brings up Qt's font database, as the game's menu and
// caption do), ending at its first paint as the game does under QUILTORA_STARTUP_PROBE=1.
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <chrono>
#include <cstdio>

namespace {

std::chrono::steady_clock::time_point g_start;

class Board : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(224, 224, 224));
        QImage image(640, 480, QImage::Format_RGBX8888);
        image.fill(Qt::white);
        p.drawImage(QPoint(0, 0), image);
        p.drawText(QPoint(20, 30), QStringLiteral("Skill Level: EXPERT"));
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
        std::printf("first-paint-ms %.3f\n", ms);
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
    window.showMaximized();
    return app.exec();
}
