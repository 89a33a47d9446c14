#include "platform/desktop/qt_backend.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyleHints>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/accelerators.h"
#include "platform/data_path.h"
#include "platform/desktop/help_viewer.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/window_geometry.h"
#include "platform/input.h"
#include "platform/window_table.h"

namespace platform::desktop {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

WPARAM KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    WPARAM k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

// The Qt key of a virtual key an accelerator table names (letters, digits, F1 to F12,
// Page Up and Page Down); 0 for a key without one.
int QtKeyOf(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + int(vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + int(vk - '0');
    if (vk >= VK_F1 && vk < VK_F1 + 12) return Qt::Key_F1 + int(vk - VK_F1);
    if (vk == 0x21) return Qt::Key_PageUp;    // VK_PRIOR
    if (vk == 0x22) return Qt::Key_PageDown;  // VK_NEXT
    return 0;
}

// The help window opens at the right of the screen, below the game's menu bar, so that
// the menu stays within reach.
void PlaceHelpWindow(QWidget* help, QMainWindow* game) {
    QScreen* screen = game ? game->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect free = screen->availableGeometry();
    int top = free.top();
    if (game && game->isVisible()) top = game->mapToGlobal(QPoint(0, game->menuBar()->height())).y();
    help->setGeometry(HelpGeometry(free, top));
}

}  // namespace

// ---- Filters ----------------------------------------------------------------------------

std::string CaseBothPatterns(const std::string& pattern) {
    if (pattern == "*.*" || pattern == "*") return "*";
    std::string lower, upper;
    for (char c : pattern) {
        lower += char(std::tolower(static_cast<unsigned char>(c)));
        upper += char(std::toupper(static_cast<unsigned char>(c)));
    }
    if (lower == upper) return pattern;
    return upper + " " + lower;
}

std::string QtFilterLine(const std::string& description, const std::string& pattern) {
    std::string patterns;
    size_t start = 0;
    // A Windows pattern may list several, separated by semicolons.
    while (start <= pattern.size()) {
        size_t end = pattern.find(';', start);
        if (end == std::string::npos) end = pattern.size();
        std::string one = pattern.substr(start, end - start);
        if (!one.empty()) patterns += (patterns.empty() ? "" : " ") + CaseBothPatterns(one);
        start = end + 1;
    }
    // Qt reads the patterns from the parentheses of the line, so the description's own
    // "(*.QUI)" is replaced by the patterns that are really used.
    std::string text = description;
    size_t open = text.rfind('(');
    if (open != std::string::npos && text.back() == ')') text = text.substr(0, open);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + " (" + patterns + ")";
}

// ---- SurfaceView ----------------------------------------------------------------------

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
    if (message == WM_MOUSEMOVE) {
        if (!pointer_.Move(window, board, e->buttons() != Qt::NoButton)) return;
    } else if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        // The desktop's own drag distance, read at every press: the player may change it.
        pointer_.setDragDistance(QGuiApplication::styleHints()->startDragDistance());
        pointer_.Press(window, board, (e->buttons() & ~e->button()) != Qt::NoButton);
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

void SurfaceView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    // A popup menu takes the focus only after the drag ended; anything else that takes
    // it while the game holds the mouse ends the drag.
    if (e->reason() != Qt::PopupFocusReason && GetCapture() == hwnd_) backend_->LoseCapture();
}

// ---- GameWindow ------------------------------------------------------------------------

GameWindow::GameWindow(QtBackend* backend, HWND hwnd) : backend_(backend), hwnd_(hwnd) {
    // A main window follows the pointer (hover events) for the separators of dock widgets
    // and toolbars, which this one has none of: that work at every mouse move is spared.
    setAttribute(Qt::WA_Hover, false);
    // The program's icon comes from the application (set once by the back end).
    view_ = new SurfaceView(backend, hwnd, true, this);
    setCentralWidget(view_);
    // The keys of the accelerator tables go to the game as key presses, for its table to
    // turn into commands.
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (HACCEL h = 1; const std::vector<ACCEL>* entries = GetAcceleratorEntries(h); ++h) {
        for (const ACCEL& a : *entries) {
            const int qtKey = QtKeyOf(a.key);
            if (!(a.fVirt & FVIRTKEY) || qtKey == 0) continue;
            const WPARAM mods = ((a.fVirt & FSHIFT) ? MK_SHIFT : 0) | ((a.fVirt & FCONTROL) ? MK_CONTROL : 0);
            if (std::find(keys.begin(), keys.end(), std::make_pair(UINT(a.key), mods)) != keys.end()) continue;
            keys.emplace_back(a.key, mods);
            QKeyCombination combo(Qt::KeyboardModifiers((mods & MK_SHIFT ? Qt::ShiftModifier : Qt::NoModifier) |
                                                        (mods & MK_CONTROL ? Qt::ControlModifier : Qt::NoModifier)),
                                  Qt::Key(qtKey));
            auto* shortcut = new QShortcut(QKeySequence(combo), this);
            shortcut->setContext(Qt::WindowShortcut);
            const UINT vk = a.key;
            connect(shortcut, &QShortcut::activated, this,
                    [this, vk, mods] { backend_->Posted(PostKeyInput(vk, mods)); });
        }
    }
    Surface* s = GetWindowSurface(hwnd);
    if (s) resize(s->width, s->height + 30);
    RebuildMenu();
}

