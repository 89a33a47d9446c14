#include "platform/desktop/surface_view.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>
#include <cmath>
#include <utility>

#include "platform/desktop/qt_backend.h"
#include "platform/input.h"
#include "platform/window_table.h"

namespace platform::desktop {

namespace {

WPARAM KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    WPARAM k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

}  // namespace

SurfaceView::SurfaceView(QtBackend* backend, HWND hwnd, bool mouseInput, QWidget* parent)
    : QWidget(parent), backend_(backend), hwnd_(hwnd), mouseInput_(mouseInput) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(mouseInput);
    setFocusPolicy(mouseInput ? Qt::StrongFocus : Qt::NoFocus);
}

qreal SurfaceView::ratio() const {
    if (ratio_ <= 0) ratio_ = devicePixelRatioF();
    return ratio_;
}

bool SurfaceView::event(QEvent* e) {
    // On another screen the view may have another ratio of device pixels.
    if (e->type() == QEvent::ScreenChangeInternal) ratio_ = 0;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (e->type() == QEvent::DevicePixelRatioChange) ratio_ = 0;
#endif
    return QWidget::event(e);
}

Placement SurfaceView::placement() const {
    Surface* s = GetWindowSurface(hwnd_);
    int w = s ? s->width : 0, h = s ? s->height : 0;
    qreal dpr = ratio();
    int vw = int(width() * dpr), vh = int(height() * dpr);
    return fixedFactor_ > 0 ? PlaceAtFactor(vw, vh, w, h, fixedFactor_) : FitDrawing(vw, vh, w, h);
}

QPoint SurfaceView::ClientToView(int x, int y) const {
    ClientPoint v = platform::ClientToView(placement(), x, y);
    qreal dpr = ratio();
    return QPoint(int(v.x / dpr), int(v.y / dpr));
}

void SurfaceView::SurfaceRectChanged(const RECT& rc) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    ViewRect v = ClientRectToView(placement(), rc.left, rc.top, rc.right, rc.bottom);
    qreal dpr = ratio();
    int l = int(std::floor(v.left / dpr)), t = int(std::floor(v.top / dpr));
    QRect changed(l, t, int(std::ceil(v.right / dpr)) - l, int(std::ceil(v.bottom / dpr)) - t);
    surfaceChanged_ += changed;
    update(changed);
}

namespace {

// The pixels of the image a painter on a widget paints into, when they are a plain
// 32-bit buffer the scaled drawing can be written into directly (the raster back end
// every desktop platform uses); null otherwise.
QImage* PaintedImage(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    switch (image->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied: break;
        default: return nullptr;
    }
    // Shared pixels would be copied by a write: the window would not see it.
    return image->isDetached() ? image : nullptr;
}

}  // namespace

