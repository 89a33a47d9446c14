// The web back end: the game in a browser page, built with Emscripten. The 640 x 480
// drawing goes to a canvas scaled by a whole factor, crisp; the menu bar, dialogs,
// message boxes and file dialogs are HTML (quiltora_library.js); sounds play through Web
// Audio; help opens as a page of its own. The game's blocking loops wait with Asyncify
// (the wasm stack is suspended until an input event wakes it), so the game code is the
// very same as on the desktop.
#pragma once

#include <map>
#include <string>

#include "platform/backend.h"
#include "platform/pointer_filter.h"
#include "platform/scaled_copy.h"
#include "platform/scaling.h"
#include "platform/web/player_files.h"

namespace platform::web {

class WebBackend : public Backend {
public:
    // playerFolder: the folder kept in the browser's storage.
    explicit WebBackend(const std::string& playerFolder);
    ~WebBackend() override;

    void WindowShown(HWND hwnd, int nCmdShow) override;
    void WindowDestroyed(HWND hwnd) override;
    void DialogOpened(HWND hdlg) override;
    void DialogClosed(HWND hdlg) override;
    void SurfaceChanged(HWND hwnd, const RECT& rc) override;
    void CaptionChanged(HWND hwnd, const std::string& text) override;
    void MenuChanged(HMENU hmenu) override;
    void ControlChanged(HWND hctl) override;
    bool WaitForInput() override;
    void WakeAfter(long ms) override { wake_ = ms; }
    int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
    bool FileDialog(HWND owner, const FileDialogRequest& request, std::string* chosen) override;
    void SetCursor(CursorShape shape) override;
    void CaptureChanged(HWND hwnd) override;
    void Help(HWND owner, const std::string& helpFile, UINT command, const std::string& key) override;
    void PlaySound(const std::string& path) override;
    // Decodes in the browser (createImageBitmap, read back through a canvas).
    bool DecodeImage(const std::string& bytes, ImagePixels* out, std::string* why) override;

    // From the page: the size of the area under the menu bar (device pixels) changed.
    void ViewResized(int width, int height);
    // Sizes and places the canvas for the view; draws nothing.
    void PlaceView(int width, int height);
    // A mouse message at (vx, vy) in device pixels from the top-left corner of the area
    // under the menu bar, which is all the window's client area, as on the desktop.
    // timeMs: the event's time stamp (a press held past the drag time drags at once).
    bool Mouse(UINT msg, WPARAM keys, int vx, int vy, double timeMs = 0);
    // The wheel turned by delta (WHEEL_DELTA a notch) over view pixel (vx, vy).
    bool Wheel(int delta, WPARAM keys, int vx, int vy);
    bool Posted(bool posted);

private:
    // Hands the changed pixels of every window to the page.
    void Present();
    // Suspends until the page reports an event; forInput: in the message loop's wait.
    void Sleep(bool forInput = false);
    // Writes the storage out after a change, and offers saved picture files as downloads.
    void KeepPlayerFiles();
    // Writes the changed files, and only those, into the browser's storage.
    void StoreFiles(const FolderChanges& changes);

    HWND main_ = 0;
    Placement placement_;
    ScaledCopy copy_{PixelOrder::Rgba8888};  // the board at its shown size
    PointerFilter pointer_;
    int viewWidth_ = 640, viewHeight_ = 480;
    std::map<HWND, RECT> dirty_;
    bool posted_ = false;
    long wake_ = -1;  // the next wait ends after this many ms (a game timer)
    bool filesMayChange_ = true;  // input other than moves came since the last look
    PlayerFiles files_;
};

// Whether a key with these MK_SHIFT / MK_CONTROL modifiers is one that an accelerator
// table names: only those go to the main window, so the browser keeps every other key.
bool IsAcceleratorKey(UINT vk, WPARAM modifiers);
// A dialog with a figure grid hears the keys that move its selection as well.
bool HasFigureGrid(HWND hdlg);
bool IsGridKey(UINT vk);

// The installed web back end, for the page's event handlers (nullptr when none).
WebBackend* CurrentWebBackend();

}  // namespace platform::web