QAction* GameWindow::ActionFor(UINT id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* GameWindow::AddCommand(QWidget* owner, const MenuItem& item) {
    // Qt shows the text after a tab as the right-hand column, as Windows does.
    auto* action = new QAction(Q(item.text), owner);
    UINT id = item.id;
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    action->setEnabled(!item.grayed);
    connect(action, &QAction::triggered, this, [this, id] {
        // The model is the truth: undo Qt's own toggling until the game changes the model.
        RefreshMenu();
        backend_->Posted(PostMenuCommand(hwnd_, id));
    });
    actions_.emplace(id, action);
    return action;
}

void GameWindow::AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (item.popup) {
            QMenu* sub = menu->addMenu(Q(item.text));
            sub->setEnabled(!item.grayed);
            AddItems(sub, item.children);
        } else {
            menu->addAction(AddCommand(menu, item));
        }
    }
}

void GameWindow::RebuildMenu() {
    actions_.clear();
    QMenuBar* bar = menuBar();
    bar->clear();
    if (helpBar_) {
        bar->setCornerWidget(nullptr, Qt::TopRightCorner);
        delete helpBar_;
        helpBar_ = nullptr;
    }
    const std::vector<MenuItem>* items = GetMenuItems(GetMenu(hwnd_));
    if (!items) return;
    for (const MenuItem& item : *items) {
        QMenuBar* target = bar;
        // The help menu stands at the right end of the bar, as MF_HELP places it. A
        // desktop's own (global) menu bar shows no corner widget: there it comes last.
        if (item.helpRight && !bar->isNativeMenuBar()) {
            if (!helpBar_) {
                helpBar_ = new QMenuBar(bar);
                helpBar_->setNativeMenuBar(false);
                bar->setCornerWidget(helpBar_, Qt::TopRightCorner);
            }
            target = helpBar_;
        }
        if (item.popup) {
            QMenu* menu = target->addMenu(Q(item.text));
            menu->setEnabled(!item.grayed);
            AddItems(menu, item.children);
        } else if (!item.separator) {
            target->addAction(AddCommand(target, item));  // an item on the bar itself
        }
    }
}

void GameWindow::RefreshMenu() {
    HMENU hmenu = GetMenu(hwnd_);
    size_t commands = 0;
    bool rebuild = false;
    WalkMenu(hmenu, [&](const MenuItem& item, int) {
        if (item.popup || item.separator) return;
        ++commands;
        auto range = actions_.equal_range(item.id);
        if (range.first == range.second) {
            rebuild = true;
            return;
        }
        for (auto it = range.first; it != range.second; ++it) {
            QAction* a = it->second;
            if (a->text() != Q(item.text)) a->setText(Q(item.text));
            a->setCheckable(item.checked || a->isCheckable());
            a->setChecked(item.checked);
            a->setEnabled(!item.grayed);
        }
    });
    if (rebuild || commands != actions_.size()) RebuildMenu();
}

void GameWindow::closeEvent(QCloseEvent* e) {
    if (destroyed) {
        e->accept();
        return;
    }
    // The window's close box asks the game, which destroys the window itself.
    e->ignore();
    backend_->Posted(PostCloseRequest(hwnd_));
}

void GameWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && GetCapture() == hwnd_)
        backend_->LoseCapture();
}

// ---- DialogWindow ----------------------------------------------------------------------