void SurfaceView::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    ratio_ = devicePixelRatioF();  // read anew at every paint: a change of it repaints
    Surface* s = GetWindowSurface(hwnd_);
    Placement p = placement();
    qreal dpr = ratio();
    QRectF targetF(p.x / dpr, p.y / dpr, p.width / dpr, p.height / dpr);
    QRect target = targetF.toAlignedRect();
    bool shown = s && s->width > 0 && p.width > 0;
    if (!shown || !target.contains(e->rect())) {
        QRegion around = QRegion(e->rect()).subtracted(shown ? QRegion(target) : QRegion());
        for (const QRect& r : around) painter.fillRect(r, QColor(QRgb(kBackgroundRgb)));
    }
    if (!shown) return;
    if (copy_.width() != p.width || copy_.height() != p.height || copy_.srcWidth() != s->width ||
        copy_.srcHeight() != s->height)
        copy_.Resize(s->width, s->height, p.width, p.height);
    // The window's own buffer keeps what it shows: the changed part of the board is drawn
    // into it at the shown size, in its own pixel format, and goes to the screen unscaled.
    // Where painting is clipped (a sibling on top), only the part that may be painted.
    QImage* image = PaintedImage(painter);
    const QTransform toDevice = painter.deviceTransform();
    const QRegion surfaceChanged = std::exchange(surfaceChanged_, QRegion());
    if (image && toDevice.type() <= QTransform::TxScale) {
        QRegion allowed = painter.paintEngine()->systemClip();
        if (allowed.isEmpty()) allowed = QRegion(image->rect());
        const QRect drawing = toDevice.mapRect(QRectF(targetF)).toAlignedRect();
        const QRect changed = toDevice.mapRect(QRectF(e->rect())).toAlignedRect() & drawing & image->rect();
        auto* bits = reinterpret_cast<uint32_t*>(image->bits());
        const size_t stride = size_t(image->bytesPerLine()) / 4;
        // What the buffer showed is known if it is the buffer painted last, the board at
        // the same place in it. Then a paint asked for only by the surface's changes
        // (a drag step) goes to DrawChanges, which between whole factors redraws only the
        // pixels that changed; any other (an expose, a resize) redraws all it is asked to.
        const Buffer buffer{image->constBits(), image->size(), image->bytesPerLine(), drawing};
        if (!(buffer == lastBuffer_)) copy_.Forget();
        lastBuffer_ = buffer;
        // (A region of one rectangle, the usual case, is tested without region arithmetic.)
        auto within = [](const QRegion& part, const QRegion& whole) {
            if (part.rectCount() <= 1 && whole.rectCount() == 1) return whole.boundingRect().contains(part.boundingRect());
            return part.subtracted(whole).isEmpty();
        };
        const bool onlyChanges = drawing.contains(changed) && image->rect().contains(drawing) &&
                                 within(e->region(), surfaceChanged) && within(QRegion(changed), allowed);
        if (onlyChanges) {
            ViewRect c = ViewRectToClient(p, changed.left() - drawing.left() + p.x, changed.top() - drawing.top() + p.y,
                                          changed.right() + 1 - drawing.left() + p.x,
                                          changed.bottom() + 1 - drawing.top() + p.y);
            copy_.DrawChanges(s->pixels.data(), s->width, c.left, c.top, c.right, c.bottom,
                              bits + size_t(drawing.top()) * stride + size_t(drawing.left()), stride);
        } else {
            for (const QRect& r : allowed & changed) {
                // View pixels of the copy: device pixels from the drawing's corner.
                ViewRect v{r.left() - drawing.left(), r.top() - drawing.top(), r.right() + 1 - drawing.left(),
                           r.bottom() + 1 - drawing.top()};
                copy_.Draw(s->pixels.data(), s->width, v, bits + size_t(r.top()) * stride + size_t(r.left()), stride);
            }
        }
    } else {
        // Any other paint device (a grab into a pixmap, say): the part drawn into an image
        // of its own and copied across unscaled.
        QRectF part = QRectF(e->rect()).intersected(targetF);
        QRect device((part.x() - targetF.x()) * dpr, (part.y() - targetF.y()) * dpr, std::ceil(part.width() * dpr),
                     std::ceil(part.height() * dpr));
        device &= QRect(0, 0, p.width, p.height);
        if (!device.isEmpty()) {
            QImage scratch(device.size(), QImage::Format_ARGB32_Premultiplied);
            copy_.Draw(s->pixels.data(), s->width, ViewRect{device.left(), device.top(), device.right() + 1, device.bottom() + 1},
                       reinterpret_cast<uint32_t*>(scratch.bits()), size_t(scratch.bytesPerLine()) / 4);
            scratch.setDevicePixelRatio(dpr);
            // Drawn into another buffer: what the window's own shows is no longer known.
            copy_.Forget();
            lastBuffer_ = Buffer();
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPointF(targetF.x() + device.left() / dpr, targetF.y() + device.top() / dpr), scratch);
        }
    }
    if (hwnd_ == MainWindow()) backend_->FirstPainted();
}

