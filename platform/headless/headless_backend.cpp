// The headless back end: a scripted user and a record of what the program showed.
#include "platform/headless/headless_backend.h"

#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/window_table.h"

namespace platform::headless {

// Plays a queue of closures as the user's input and logs what the program does in reply. The
// script methods only append to script_; WaitForInput later takes one step from the front and runs
// it, so windows and dialogs are looked up at that moment and not when the script is written.
// Message boxes and file dialogs take their answers from two separate queues, in the order the
// program asks. Calls from the platform layer append to events_, and some also to a typed list
// that keeps more detail.
HeadlessBackend::~HeadlessBackend() {
    // The check keeps a back end installed after this one in place when this one is destroyed.
    if (GetBackend() == this) platform::SetBackend(nullptr);
}

void HeadlessBackend::Install() { platform::SetBackend(this); }

void HeadlessBackend::Error(const std::string& what) {
    Event e{Event::Kind::ScriptError};
    e.text = what;
    Add(std::move(e));
}

HWND HeadlessBackend::FindDialog(const std::string& templateName) const {
    std::vector<HWND> open = OpenDialogs();
    // Searching from the back means that with two open dialogs of one template, the one later in
    // the list is found.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const Window* w = FindWindowRecord(*it);
        if (w && SameName(w->templateName, templateName)) return *it;
    }
    return 0;
}

// ---- Script ---------------------------------------------------------------------------

void HeadlessBackend::Mouse(UINT msg, WPARAM keys, int x, int y) {
    // MainWindow() is evaluated when the step plays, so the script can be written before that
    // window exists.
    script_.push_back([msg, keys, x, y] { PostMouseInput(MainWindow(), msg, keys, x, y); });
}

void HeadlessBackend::LeftPress(int x, int y, WPARAM extraKeys) { Mouse(WM_LBUTTONDOWN, MK_LBUTTON | extraKeys, x, y); }
void HeadlessBackend::LeftRelease(int x, int y, WPARAM extraKeys) { Mouse(WM_LBUTTONUP, extraKeys, x, y); }
void HeadlessBackend::RightPress(int x, int y, WPARAM extraKeys) { Mouse(WM_RBUTTONDOWN, MK_RBUTTON | extraKeys, x, y); }
void HeadlessBackend::RightRelease(int x, int y, WPARAM extraKeys) { Mouse(WM_RBUTTONUP, extraKeys, x, y); }
void HeadlessBackend::Move(int x, int y, WPARAM keys) { Mouse(WM_MOUSEMOVE, keys, x, y); }

void HeadlessBackend::LeftDrag(int x0, int y0, int x1, int y1, int steps, WPARAM extraKeys) {
    LeftPress(x0, y0, extraKeys);
    // At least one move is made, so the pointer reaches (x1, y1) before the release even when
    // steps is 0 or negative.
    if (steps < 1) steps = 1;
    // Multiplying before dividing makes the last move land exactly on the end point: from x 10 to
    // 20 in 4 steps the moves are at 12, 15, 17 and 20.
    for (int i = 1; i <= steps; ++i)
        Move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, WPARAM(MK_LBUTTON | extraKeys));
    LeftRelease(x1, y1, extraKeys);
}

void HeadlessBackend::LeftClick(int x, int y, WPARAM extraKeys) {
    LeftPress(x, y, extraKeys);
    LeftRelease(x, y, extraKeys);
}

void HeadlessBackend::Wheel(int x, int y, int delta, WPARAM keys) {
    script_.push_back([x, y, delta, keys] { PostWheelInput(MainWindow(), delta, keys, x, y); });
}

void HeadlessBackend::ShowAtFactor(int factor, int dragTimeMs) {
    // The change is itself a queued step, so screen steps queued earlier still use the old factor.
    // The lower bound of 1 keeps the division in ScreenMouse from dividing by zero.
    script_.push_back([this, factor, dragTimeMs] {
        factor_ = factor < 1 ? 1 : factor;
        pointer_.setDragDistance(kDragDistancePixels);
        pointer_.setDragTime(dragTimeMs);
    });
}

