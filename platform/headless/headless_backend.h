// The headless back end: the whole program runs with no display. A test writes a script
// of input (mouse, keys, menu choices, presses inside dialogs) and the answers of the
// modal services (message boxes, file dialogs), runs the program, and reads what it
// showed: the pixels of each window (platform::GetWindowSurface), the menu model, and
// the ordered record kept here of captions, dialogs, message boxes, cursors, help
// requests and sounds.
//
// The script is played one step for each WaitForInput, that is each time the program has
// nothing left to do; when it is used up, WaitForInput returns false and the program's
// message loop ends (an open dialog is cancelled first). A timer runs on a clock of the
// script's: see Milliseconds.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/pointer_filter.h"

namespace platform::headless {

// One thing the program showed, in the order it happened.
struct Event {
    enum class Kind {
        WindowShown,      // value: nCmdShow
        WindowDestroyed,
        DialogOpened,     // text: template name
        DialogClosed,     // text: template name
        SurfaceChanged,   // rect: the changed pixels
        CaptionChanged,   // text: the caption
        MenuChanged,      // hwnd: the menu handle
        ControlChanged,
        MessageBox,       // text, caption, value: style; answer
        FileDialog,       // text: the chosen path ("" when cancelled); value: 1 for Save As
        Cursor,           // value: 0 arrow, 1 wait
        Capture,          // hwnd: the capturing window, 0 released
        Help,             // text: help file, caption: key, value: command
        Sound,            // text: the path ("" for the default sound)
        ScriptError,      // text: what went wrong with a script step
    };
    explicit Event(Kind k, HWND h = 0) : kind(k), hwnd(h) {}
    Kind kind;
    HWND hwnd = 0;
    std::string text;
    std::string caption;
    UINT value = 0;
    int answer = 0;
    RECT rect{};
};

struct MessageBoxShown {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
    int answer;
};

struct FileDialogShown {
    FileDialogRequest request;
    bool chosen;       // false: cancelled
    std::string path;  // the chosen path
};

struct HelpRequest {
    HWND owner;
    std::string file;
    UINT command;     // HELP_INDEX, HELP_KEY, HELP_QUIT
    std::string key;  // for HELP_KEY
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend() = default;
    ~HeadlessBackend() override;  // uninstalls itself if it is the current back end

    // Makes this the back end of the platform layer (platform::SetBackend).
    void Install();

    // ---- The input script, played in order ------------------------------------------
    // Mouse messages go to the main window at (x, y) in client pixels; keys are MK_*.
    void Mouse(UINT msg, WPARAM keys, int x, int y);
    void LeftPress(int x, int y, WPARAM extraKeys = 0);    // keys MK_LBUTTON | extraKeys
    void LeftRelease(int x, int y, WPARAM extraKeys = 0);  // keys extraKeys
    void RightPress(int x, int y, WPARAM extraKeys = 0);   // keys MK_RBUTTON | extraKeys
    void RightRelease(int x, int y, WPARAM extraKeys = 0);
    void Move(int x, int y, WPARAM keys = 0);
    // Press at (x0, y0), `steps` moves with the left button held ending at (x1, y1), release.
    void LeftDrag(int x0, int y0, int x1, int y1, int steps = 4, WPARAM extraKeys = 0);
    // Left press and release on the spot.
    void LeftClick(int x, int y, WPARAM extraKeys = 0);
    // The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from the player) with
    // the pointer at (x, y) in client pixels.
    void Wheel(int x, int y, int delta, WPARAM keys = 0);

    // A pointer on a screen that shows the board at a whole factor: these steps take
    // screen pixels (the client pixel is the screen pixel divided by the factor) and pass
    // through the pointer filter a desktop back end uses, with its drag distance and the
    // drag time given here; Wait lets the script's clock run on. Keys are as for Mouse.
    void ShowAtFactor(int factor, int dragTimeMs = kDefaultDragTimeMs);
    void ScreenMouse(UINT msg, WPARAM keys, int sx, int sy);
    void ScreenLeftPress(int sx, int sy) { ScreenMouse(WM_LBUTTONDOWN, MK_LBUTTON, sx, sy); }
    void ScreenLeftRelease(int sx, int sy) { ScreenMouse(WM_LBUTTONUP, 0, sx, sy); }
    void ScreenMove(int sx, int sy, WPARAM keys = MK_LBUTTON) { ScreenMouse(WM_MOUSEMOVE, keys, sx, sy); }
    void Wait(int ms);

