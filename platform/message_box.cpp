// Message boxes and help requests, both answered by the back end.
#include "platform/backend.h"
#include "platform/win31.h"

int MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle) {
    platform::Backend* b = platform::GetBackend();
    if (!b) return 0;  // no box could be shown
    return b->MessageBox(hwndParent, lpszText ? lpszText : "", lpszTitle ? lpszTitle : "Error", fuStyle);
}

BOOL WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, ULONG_PTR dwData) {
    platform::Backend* b = platform::GetBackend();
    if (!b) return FALSE;
    std::string key;
    if (fuCommand == HELP_KEY && dwData) key = reinterpret_cast<const char*>(dwData);
    b->Help(hwnd, lpszHelpFile ? lpszHelpFile : "", fuCommand, key);
    return TRUE;
}