DialogWindow::DialogWindow(QtBackend* backend, HWND hdlg, QWidget* owner, int factor)
    : QDialog(owner), backend_(backend), hdlg_(hdlg), factor_(factor < 1 ? 1 : factor) {
    Window* d = FindWindowRecord(hdlg);
    setWindowTitle(d && !d->text.empty() ? Q(d->text) : QGuiApplication::applicationDisplayName());
    setWindowModality(Qt::WindowModal);
    setModal(true);
    if (d) setFixedSize(d->clientWidth * factor_, d->clientHeight * factor_);
    framed_ = d && (d->style & (WS_DLGFRAME | WS_BORDER | DS_MODALFRAME)) != 0;
    captioned_ = d && (d->style & WS_CAPTION) == WS_CAPTION;
    if (!captioned_) setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    QFont f = font();
    if (factor_ > 1) f.setPointSizeF(f.pointSizeF() * factor_);
    setFont(f);
    for (HWND hctl : ChildWindows(hdlg)) {
        Window* c = FindWindowRecord(hctl);
        if (!c) continue;
        QRect r(c->rect.left * factor_, c->rect.top * factor_, (c->rect.right - c->rect.left) * factor_,
                (c->rect.bottom - c->rect.top) * factor_);
        QWidget* w = nullptr;
        switch (c->control) {
            case ControlKind::PushButton: {
                auto* b = new QPushButton(Q(c->text), this);
                b->setAutoDefault(false);
                b->setFocusPolicy((c->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
                int id = c->id;
                connect(b, &QPushButton::clicked, this, [this, id] { Command(id); });
                w = b;
                break;
            }
            case ControlKind::Edit: {
                auto* e = new QLineEdit(Q(c->text), this);
                if (c->style & ES_CENTER) e->setAlignment(Qt::AlignCenter);
                // What the player types is the control's text, as the dialog reads it;
                // Enter then reaches the dialog (the line edit lets it through).
                connect(e, &QLineEdit::textEdited, this, [this, hctl](const QString& text) {
                    if (ended) return;
                    SetControlTextFromUser(hctl, text.toStdString());
                    backend_->Posted(true);
                });
                w = e;
                break;
            }
            case ControlKind::Text: {
                auto* l = new QLabel(Q(c->text), this);
                UINT align = UINT(c->style & 0x3);
                l->setAlignment((align == SS_CENTER  ? Qt::AlignHCenter
                                 : align == SS_RIGHT ? Qt::AlignRight
                                                     : Qt::AlignLeft) |
                                Qt::AlignTop);
                w = l;
                break;
            }
            case ControlKind::Icon: {
                auto* l = new QLabel(this);
                // Scaled like the board: whole factor, crisp.
                QPixmap icon = QApplication::windowIcon().pixmap(32, 32);
                l->setPixmap(icon.scaled(32 * factor_, 32 * factor_, Qt::IgnoreAspectRatio, Qt::FastTransformation));
                // An icon control takes the icon's own size from its top-left corner.
                r.setSize(QSize(32 * factor_, 32 * factor_));
                w = l;
                break;
            }
            case ControlKind::Frame: {
                auto* v = new SurfaceView(backend_, hctl, false, this);
                v->setFixedFactor(factor_);
                w = v;
                break;
            }
            case ControlKind::None:
                break;
        }
        if (!w) continue;
        w->setGeometry(r);
        w->setEnabled(IsWindowEnabled(hctl));
        widgets_[hctl] = w;
    }
}

QWidget* DialogWindow::WidgetFor(HWND hctl) const {
    auto it = widgets_.find(hctl);
    return it == widgets_.end() ? nullptr : it->second;
}

void DialogWindow::ControlChanged(HWND hctl) {
    QWidget* w = WidgetFor(hctl);
    Window* c = FindWindowRecord(hctl);
    if (!w || !c) return;
    w->setEnabled(IsWindowEnabled(hctl));
    if (auto* b = dynamic_cast<QPushButton*>(w))
        b->setText(Q(c->text));
    else if (auto* e = dynamic_cast<QLineEdit*>(w); e && e->text() != Q(c->text))
        e->setText(Q(c->text));
    else if (auto* l = dynamic_cast<QLabel*>(w); l && c->control == ControlKind::Text)
        l->setText(Q(c->text));
}

void DialogWindow::SurfaceChanged(HWND hctl, const RECT& rc) {
    if (auto* v = dynamic_cast<SurfaceView*>(WidgetFor(hctl))) v->SurfaceRectChanged(rc);
}

void DialogWindow::Command(int id) {
    if (!ended) backend_->Posted(PressDialogButton(hdlg_, id));
}

// Esc, Enter and the close box go to the layer's dialog manager as keys: Esc cancels
// (id 2, with or without a Cancel button), Enter chooses OK.
void DialogWindow::reject() {
    if (!ended) backend_->Posted(PostKeyInput(VK_ESCAPE));
}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!ended) backend_->Posted(PostKeyInput(VK_RETURN));
        return;
    }
    QDialog::keyPressEvent(e);
}

