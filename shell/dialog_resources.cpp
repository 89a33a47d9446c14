// The dialog templates "ABOUTDLG", "SELPIC" and "BROWSEPIC", in dialog units, as the resource script
// lists them; and "NAMEFIG", an addition.
#include "platform/dialogs.h"
#include "shell/resources.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// An item lists class, text, id, x, y, width, height and style, in that order; the static controls
// here share the id -1.
platform::DialogTemplate AboutTemplate() {
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE | WS_DLGFRAME | DS_MODALFRAME;
    t.x = 74;
    t.y = 40;
    t.cx = 154;
    t.cy = 111;
    // With SS_ICON the text is the name of an icon resource, not words to show.
    t.items = {
        {"STATIC", "QUILTORAS", -1, 11, 13, 16, 16, kChild | SS_ICON},
        {"STATIC", "QUILTORAs", -1, 54, 15, 46, 8, kChild | SS_CENTER | WS_GROUP},
        {"STATIC", "Version 1.0", -1, 56, 24, 44, 8, kChild | SS_CENTER | WS_GROUP},
        {"BUTTON", "OK", IDOK, 62, 90, 29, 17, kChild | BS_PUSHBUTTON},
    };
    return t;
}

platform::DialogTemplate SelectPictureTemplate() {
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE | WS_DLGFRAME;
    t.x = 69;
    t.y = 15;
    t.cx = 188;
    t.cy = 234;  // 223, and a line for the figure's name
    t.caption = "Select Picture";
    t.items = {
        {"BUTTON", "+", 101, 106, 43, 13, 10, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {"EDIT", "", 104, 86, 40, 15, 15, kChild | WS_BORDER | WS_TABSTOP | ES_CENTER},
        {"BUTTON", "Delete", 200, 76, 5, 35, 14, kChild | BS_PUSHBUTTON | WS_DISABLED},
        {"BUTTON", "-", 102, 68, 43, 13, 10, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {"STATIC", "", 105, 6, 60, 176, 160, kChild | SS_BLACKFRAME | WS_GROUP},
        {"BUTTON", "OK", IDOK, 7, 5, 35, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {"BUTTON", "Cancel", IDCANCEL, 147, 5, 35, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        // Added after the controls of old: where the picture shown stands in its file, and
        // whether it is solved.
        {"STATIC", "", 106, 7, 25, 60, 10, kChild | SS_LEFT},
        {"STATIC", "", 107, 70, 25, 112, 10, kChild | SS_RIGHT},
        // How many solutions the figure shown has.
        {"STATIC", "", 108, 7, 45, 58, 10, kChild | SS_LEFT},
        // The name of the figure shown, under the preview: the dialog is made taller for it,
        // so that every control of old keeps its place.
        {"STATIC", "", 109, 6, 222, 176, 10, kChild | SS_CENTER},
    };
    return t;
}

// Picture, Name Figure...: the name of the figure in play, typed into one line.
platform::DialogTemplate NameFigureTemplate() {
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME;
    t.x = 80;
    t.y = 60;
    t.cx = 168;
    t.cy = 62;
    t.caption = "Name Figure";
    t.items = {
        {"STATIC", "Name of this figure:", -1, 7, 7, 154, 9, kChild | SS_LEFT},
        {"EDIT", "", 103, 7, 18, 154, 13, kChild | WS_BORDER | WS_TABSTOP},
        {"BUTTON", "OK", IDOK, 39, 40, 40, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {"BUTTON", "Cancel", IDCANCEL, 89, 40, 40, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

// Browse Figures: the grid of the file's figures over most of the board, a line on the one
// selected, and Play and Close.
platform::DialogTemplate BrowseFiguresTemplate() {
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_DLGFRAME;
    t.x = 4;
    t.y = 2;
    t.cx = 312;
    t.cy = 232;
    t.caption = "Browse Figures";
    t.items = {
        {"FIGUREGRID", "", 110, 4, 4, 304, 204, kChild | WS_BORDER | WS_TABSTOP},
        {"STATIC", "", 111, 4, 214, 200, 10, kChild | SS_LEFT},
        {"BUTTON", "Play", IDOK, 216, 212, 44, 15, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {"BUTTON", "Close", IDCANCEL, 264, 212, 44, 15, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

}  // namespace

void RegisterQuiltorasDialogs(void) {
    platform::RegisterDialogTemplate("ABOUTDLG", AboutTemplate());
    platform::RegisterDialogTemplate("SELPIC", SelectPictureTemplate());
    platform::RegisterDialogTemplate("BROWSEPIC", BrowseFiguresTemplate());
    platform::RegisterDialogTemplate("NAMEFIG", NameFigureTemplate());
}
