// Modal dialogs made from templates in dialog units, and their controls.
// One dialog unit is 2 pixels both ways (the system font is 8 x 16 pixels).
#pragma once

#include <string>
#include <vector>

#include "platform/win31.h"

namespace platform {

constexpr int kPixelsPerDialogUnit = 2;

// One control of a template, as a resource script lists it: window class ("BUTTON",
// "EDIT", "STATIC"), text, id (-1 for none), place and size in dialog units, style.
struct DialogItemTemplate {
    std::string className;
    std::string text;
    int id;
    int x, y, cx, cy;
    DWORD style;
};

struct DialogTemplate {
    DWORD style;
    int x, y, cx, cy;  // dialog units, relative to the owner's client area
    std::string caption;
    std::vector<DialogItemTemplate> items;  // template order is the tab order
};

// DialogBox finds templates by name, ignoring letter case. A later registration of the
// same name replaces the earlier one.
void RegisterDialogTemplate(const std::string& name, const DialogTemplate& dialogTemplate);
const DialogTemplate* FindDialogTemplate(const std::string& name);

// The innermost modal dialog that is open, 0 if none.
HWND ActiveDialog();
// The open modal dialogs, outermost first.
std::vector<HWND> OpenDialogs();

// Callable instances made by MakeProcInstance and not yet freed (for leak checks).
int LiveProcInstances();

}  // namespace platform
