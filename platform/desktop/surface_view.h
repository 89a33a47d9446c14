#pragma once

#include <QRegion>
#include <QWidget>

#include "platform/pointer_filter.h"
#include "platform/scaled_copy.h"
#include "platform/scaling.h"
#include "platform/win_types.h"

namespace platform::desktop {

class QtBackend;

// The window background around the drawing: RGB(224, 224, 224).
constexpr unsigned kBackgroundRgb = 0xE0E0E0;

// Shows a window's (or control's) pixel surface at the largest size with its shape that
// fits the view (or at a fixed whole factor), centred on the background colour; turns
// mouse input into the window's messages. The window's own buffer keeps the surface at
// the shown size in the screen's format: only what changed is drawn into it, and it goes
// to the screen unscaled.
class SurfaceView : public QWidget {
public:
    SurfaceView(QtBackend* backend, HWND hwnd, bool mouseInput, QWidget* parent);

    HWND hwnd() const { return hwnd_; }
    // Where the drawing is shown, in device pixels of the view.
    Placement placement() const;
    // 0: the largest size that fits the view; else that whole factor.
    void setFixedFactor(int factor) { fixedFactor_ = factor; }
    // The view position (logical pixels) at the middle of client pixel (x, y) as shown.
    QPoint ClientToView(int x, int y) const;
    // Schedules a repaint of the part of the view that shows rc (client pixels).
    void SurfaceRectChanged(const RECT& rc);

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void Mouse(QMouseEvent* e, UINT message);
    // Device pixels per logical pixel of the view, kept from one paint, resize or change
    // of screen to the next (reading it walks through the window to its screen).
    qreal ratio() const;
    mutable qreal ratio_ = 0;

    QtBackend* backend_;
    HWND hwnd_;
    bool mouseInput_;
    int fixedFactor_ = 0;
    PointerFilter pointer_;
    int wheelRest_ = 0;  // wheel travel short of a whole notch (high-resolution wheels, pads)
    ScaledCopy copy_;  // the scaling for the placement, drawn into the window's buffer
    // The parts of the view the surface's changes asked to repaint since the last paint.
    QRegion surfaceChanged_;
    // The window buffer of the last paint, and where the board was in it.
    struct Buffer {
        const uchar* bits = nullptr;
        QSize size;
        qsizetype bytesPerLine = 0;
        QRect drawing;
        bool operator==(const Buffer&) const = default;
    };
    Buffer lastBuffer_;
};

}  // namespace platform::desktop