void DialogWindow::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    if (!framed_) return;
    QPainter painter(this);
    QPen pen(Qt::black);
    pen.setWidth(factor_);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path: half its width in from the edges.
    qreal inset = factor_ / 2.0;
    painter.drawRect(QRectF(inset, inset, width() - factor_, height() - factor_));
}

void DialogWindow::closeEvent(QCloseEvent* e) {
    if (ended) {
        e->accept();
        return;
    }
    e->ignore();
    reject();
}

// ---- QtBackend -------------------------------------------------------------------------

QtBackend::QtBackend(SdlAudio* audio) : audio_(audio) {
    QApplication::setQuitOnLastWindowClosed(false);
}

QtBackend::~QtBackend() {
    for (DialogWindow* d : dialogs_) {
        d->ended = true;
        delete d;
    }
    dialogs_.clear();
    delete help_.data();
    if (main_) {
        main_->destroyed = true;
        delete main_;
    }
    if (waitCursor_) QApplication::restoreOverrideCursor();
}

void QtBackend::Posted(bool posted) {
    if (posted) posted_ = true;
}

void QtBackend::LoseCapture() {
    // The release that will not come: the layer ends the drag at the last position.
    if (GetCapture()) {
        CaptureLost();
        posted_ = true;
    }
}

void QtBackend::Uncovered(const QRect& globalFrame) {
    if (!main_ || !main_->isVisible() || globalFrame.isEmpty()) return;
    SurfaceView* v = main_->view();
    qreal dpr = v->devicePixelRatioF();
    QRect local(v->mapFromGlobal(globalFrame.topLeft()), globalFrame.size());
    ViewRect c = ViewRectToClient(v->placement(), int(std::floor(local.left() * dpr)), int(std::floor(local.top() * dpr)),
                                  int(std::ceil((local.right() + 1) * dpr)), int(std::ceil((local.bottom() + 1) * dpr)));
    Surface* s = GetWindowSurface(main_->hwnd());
    if (!s) return;
    RECT rc{int16_t(std::clamp(c.left, 0, s->width)), int16_t(std::clamp(c.top, 0, s->height)),
            int16_t(std::clamp(c.right, 0, s->width)), int16_t(std::clamp(c.bottom, 0, s->height))};
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    InvalidateRect(main_->hwnd(), &rc, TRUE);
    posted_ = true;
}

void QtBackend::FirstPainted() {
    if (firstPainted_) return;
    firstPainted_ = true;
    if (firstPaintHook_) firstPaintHook_();
}

void QtBackend::WindowShown(HWND hwnd, int nCmdShow) {
    Window* w = FindWindowRecord(hwnd);
    if (!w || w->kind != WindowKind::TopLevel) return;
    if (!main_) {
        main_ = new GameWindow(this, hwnd);
        main_->setWindowTitle(Q(w->text));
    }
    if (nCmdShow == SW_HIDE) {
        main_->hide();
        return;
    }
    if (shown_) {
        main_->show();
        return;
    }
    shown_ = true;
    QScreen* screen = main_->screen();
    // Without a window manager (a bare X server) nobody maximises the window, so it takes
    // the screen's free area itself; there is no other size to remember then.
    if (!WindowManagerRunning()) {
        if (screen) main_->setGeometry(screen->availableGeometry());
        main_->showMaximized();
        return;
    }
    rememberGeometry_ = true;
    // As the player left it last time; the first time maximised, as the game asks, with
    // a sensible size to come back to.
    if (RestoreGeometry(main_, QStringLiteral("window"))) {
        main_->show();
        return;
    }
    if (screen) main_->setGeometry(NormalGameGeometry(screen->availableGeometry(), main_->menuBar()->sizeHint().height()));
    main_->showMaximized();
}

void QtBackend::WindowDestroyed(HWND hwnd) {
    if (main_ && main_->hwnd() == hwnd) {
        if (rememberGeometry_) SaveGeometry(main_, QStringLiteral("window"));
        main_->destroyed = true;
        main_->hide();
        main_->deleteLater();
        main_ = nullptr;
    }
}