void HeadlessBackend::ScreenMouse(UINT msg, WPARAM keys, int sx, int sy) {
    script_.push_back([this, msg, keys, sx, sy] {
        // Whole factors: the floor of the division, negative positions too.
        auto toClient = [this](int v) { return v >= 0 ? v / factor_ : -((-v + factor_ - 1) / factor_); };
        // The filter gets both positions. With factor 3, screen -1 and -3 give client -1 and -4
        // gives -2; plain division would turn -1 into 0, the same pixel as screen 1.
        PointerPos window{sx, sy}, board{toClient(sx), toClient(sy)};
        const WPARAM buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
        if (msg == WM_MOUSEMOVE) {
            // When the filter returns false the step ends here and the program never gets that
            // move.
            if (!pointer_.Move(window, board, (keys & buttons) != 0, clockMs_)) return;
        } else if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) {
            // The pressed button's own bit is masked out, so the flag tells whether another button
            // was already down: MK_LBUTTON alone on a left press gives false, MK_LBUTTON with
            // MK_RBUTTON gives true.
            WPARAM own = msg == WM_LBUTTONDOWN ? MK_LBUTTON : msg == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON;
            pointer_.Press(window, board, (keys & buttons & ~own) != 0, clockMs_);
        } else {
            pointer_.Release(board);
        }
        PostWindowMouseInput(MainWindow(), msg, keys, board.x, board.y);
    });
}

void HeadlessBackend::Wait(int ms) {
    // This moves only the pointer filter's clock. Timers run on clock_, so a Wait brings none of
    // them nearer.
    script_.push_back([this, ms] { clockMs_ += ms; });
}

void HeadlessBackend::MenuCommand(UINT id) {
    script_.push_back([id] { PostMenuCommand(MainWindow(), id); });
}

void HeadlessBackend::Key(UINT vk, WPARAM modifiers) {
    script_.push_back([vk, modifiers] { PostKeyInput(vk, modifiers); });
}

void HeadlessBackend::PressInDialog(const std::string& templateName, int id) {
    script_.push_back([this, templateName, id] {
        // An earlier step must have led to the dialog being open by now. A miss is logged as a
        // ScriptError event and the script goes on.
        HWND hdlg = FindDialog(templateName);
        if (!hdlg)
            Error("press " + std::to_string(id) + " in " + templateName + ": that dialog is not open");
        else if (!PressDialogButton(hdlg, id))
            Error("press " + std::to_string(id) + " in " + templateName + ": no enabled button with that id");
    });
}

void HeadlessBackend::TypeInDialog(const std::string& templateName, int id, const std::string& text) {
    script_.push_back([this, templateName, id, text] {
        HWND hdlg = FindDialog(templateName);
        HWND hctl = hdlg ? GetDlgItem(hdlg, id) : 0;
        if (!hctl) {
            Error("type into " + std::to_string(id) + " in " + templateName + ": no such control open");
            return;
        }
        SetControlTextFromUser(hctl, text);
    });
}

void HeadlessBackend::CloseMainWindow() {
    script_.push_back([] { PostCloseRequest(MainWindow()); });
}

void HeadlessBackend::LoseCapture() {
    script_.push_back([] { CaptureLost(); });
}

void HeadlessBackend::Do(std::function<void()> action) { script_.push_back(std::move(action)); }

void HeadlessBackend::AnswerMessageBox(int answer) { messageBoxAnswers_.push_back(answer); }
void HeadlessBackend::ChooseFile(const std::string& path) { fileAnswers_.emplace_back(path); }
// A cancel takes its own place in the queue, so a path, a cancel and another path answer three
// dialogs in that order.
void HeadlessBackend::CancelFileDialog() { fileAnswers_.emplace_back(std::nullopt); }

// ---- Record ---------------------------------------------------------------------------

std::vector<Event> HeadlessBackend::EventsOf(Event::Kind kind) const {
    std::vector<Event> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<std::string> HeadlessBackend::DialogsOpened() const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.kind == Event::Kind::DialogOpened) out.push_back(e.text);
    return out;
}

std::vector<std::string> HeadlessBackend::Captions() const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.kind == Event::Kind::CaptionChanged) out.push_back(e.text);
    return out;
}

std::vector<std::string> HeadlessBackend::ScriptErrors() const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.kind == Event::Kind::ScriptError) out.push_back(e.text);
    return out;
}

// Script errors are events too, so they go as well. Steps, unused answers and both clocks stay as
// they are.
void HeadlessBackend::ClearRecord() {
    events_.clear();
    messageBoxes_.clear();
    fileDialogs_.clear();
    helpRequests_.clear();
    sounds_.clear();
    cursors_.clear();
}

// ---- Backend --------------------------------------------------------------------------

void HeadlessBackend::WindowShown(HWND hwnd, int nCmdShow) {
    Event e{Event::Kind::WindowShown, hwnd};
    e.value = UINT(nCmdShow);
    Add(std::move(e));
}

void HeadlessBackend::WindowDestroyed(HWND hwnd) { Add(Event{Event::Kind::WindowDestroyed, hwnd}); }

