// The dialog controls the layer provides itself: push buttons, edit boxes and statics.
#pragma once

#include <string>

#include "platform/win31.h"

namespace platform {

// Makes a control of class "BUTTON", "EDIT" or "STATIC" in a dialog; rc is in pixels of
// the dialog's client area. A black-frame static gets a pixel surface of its own, which
// its default paint fills white inside a 1-pixel black frame. Returns 0 for an unknown
// class.
HWND CreateControl(HWND hdlg, const std::string& className, const std::string& text, int id, const RECT& rc,
                   DWORD style);

}  // namespace platform