    // A menu choice on the main window (dropped, as on the desktop, when greyed).
    void MenuCommand(UINT id);
    // A key press for the active window (the innermost dialog, else the main window).
    void Key(UINT vk, WPARAM modifiers = 0);
    // A press of push button `id` in the open dialog made from `templateName`.
    void PressInDialog(const std::string& templateName, int id);
    // Typing into edit box `id` of that dialog.
    void TypeInDialog(const std::string& templateName, int id, const std::string& text);
    // The window manager's close button on the main window.
    void CloseMainWindow();
    // The mouse capture taken away (another window took the focus).
    void LoseCapture();
    // Runs `action` at this point of the script, inside the program's loop.
    void Do(std::function<void()> action);
    size_t PendingSteps() const { return script_.size(); }

    // ---- Answers of the modal services, taken in order ------------------------------
    // With no answer left a message box answers IDOK, or IDNO / IDCANCEL when it asks
    // Yes/No or OK/Cancel; a file dialog is cancelled.
    void AnswerMessageBox(int answer);
    void ChooseFile(const std::string& path);
    void CancelFileDialog();

    // ---- What was shown ------------------------------------------------------------
    const std::vector<Event>& Events() const { return events_; }
    std::vector<Event> EventsOf(Event::Kind kind) const;
    const std::vector<MessageBoxShown>& MessageBoxes() const { return messageBoxes_; }
    const std::vector<FileDialogShown>& FileDialogs() const { return fileDialogs_; }
    const std::vector<HelpRequest>& HelpRequests() const { return helpRequests_; }
    const std::vector<std::string>& SoundsPlayed() const { return sounds_; }
    const std::vector<CursorShape>& Cursors() const { return cursors_; }
    // Template names of the dialogs opened, in order.
    std::vector<std::string> DialogsOpened() const;
    // The captions set on the main window, in order.
    std::vector<std::string> Captions() const;
    // Problems with the script: a press for a dialog that was not open, and the like.
    std::vector<std::string> ScriptErrors() const;
    void ClearRecord();

    // ---- Backend ---------------------------------------------------------------------
    void WindowShown(HWND hwnd, int nCmdShow) override;
    void WindowDestroyed(HWND hwnd) override;
    void DialogOpened(HWND hdlg) override;
    void DialogClosed(HWND hdlg) override;
    void SurfaceChanged(HWND hwnd, const RECT& rc) override;
    void CaptionChanged(HWND hwnd, const std::string& text) override;
    void MenuChanged(HMENU hmenu) override;
    void ControlChanged(HWND hctl) override;
    bool WaitForInput() override;
    // The clock of the timers is the script's own: a wait with a timer pending moves it on
    // to the timer and takes no step of the script, so a timer's work is done before the
    // next step, however long the timer.
    unsigned long Milliseconds() override { return clock_; }
    void WakeAfter(long ms) override { wake_ = ms; }
    int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
    bool FileDialog(HWND owner, const FileDialogRequest& request, std::string* chosen) override;
    void SetCursor(CursorShape shape) override;
    void CaptureChanged(HWND hwnd) override;
    void Help(HWND owner, const std::string& helpFile, UINT command, const std::string& key) override;
    void PlaySound(const std::string& path) override;
    // PNG only (headless_image.cpp).
    bool DecodeImage(const std::string& bytes, ImagePixels* out, std::string* why) override;

private:
    void Add(Event e) { events_.push_back(std::move(e)); }
    void Error(const std::string& what);
    HWND FindDialog(const std::string& templateName) const;

    std::deque<std::function<void()>> script_;
    int factor_ = 1;
    int64_t clockMs_ = 0;
    PointerFilter pointer_;
    unsigned long clock_ = 1000;
    long wake_ = -1;
    std::deque<int> messageBoxAnswers_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<Event> events_;
    std::vector<MessageBoxShown> messageBoxes_;
    std::vector<FileDialogShown> fileDialogs_;
    std::vector<HelpRequest> helpRequests_;
    std::vector<std::string> sounds_;
    std::vector<CursorShape> cursors_;
};

}  // namespace platform::headless
