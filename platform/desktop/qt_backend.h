// The desktop back end: Qt 6 Widgets for the window, menus, dialogs, message boxes, file
// dialogs, help viewer and cursor; SDL2 for the sounds.
#pragma once

#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop/help_viewer.h"
#include "platform/menu.h"
#include "platform/pointer_filter.h"
#include "platform/scaled_copy.h"
#include "platform/scaling.h"

class QMenu;
class QMenuBar;
class QAction;
class QPushButton;
class QLineEdit;
class QLabel;

namespace platform::desktop {

class QtBackend;
class SdlAudio;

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

class GameWindow : public QMainWindow {
public:
    GameWindow(QtBackend* backend, HWND hwnd);
    SurfaceView* view() const { return view_; }
    HWND hwnd() const { return hwnd_; }
    void RebuildMenu();
    void RefreshMenu();
    // The action for a command number on the bar or in a menu (nullptr if none).
    QAction* ActionFor(UINT id) const;
    QMenuBar* helpBar() const { return helpBar_; }
    bool destroyed = false;

protected:
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void AddItems(QMenu* menu, const std::vector<MenuItem>& items);
    QAction* AddCommand(QWidget* owner, const MenuItem& item);

    QtBackend* backend_;
    HWND hwnd_;
    SurfaceView* view_;
    QMenuBar* helpBar_ = nullptr;
    std::multimap<UINT, QAction*> actions_;
};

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

class QtBackend : public Backend {
public:
    explicit QtBackend(SdlAudio* audio = nullptr);
    ~QtBackend() override;

    void WindowShown(HWND hwnd, int nCmdShow) override;
    void WindowDestroyed(HWND hwnd) override;
    void DialogOpened(HWND hdlg) override;
    void DialogClosed(HWND hdlg) override;
    void SurfaceChanged(HWND hwnd, const RECT& rc) override;
    void CaptionChanged(HWND hwnd, const std::string& text) override;
    void MenuChanged(HMENU hmenu) override;
    void ControlChanged(HWND hctl) override;
    void ShowPaintedNow() override;
    bool WaitForInput() override;
    int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
    bool FileDialog(HWND owner, const FileDialogRequest& request, std::string* chosen) override;
    void SetCursor(CursorShape shape) override;
    void CaptureChanged(HWND hwnd) override;
    void Help(HWND owner, const std::string& helpFile, UINT command, const std::string& key) override;
    void PlaySound(const std::string& path) override;
    bool DecodeImage(const std::string& bytes, ImagePixels* out, std::string* why) override;  // qt_image.cpp

    // Input handlers report here whether they posted a message, which ends WaitForInput.
    void Posted(bool posted);
    // Ends a drag whose release will never come (the window lost the mouse).
    void LoseCapture();
    // A box or dialog with this frame (global coordinates) closed: the part of the game's
    // drawing it covered is invalidated, so the game gets its WM_PAINT as from the
    // window system.
    void Uncovered(const QRect& globalFrame);

    // For tests and the program: what is shown.
    GameWindow* mainWindow() const { return main_; }
    DialogWindow* dialog() const { return dialogs_.empty() ? nullptr : dialogs_.back(); }
    HelpViewer* helpViewer() const { return help_; }
    int messageBoxCount() const { return messageBoxes_; }
    // Called when a first paint of the main window reached the screen.
    void setFirstPaintHook(void (*hook)()) { firstPaintHook_ = hook; }
    // The menu command whose check mark switches the sounds, so that switching them on
    // again after an audio failure tries the device again (0: none).
    void setSoundSwitch(UINT id) { soundSwitch_ = id; }
    void FirstPainted();

private:
    // Lets the main window's first paint reach the screen before a first dialog opens.
    void ShowBoardFirst();
    // No sound can be played while Sound is on: it is switched off, and the player told,
    // once the game is back in its main loop (TellOfSound).
    void SoundUnavailable();
    void TellOfSound();
    SdlAudio* audio_;
    GameWindow* main_ = nullptr;
    std::vector<DialogWindow*> dialogs_;
    QPointer<HelpViewer> help_;
    bool posted_ = false;
    bool waitCursor_ = false;
    int messageBoxes_ = 0;
    void (*firstPaintHook_)() = nullptr;
    bool firstPainted_ = false;
    bool shown_ = false;
    UINT soundSwitch_ = 0;
    bool soundChecked_ = false;  // the sound switch's check mark, as last seen
    bool soundOffDue_ = false;   // Sound is to be switched off: no sound can play
    bool soundNoticeDue_ = false;
    bool rememberGeometry_ = false;  // the window's size is the player's (a window manager runs)
};

// Builds the "*.QUI *.qui"-style patterns of a filter so an extension matches in either
// letter case; "*.*" (every file on Windows) becomes "*".
std::string CaseBothPatterns(const std::string& pattern);
// The filter line QFileDialog shows: "Picture Files (*.QUI *.qui)".
std::string QtFilterLine(const std::string& description, const std::string& pattern);

}  // namespace platform::desktop