void SurfaceView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ratio_ = 0;
    // A new size is a new scale: the game repaints its whole window, as it does when a
    // window of its class changes size.
    if (mouseInput_ && IsWindow(hwnd_)) {
        InvalidateRect(hwnd_, nullptr, TRUE);
        backend_->Posted(true);
    }
}

void SurfaceView::Mouse(QMouseEvent* e, UINT message) {
    if (!mouseInput_) return;
    Surface* s = GetWindowSurface(hwnd_);
    if (!s) return;
    Placement p = placement();
    QPoint pos = e->position().toPoint();
    qreal dpr = ratio();
    ClientPoint c = ViewToClient(p, int(std::floor(e->position().x() * dpr)), int(std::floor(e->position().y() * dpr)));
    PointerPos window{pos.x(), pos.y()}, board{c.x, c.y};
    // The event's own time (milliseconds of the window system's clock) tells a press held
    // past the drag time from a quick one.
    const int64_t when = int64_t(e->timestamp());
    if (message == WM_MOUSEMOVE) {
        if (!pointer_.Move(window, board, e->buttons() != Qt::NoButton, when)) return;
    } else if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        // A few screen pixels of travel drag, whatever the scale; the desktop's own drag
        // time, read at every press (the player may change it), drags a press held still.
        pointer_.setDragDistance(kDragDistancePixels);
        pointer_.setDragTime(QGuiApplication::styleHints()->startDragTime());
        pointer_.Press(window, board, (e->buttons() & ~e->button()) != Qt::NoButton, when);
    } else {
        pointer_.Release(board);
    }
    // The whole view is the window's client area: a point beside the drawing maps to
    // client pixels beyond it, and the game's own area tests decide what it means. The
    // layer pins far-off positions to 16 bits.
    WPARAM keys = KeyState(e->buttons(), e->modifiers());
    backend_->Posted(PostWindowMouseInput(hwnd_, message, keys, c.x, c.y));
}

void SurfaceView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        Mouse(e, WM_LBUTTONDOWN);
    else if (e->button() == Qt::RightButton)
        Mouse(e, WM_RBUTTONDOWN);
    else if (e->button() == Qt::MiddleButton)
        Mouse(e, WM_MBUTTONDOWN);
}

// FAITHFUL: the window class asks for no double clicks: a second click is a second press.
void SurfaceView::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void SurfaceView::mouseMoveEvent(QMouseEvent* e) { Mouse(e, WM_MOUSEMOVE); }

void SurfaceView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        Mouse(e, WM_LBUTTONUP);
    else if (e->button() == Qt::RightButton)
        Mouse(e, WM_RBUTTONUP);
    else if (e->button() == Qt::MiddleButton)
        Mouse(e, WM_MBUTTONUP);
}

void SurfaceView::wheelEvent(QWheelEvent* e) {
    if (!mouseInput_) return;
    e->accept();
    // Whole notches only (120 eighths of a degree): a fine wheel or a touch pad adds up.
    wheelRest_ += e->angleDelta().y();
    const int notches = wheelRest_ / WHEEL_DELTA;
    if (notches == 0) return;
    wheelRest_ -= notches * WHEEL_DELTA;
    Placement p = placement();
    qreal dpr = ratio();
    ClientPoint c = ViewToClient(p, int(std::floor(e->position().x() * dpr)), int(std::floor(e->position().y() * dpr)));
    WPARAM keys = KeyState(e->buttons(), e->modifiers());
    backend_->Posted(PostWheelInput(hwnd_, notches * WHEEL_DELTA, keys, c.x, c.y));
}

void SurfaceView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    // A popup menu takes the focus only after the drag ended; anything else that takes
    // it while the game holds the mouse ends the drag.
    if (e->reason() != Qt::PopupFocusReason && GetCapture() == hwnd_) backend_->LoseCapture();
}

}  // namespace platform::desktop
