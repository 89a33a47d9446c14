/*
 * Shows one dialog record of the platform layer as a Qt dialog, with a child widget for each
 * control it can display. The constructor builds the widgets from the records and files them by
 * control handle. Changes in the layer then come in through ControlChanged and SurfaceChanged,
 * which look up the widget and bring it up to date. Clicks, typing and keys go the other way, as
 * input to the layer followed by a call to the back end's Posted. User actions do not close the
 * window themselves: until the ended flag is set, a close request is turned into an Esc key, and
 * once it is set, input is no longer passed on.
 */
#include "platform/desktop/dialog_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "platform/desktop/figure_grid_view.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/qt_text.h"
#include "platform/desktop/surface_view.h"
#include "platform/input.h"
#include "platform/window_table.h"

namespace platform::desktop {

// Record coordinates are multiplied by factor_, and a factor below 1 counts as 1. The dialog
// record may be absent: the title then falls back to the application's, no fixed size is set, and
// the dialog counts as neither framed nor captioned.
DialogWindow::DialogWindow(QtBackend* backend, HWND hdlg, QWidget* owner, int factor)
    : QDialog(owner), backend_(backend), hdlg_(hdlg), factor_(factor < 1 ? 1 : factor) {
    Window* d = FindWindowRecord(hdlg);
    setWindowTitle(d && !d->text.empty() ? Q(d->text) : QGuiApplication::applicationDisplayName());
    setWindowModality(Qt::WindowModal);
    setModal(true);
    if (d) setFixedSize(d->clientWidth * factor_, d->clientHeight * factor_);
    framed_ = d && (d->style & (WS_DLGFRAME | WS_BORDER | DS_MODALFRAME)) != 0;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the test must compare with the
    // full value. A dialog with WS_BORDER alone is framed but not captioned.
    captioned_ = d && (d->style & WS_CAPTION) == WS_CAPTION;
    if (!captioned_) setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    QFont f = font();
    if (factor_ > 1) f.setPointSizeF(f.pointSizeF() * factor_);
    // Set before the child widgets are made, which inherit the enlarged font from the dialog.
    setFont(f);
    QWidget* grid = nullptr;
    // Qt's default tab order follows the order in which widgets are created, so the order of
    // ChildWindows also decides how Tab moves.
    for (HWND hctl : ChildWindows(hdlg)) {
        Window* c = FindWindowRecord(hctl);
        if (!c) continue;
        QRect r(c->rect.left * factor_, c->rect.top * factor_, (c->rect.right - c->rect.left) * factor_,
                (c->rect.bottom - c->rect.top) * factor_);
        QWidget* w = nullptr;
        switch (c->control) {
            case ControlKind::PushButton: {
                auto* b = new QPushButton(Q(c->text), this);
                // Inside a QDialog push buttons are auto-default unless told otherwise, and Enter
                // would click one of them directly instead of reaching keyPressEvent below.
                b->setAutoDefault(false);
                b->setFocusPolicy((c->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
                // The click handler captures the id by value, so it does not depend on the
                // control's record still existing when the button is pressed.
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
            case ControlKind::FigureGrid: {
                auto* v = new FigureGridView(backend_, hctl, factor_, this);
                grid = v;
                w = v;
                break;
            }
            case ControlKind::None:
                break;
        }
        if (!w) continue;
        w->setGeometry(r);
        w->setEnabled(IsWindowEnabled(hctl));
        // The map only refers to the widgets; as children of this dialog they are deleted by Qt
        // along with it.
        widgets_[hctl] = w;
    }
    if (grid) grid->setFocus();  // its keys move the selection from the start
}

// Gives nullptr for a handle that got no widget, which both change handlers below allow for.
QWidget* DialogWindow::WidgetFor(HWND hctl) const {
    auto it = widgets_.find(hctl);
    return it == widgets_.end() ? nullptr : it->second;
}

void DialogWindow::ControlChanged(HWND hctl) {
    QWidget* w = WidgetFor(hctl);
    Window* c = FindWindowRecord(hctl);
    if (!w || !c) return;
    w->setEnabled(IsWindowEnabled(hctl));
    // The widget's type decides what is refreshed. A line edit is set only when its text differs,
    // since setText moves the cursor to the end and would disturb someone typing; it does not emit
    // textEdited, so no change echoes back. Icons are QLabels too, and the check for Text keeps
    // setText from replacing their picture.
    if (auto* g = dynamic_cast<FigureGridView*>(w))
        g->Refresh();
    else if (auto* b = dynamic_cast<QPushButton*>(w))
        b->setText(Q(c->text));
    else if (auto* e = dynamic_cast<QLineEdit*>(w); e && e->text() != Q(c->text))
        e->setText(Q(c->text));
    else if (auto* l = dynamic_cast<QLabel*>(w); l && c->control == ControlKind::Text)
        l->setText(Q(c->text));
}

void DialogWindow::SurfaceChanged(HWND hctl, const RECT& rc) {
    // The cast yields null for controls without a SurfaceView as well as for unknown handles, so
    // their changes are ignored.
    if (auto* v = dynamic_cast<SurfaceView*>(WidgetFor(hctl))) v->SurfaceRectChanged(rc);
}

void DialogWindow::Command(int id) {
    if (!ended) backend_->Posted(PressDialogButton(hdlg_, id));
}

// Esc, Enter and the close box go to the layer's dialog manager as keys: Esc cancels
// (id 2, with or without a Cancel button), Enter chooses OK.
void DialogWindow::reject() {
    // QDialog::reject is deliberately not called, as it would hide the window before the layer has
    // handled the key.
    if (!ended) backend_->Posted(PostKeyInput(VK_ESCAPE));
}

// Enter stops here even after the dialog has ended. Other keys go on to QDialog, whose Esc
// handling calls reject() above.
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
    // With factor 2 and a width of 200, the path runs from 1 to 199 and the 2-pixel pen covers 0
    // to 2 and 198 to 200, so nothing is cut off at the edges.
    painter.drawRect(QRectF(inset, inset, width() - factor_, height() - factor_));
}

void DialogWindow::closeEvent(QCloseEvent* e) {
    if (ended) {
        e->accept();
        return;
    }
    // Without ignoring the event Qt would close the window while the layer's dialog is still
    // running.
    e->ignore();
    reject();
}

}  // namespace platform::desktop
