// The windows the layer owns: top-level windows, modal dialogs and their controls.
// Back ends and tests read them here; the layer's own files create and change them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/win31.h"

namespace platform {

enum class WindowKind { TopLevel, Dialog, Control };

// What a dialog control is, for a back end that shows it as a real widget.
enum class ControlKind {
    None,        // not a control
    PushButton,  // "BUTTON": a press sends WM_COMMAND id to the dialog
    Edit,        // "EDIT": a one-line text box
    Text,        // "STATIC" text (SS_LEFT, SS_CENTER, SS_RIGHT)
    Icon,        // "STATIC" SS_ICON: text is the icon's resource name
    Frame,       // "STATIC" SS_BLACKFRAME: has a pixel surface of its own
    FigureGrid,  // "FIGUREGRID": silhouettes with their texts (platform/figure_grid.h)
};

struct GridModel;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menuName;
};

struct Window {
    HWND hwnd = 0;
    WindowKind kind = WindowKind::TopLevel;
    std::string className;
    WNDPROC proc = nullptr;     // top-level windows and controls
    DLGPROC dlgProc = nullptr;  // dialogs
    HWND parent = 0;            // a control's dialog; a dialog's owner
    HMENU menu = 0;
    HINSTANCE instance = 0;
    DWORD style = 0;
    int id = 0;  // a control's item id (-1 for none)
    ControlKind control = ControlKind::None;
    std::string text;           // caption, or a control's text
    std::string templateName;   // a dialog's template name
    // Pixels: a control's place in its dialog's client area, a dialog's place in its
    // owner's client area, a top-level window's place on the screen.
    RECT rect{};
    int clientWidth = 0;
    int clientHeight = 0;
    std::unique_ptr<Surface> surface;  // top-level windows and frame controls
    std::shared_ptr<GridModel> grid;   // figure grid controls
    // The invalid area: a region kept as rectangles that do not overlap, its bounding
    // rectangle, and whether BeginPaint should erase it.
    bool invalid = false;
    std::vector<RECT> invalidParts;
    RECT invalidRect{};
    bool erase = false;
    unsigned validations = 0;  // counts every validation, so a paint that validated nothing is seen
};

// The window behind a handle, or nullptr. The pointer is good until the window dies.
Window* FindWindowRecord(HWND hwnd);
// Every live window in the order of creation.
std::vector<HWND> AllWindows();
// The controls of a dialog (or child windows of a window), in creation (tab) order.
std::vector<HWND> ChildWindows(HWND parent);
// The first top-level window still alive (the program's main window), 0 if none.
HWND MainWindow();
// Windows (top-level, dialogs, controls) created and not yet destroyed.
int LiveWindowCount();

// ---- For the layer's own files --------------------------------------------------------

const WindowClass* FindWindowClass(const std::string& name);
// Takes a prepared record, gives it a handle and stores it.
HWND AddWindowRecord(std::unique_ptr<Window> window);
void RemoveWindowRecord(HWND hwnd);
// Marks the window's whole client area invalid.
void InvalidateWhole(HWND hwnd, bool erase);
// A window that is visible and has an invalid area, 0 if none (creation order).
HWND FindWindowToPaint();
// Calls the window's procedure (the dialog procedure for dialogs).
LRESULT CallWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog manager's default handling after a dialog procedure returned 0.
LRESULT DefDialogProc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Tells the back end that a control's text or state changed.
void NotifyControlChanged(HWND hwnd);
// Drops the posted messages of a window that died.
void RemoveQueuedMessages(HWND hwnd);
// Lets go of the capture if a dying window holds it.
void ForgetCaptureOf(HWND hwnd);
// Case-insensitive comparison, as Windows compares class and resource names.
bool SameName(const std::string& a, const std::string& b);

}  // namespace platform
