// The seam between the Windows 3.1-style services and a real (or scripted) desktop.
// The desktop back end (Qt 6 Widgets, SDL2 audio) and the headless back end (tests)
// implement it; the platform layer calls it and nothing else of the outside world.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace platform {

struct FileDialogRequest {
    bool save = false;  // Save As (OFN_CREATEPROMPT) rather than Open (OFN_FILEMUSTEXIST)
    DWORD flags = 0;    // the OFN_* flags as the caller gave them
    // Filter pairs: description, pattern ("Picture Files (*.QUI)", "*.QUI").
    std::vector<std::pair<std::string, std::string>> filters;
    int filterIndex = 1;  // 1-based, as in OPENFILENAME
    std::string initialDir;  // empty: the current folder
    std::vector<std::string> places;  // folders to offer beside the list (a sidebar)
    std::string title;  // the dialog's own title (empty: "Open" or "Save As")
};

enum class CursorShape { Arrow, Wait };

// Decoded pixels: 0xAARRGGBB, row by row from the top.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Windows: a top-level window was shown, a modal dialog opened or closed, a window died.
    virtual void WindowShown(HWND hwnd, int nCmdShow) = 0;
    virtual void WindowDestroyed(HWND hwnd) = 0;
    virtual void DialogOpened(HWND hdlg) = 0;
    virtual void DialogClosed(HWND hdlg) = 0;

    // Something visible changed: pixels of a surface, a caption, the menu, a control.
    virtual void SurfaceChanged(HWND hwnd, const RECT& rc) = 0;
    virtual void CaptionChanged(HWND hwnd, const std::string& text) = 0;
    virtual void MenuChanged(HMENU hmenu) = 0;
    virtual void ControlChanged(HWND hctl) = 0;

    // The program is about to go idle: what the surfaces changed to is shown on the
    // screen now rather than when the toolkit next gets round to it, so that work left for
    // the idle point comes after the frame. A back end that shows changes at once does
    // nothing.
    virtual void ShowPaintedNow() {}

    // Blocks until input arrives and posts it as messages. Returns false when no input
    // can ever come again (a headless script ran out); the loop then ends the program.
    virtual bool WaitForInput() = 0;

    // Timers: the clock they run by, in milliseconds, and a wake-up for the next wait for
    // input, which returns (true, nothing posted) at the latest ms from now when nothing
    // came before. A negative ms cancels it. Each wait takes at most one wake-up.
    virtual unsigned long Milliseconds() {
        using namespace std::chrono;
        return (unsigned long)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    virtual void WakeAfter(long ms) { (void)ms; }

    // Modal services. They may run the platform's message dispatch while they wait.
    virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) = 0;
    virtual bool FileDialog(HWND owner, const FileDialogRequest& request, std::string* chosen) = 0;

    virtual void SetCursor(CursorShape shape) = 0;
    virtual void CaptureChanged(HWND hwnd) = 0;  // 0 when released

    // Help: HELP_INDEX, HELP_KEY (key set), HELP_QUIT.
    virtual void Help(HWND owner, const std::string& helpFile, UINT command, const std::string& key) = 0;

    // Plays a wave file to its end (blocking); an empty path plays the default sound.
    virtual void PlaySound(const std::string& path) = 0;

    // Decodes the bytes of an image file (platform/image_file.h keeps the sizes in
    // bounds); false with *why when they are no image it can read. A back end without
    // decoders reads none.
    virtual bool DecodeImage(const std::string& bytes, ImagePixels* out, std::string* why) {
        (void)bytes;
        (void)out;
        if (why) *why = "images cannot be read here";
        return false;
    }
};

void SetBackend(Backend* backend);
Backend* GetBackend();

}  // namespace platform
