// The desktop back end: Qt 6 Widgets for the window, menus, dialogs, message boxes, file
// dialogs, help viewer and cursor; SDL2 for the sounds.
#pragma once

#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop/help_viewer.h"

class QRect;

namespace platform::desktop {

class DialogWindow;
class GameWindow;
class SdlAudio;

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
    void WakeAfter(long ms) override { wake_ = ms; }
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
    long wake_ = -1;     // the next wait ends after this many ms (a game timer)
    QTimer wakeTimer_;   // single shot; a late one only makes the loop look again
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

}  // namespace platform::desktop
