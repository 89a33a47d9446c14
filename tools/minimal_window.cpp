// The yardstick of the start-up benchmark: the smallest Qt Widgets program that shows a
// maximised window with a 640 x 480 picture, ending at its first paint as the game does
// under QUILTORA_STARTUP_PROBE=1.
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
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
    window.setCentralWidget(new Board);
    window.showMaximized();
    return app.exec();
}
