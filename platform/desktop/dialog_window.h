#pragma once

#include <QDialog>
#include <map>

#include "platform/win_types.h"

namespace platform::desktop {

class QtBackend;

// A modal dialog of the layer shown as a real dialog with a widget per control.
class DialogWindow : public QDialog {
public:
    DialogWindow(QtBackend* backend, HWND hdlg, QWidget* owner, int factor);
    HWND hdlg() const { return hdlg_; }
    void ControlChanged(HWND hctl);
    void SurfaceChanged(HWND hctl, const RECT& rc);
    QWidget* WidgetFor(HWND hctl) const;
    bool ended = false;
    void reject() override;  // Esc and the close button: the dialog's Cancel (id 2)

    // A dialog with a frame style (dialog frame, modal frame or border) is outlined in
    // black, so that it stands out from the board even where no window manager frames it.
    bool framed() const { return framed_; }
    // A template without a caption (WS_CAPTION) gets no title bar: the window manager is
    // asked for no frame.
    bool captioned() const { return captioned_; }

protected:
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void Command(int id);
    bool framed_ = false;
    bool captioned_ = false;

    QtBackend* backend_;
    HWND hdlg_;
    int factor_;
    std::map<HWND, QWidget*> widgets_;
};

}  // namespace platform::desktop