void HeadlessBackend::DialogOpened(HWND hdlg) {
    Event e{Event::Kind::DialogOpened, hdlg};
    // With no window record the event is still added, with empty text.
    if (const Window* w = FindWindowRecord(hdlg)) e.text = w->templateName;
    Add(std::move(e));
}

void HeadlessBackend::DialogClosed(HWND hdlg) {
    Event e{Event::Kind::DialogClosed, hdlg};
    if (const Window* w = FindWindowRecord(hdlg)) e.text = w->templateName;
    Add(std::move(e));
}

void HeadlessBackend::SurfaceChanged(HWND hwnd, const RECT& rc) {
    Event e{Event::Kind::SurfaceChanged, hwnd};
    e.rect = rc;
    Add(std::move(e));
}

void HeadlessBackend::CaptionChanged(HWND hwnd, const std::string& text) {
    Event e{Event::Kind::CaptionChanged, hwnd};
    e.text = text;
    Add(std::move(e));
}

void HeadlessBackend::MenuChanged(HMENU hmenu) { Add(Event{Event::Kind::MenuChanged, hmenu}); }

void HeadlessBackend::ControlChanged(HWND hctl) { Add(Event{Event::Kind::ControlChanged, hctl}); }

bool HeadlessBackend::WaitForInput() {
    // A pending timer goes before the script, and 0 counts as pending. From clock_ 1000,
    // WakeAfter(250) makes this call set 1250 and return; wake_ is then cleared, so one request
    // moves the clock once.
    if (wake_ >= 0) {
        clock_ += (unsigned long)wake_;
        wake_ = -1;
        return true;
    }
    if (script_.empty()) return false;
    // The step leaves the queue before it runs, so one that queues more steps or re-enters
    // WaitForInput does not meet itself again.
    auto step = std::move(script_.front());
    script_.pop_front();
    step();
    return true;
}

int HeadlessBackend::MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
    int answer;
    if (!messageBoxAnswers_.empty()) {
        answer = messageBoxAnswers_.front();
        messageBoxAnswers_.pop_front();
    } else {
        // The low four bits of the style name the button set; masking drops the icon bits, so
        // MB_YESNO with MB_ICONQUESTION (0x24) still compares equal to MB_YESNO (4).
        UINT buttons = style & 0x000F;
        answer = buttons == MB_YESNO ? IDNO : buttons == MB_OKCANCEL ? IDCANCEL : IDOK;
    }
    messageBoxes_.push_back(MessageBoxShown{owner, text, caption, style, answer});
    Event e{Event::Kind::MessageBox, owner};
    e.text = text;
    e.caption = caption;
    e.value = style;
    e.answer = answer;
    Add(std::move(e));
    return answer;
}

bool HeadlessBackend::FileDialog(HWND owner, const FileDialogRequest& request, std::string* chosen) {
    std::optional<std::string> answer;
    // An empty queue leaves answer unset, which is handled just like a queued cancel.
    if (!fileAnswers_.empty()) {
        answer = fileAnswers_.front();
        fileAnswers_.pop_front();
    }
    fileDialogs_.push_back(FileDialogShown{request, answer.has_value(), answer.value_or("")});
    Event e{Event::Kind::FileDialog, owner};
    e.text = answer.value_or("");
    e.value = request.save ? 1 : 0;
    e.answer = answer ? 1 : 0;
    Add(std::move(e));
    // On a cancel the caller's string is left untouched.
    if (answer && chosen) *chosen = *answer;
    return answer.has_value();
}

void HeadlessBackend::SetCursor(CursorShape shape) {
    cursors_.push_back(shape);
    Event e{Event::Kind::Cursor};
    // Every shape other than Wait is logged as 0 here; cursors_ keeps the exact shape.
    e.value = shape == CursorShape::Wait ? 1 : 0;
    Add(std::move(e));
}

void HeadlessBackend::CaptureChanged(HWND hwnd) { Add(Event{Event::Kind::Capture, hwnd}); }

void HeadlessBackend::Help(HWND owner, const std::string& helpFile, UINT command, const std::string& key) {
    helpRequests_.push_back(HelpRequest{owner, helpFile, command, key});
    Event e{Event::Kind::Help, owner};
    e.text = helpFile;
    e.caption = key;
    e.value = command;
    Add(std::move(e));
}

void HeadlessBackend::PlaySound(const std::string& path) {
    sounds_.push_back(path);
    Event e{Event::Kind::Sound};
    e.text = path;
    Add(std::move(e));
}

}  // namespace platform::headless