void QtBackend::ShowBoardFirst() {
    // The game shows its window and paints it (UpdateWindow) before it opens its first
    // box, as the board was on the screen before the box on the original system: the
    // window's first paint is let through first, for at most a tenth of a second, with no
    // input taken meanwhile.
    if (firstPainted_ || !main_ || !main_->isVisible()) return;
    QElapsedTimer waited;
    waited.start();
    QTimer wake;  // the wait below ends even when no window event comes
    wake.start(5);
    while (!firstPainted_ && waited.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

void QtBackend::DialogOpened(HWND hdlg) {
    ShowBoardFirst();
    QWidget* owner = dialogs_.empty() ? static_cast<QWidget*>(main_) : dialogs_.back();
    // Dialogs are shown at a whole factor, the largest the board's scale allows.
    int factor = main_ ? main_->view()->placement().FloorFactor() : 1;
    auto* d = new DialogWindow(this, hdlg, owner, factor);
    // Where the template puts it, relative to the drawing of its owner.
    Window* rec = FindWindowRecord(hdlg);
    if (rec && main_) {
        SurfaceView* v = main_->view();
        Placement p = v->placement();
        ViewRect corner = ClientRectToView(p, rec->rect.left, rec->rect.top, rec->rect.left + 1, rec->rect.top + 1);
        qreal dpr = v->devicePixelRatioF();
        d->move(v->mapToGlobal(QPoint(int(corner.left / dpr), int(corner.top / dpr))));
    }
    dialogs_.push_back(d);
    d->show();
    d->raise();
    d->activateWindow();
}

void QtBackend::DialogClosed(HWND hdlg) {
    for (auto it = dialogs_.begin(); it != dialogs_.end(); ++it) {
        if ((*it)->hdlg() == hdlg) {
            DialogWindow* d = *it;
            dialogs_.erase(it);
            d->ended = true;
            Uncovered(d->frameGeometry());
            d->hide();
            d->deleteLater();
            break;
        }
    }
    if (main_) main_->activateWindow();
}

void QtBackend::SurfaceChanged(HWND hwnd, const RECT& rc) {
    if (main_ && main_->hwnd() == hwnd) {
        main_->view()->SurfaceRectChanged(rc);
        return;
    }
    Window* w = FindWindowRecord(hwnd);
    if (!w) return;
    for (DialogWindow* d : dialogs_)
        if (d->hdlg() == w->parent) d->SurfaceChanged(hwnd, rc);
}

void QtBackend::CaptionChanged(HWND hwnd, const std::string& text) {
    if (main_ && main_->hwnd() == hwnd) {
        main_->setWindowTitle(Q(text));
        return;
    }
    for (DialogWindow* d : dialogs_)
        if (d->hdlg() == hwnd) d->setWindowTitle(Q(text));
}

void QtBackend::MenuChanged(HMENU hmenu) {
    if (audio_ && soundSwitch_) {
        if (const MenuItem* item = FindMenuItem(hmenu, soundSwitch_)) {
            const bool switchedOn = item->checked && !soundChecked_;
            soundChecked_ = item->checked;
            audio_->SoundSwitched(item->checked);
            // The device is opened when the player switches sound on, so that a missing
            // one is told at once rather than at some later cue.
            if (switchedOn && !audio_->Ready()) SoundUnavailable();
        }
    }
    if (main_ && GetMenu(main_->hwnd()) == hmenu) main_->RefreshMenu();
}

void QtBackend::SoundUnavailable() {
    if (!soundChecked_ || soundOffDue_) return;
    soundOffDue_ = true;
}

void QtBackend::TellOfSound() {
    if (!main_ || !dialogs_.empty() || !main_->isVisible()) return;  // after the dialog, not over it
    if (soundOffDue_) {
        soundOffDue_ = false;
        soundNoticeDue_ = true;
        // Switched off by the game's own command, as the player would: its check mark and
        // its setting stay one. The notice follows once the game has done it.
        if (soundChecked_ && PostMenuCommand(main_->hwnd(), soundSwitch_)) {
            posted_ = true;
            return;
        }
    }
    if (!soundNoticeDue_) return;
    soundNoticeDue_ = false;
    MessageBox(main_->hwnd(),
               "No sound can be played: " + audio_->failure() +
                   ".\nSound is switched off; switching it on again tries once more.",
               QGuiApplication::applicationDisplayName().toStdString(), MB_OK | MB_ICONEXCLAMATION);
}

void QtBackend::ControlChanged(HWND hctl) {
    Window* w = FindWindowRecord(hctl);
    if (!w) return;
    for (DialogWindow* d : dialogs_)
        if (d->hdlg() == w->parent) d->ControlChanged(hctl);
}

void QtBackend::ShowPaintedNow() {
    // The repaints the views asked for (update) wait as posted requests of their windows:
    // they are painted and put on the screen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

bool QtBackend::WaitForInput() {
    // Runs the toolkit until one of our handlers posted a message for the game.
    posted_ = false;
    TellOfSound();
    while (!posted_) {
        // The game's loop is no event loop of Qt's: the closed dialogs and windows left to
        // deleteLater() would never go (each keeps its native window and buffers). Here no
        // handler of ours is running, so they go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

int QtBackend::MessageBox(HWND, const std::string& text, const std::string& caption, UINT style) {
    ++messageBoxes_;
    QMessageBox box(main_);
    box.setWindowTitle(Q(caption));
    box.setText(Q(text));
    switch (style & 0xF0) {
        case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (style & 0x0F) {
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    int answer = box.exec();
    Uncovered(box.frameGeometry());
    switch (answer) {
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Cancel: return IDCANCEL;
        default: return IDOK;
    }
}

bool QtBackend::FileDialog(HWND, const FileDialogRequest& request, std::string* chosen) {
    QFileDialog dialog(main_);
    QStringList filters;
    for (const auto& [description, pattern] : request.filters) filters << Q(QtFilterLine(description, pattern));
    if (filters.isEmpty()) filters << QStringLiteral("All Files (*)");
    dialog.setNameFilters(filters);
    int index = request.filterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    dialog.setDirectory(request.initialDir.empty() ? QDir::currentPath() : Q(request.initialDir));
    QList<QUrl> sidebar = dialog.sidebarUrls();
    for (const std::string& place : request.places) sidebar << QUrl::fromLocalFile(Q(place));
    dialog.setSidebarUrls(sidebar);
    // Wide enough for the whole name, size, type and date of a file.
    if (QScreen* screen = main_ ? main_->screen() : QGuiApplication::primaryScreen()) {
        QSize free = screen->availableGeometry().size();
        dialog.resize(std::min(std::max(dialog.width(), 820), free.width()),
                      std::min(std::max(dialog.height(), 520), free.height()));
    }
    // The name takes the free width; size, type and date are shown whole.
    if (auto* list = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (request.save) {
        dialog.setWindowTitle(QStringLiteral("Save As"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Saving appends to the file, so an existing file is no reason to ask.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog.setWindowTitle(request.title.empty() ? QStringLiteral("Open") : Q(request.title));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    for (;;) {
        bool accepted = dialog.exec() == QDialog::Accepted;
        Uncovered(dialog.frameGeometry());
        if (!accepted || dialog.selectedFiles().isEmpty()) return false;
        QString path = dialog.selectedFiles().first();
        QFileInfo info(path);
        if (request.save && (request.flags & OFN_CREATEPROMPT) && !info.exists()) {
            QMessageBox ask(QMessageBox::Question, QStringLiteral("Save As"),
                            QStringLiteral("%1\nThis file does not exist.\nCreate the file?")
                                .arg(QDir::toNativeSeparators(path)),
                            QMessageBox::Yes | QMessageBox::No, main_);
            bool yes = ask.exec() == QMessageBox::Yes;
            Uncovered(ask.frameGeometry());
            if (!yes) continue;  // back to the dialog, as Windows does
        }
        if (!request.save && !info.isFile()) continue;
        *chosen = path.toStdString();
        return true;
    }
}

void QtBackend::SetCursor(CursorShape shape) {
    if (shape == CursorShape::Wait && !waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    } else if (shape == CursorShape::Arrow && waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

void QtBackend::CaptureChanged(HWND) {}

void QtBackend::Help(HWND, const std::string& helpFile, UINT command, const std::string& key) {
    if (command == HELP_QUIT) {
        if (help_) {
            help_->close();
            delete help_.data();
        }
        return;
    }
    if (!help_) {
        help_ = new HelpViewer();
        if (!RestoreGeometry(help_, QStringLiteral("help"))) PlaceHelpWindow(help_, main_);
        RememberGeometryOnHide(help_, QStringLiteral("help"));
    }
    if (command == HELP_KEY)
        help_->ShowKey(helpFile, key);
    else
        help_->ShowIndex(helpFile);
}

void QtBackend::PlaySound(const std::string& path) {
    if (audio_ && !audio_->Play(path) && !audio_->failure().empty()) SoundUnavailable();
}

}  // namespace platform::desktop
