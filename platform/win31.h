// The Windows 3.1 services the game calls: USER (windows, messages, menus, dialogs,
// message boxes, cursors, capture, caption, help), COMMDLG, MMSYSTEM and the KERNEL
// file calls. Written from what the game calls and nothing more.
#pragma once

#include "platform/win_types.h"

// ---- Window classes and windows -------------------------------------------------

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int16_t cy, cx, y, x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

BOOL RegisterClass(const WNDCLASS* wc);
HWND CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
                  int nHeight, HWND hwndParent, HMENU hmenu, HINSTANCE hinst, void* lpvParam);
BOOL ShowWindow(HWND hwnd, int nCmdShow);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
void UpdateWindow(HWND hwnd);
void InvalidateRect(HWND hwnd, const RECT* lprc, BOOL fErase);
void ValidateRect(HWND hwnd, const RECT* lprc);
void GetClientRect(HWND hwnd, RECT* lprc);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void SetWindowText(HWND hwnd, LPCSTR lpsz);
int GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax);
WORD GetClassWord(HWND hwnd, int nIndex);
HMENU GetMenu(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL fEnable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
HWND SetFocus(HWND hwnd);

// ---- Messages ----------------------------------------------------------------------

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL GetMessage(MSG* lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax);
BOOL TranslateMessage(const MSG* lpmsg);
LRESULT DispatchMessage(const MSG* lpmsg);
void PostQuitMessage(int nExitCode);
// A timer of a window: WM_TIMER (wParam the id) comes to it every uElapse milliseconds, when
// nothing else is queued or left to paint. The procedure is not supported: pass null. A
// second SetTimer with the same window and id restarts it. Returns the id, 0 on failure.
UINT SetTimer(HWND hwnd, UINT idTimer, UINT uElapse, void* lpTimerFunc);
BOOL KillTimer(HWND hwnd, UINT idTimer);
// The state of a key as of the last message taken from the queue: the top bit set while
// it is down (VK_SHIFT, VK_CONTROL).
int16_t GetKeyState(int nVirtKey);

// ---- Resources ---------------------------------------------------------------------

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

HACCEL LoadAccelerators(HINSTANCE hinst, LPCSTR lpszTableName);
int TranslateAccelerator(HWND hwnd, HACCEL haccl, MSG* lpmsg);
HICON LoadIcon(HINSTANCE hinst, LPCSTR lpszIcon);
HCURSOR LoadCursor(HINSTANCE hinst, LPCSTR lpszCursor);
HCURSOR SetCursor(HCURSOR hcur);
HMENU LoadMenu(HINSTANCE hinst, LPCSTR lpszMenuName);

// ---- Menus (a model: the desktop menu bar mirrors it) ---------------------------

BOOL CheckMenuItem(HMENU hmenu, UINT idCheckItem, UINT uCheck);  // returns previous MF_CHECKED/MF_UNCHECKED
BOOL EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable);  // returns previous MF_ENABLED/MF_GRAYED
UINT GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags);
BOOL DestroyMenu(HMENU hmenu);

// ---- Mouse capture -------------------------------------------------------------------

HWND SetCapture(HWND hwnd);
void ReleaseCapture(void);
HWND GetCapture(void);

// ---- Dialogs -------------------------------------------------------------------------

FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hinst);
void FreeProcInstance(FARPROC lpProc);
int DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
void EndDialog(HWND hwndDlg, int nResult);
HWND GetDlgItem(HWND hwndDlg, int idDlgItem);
void SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned);
UINT GetDlgItemInt(HWND hwndDlg, int idControl, BOOL* lpfTranslated, BOOL fSigned);
void SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz);
int GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax);

// ---- Message boxes -------------------------------------------------------------------

int MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle);

// ---- Help engine ---------------------------------------------------------------------

// dwData is pointer-sized: HELP_KEY passes the keyword string in it.
BOOL WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, ULONG_PTR dwData);

// ---- Strings -------------------------------------------------------------------------

int wsprintf(LPSTR lpszOut, LPCSTR lpszFmt, ...);
LPSTR AnsiUpper(LPSTR lpsz);

// ---- COMMDLG -------------------------------------------------------------------------

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_SHOWHELP 0x00000010
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;  // pairs of NUL-terminated strings, ended by an extra NUL
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    UINT nFileOffset;
    UINT nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};

BOOL GetOpenFileName(OPENFILENAME* lpofn);
BOOL GetSaveFileName(OPENFILENAME* lpofn);
// Why the last file dialog returned FALSE: 0 when cancelled, FNERR_BUFFERTOOSMALL when the
// chosen name did not fit lpstrFile.
#define FNERR_BUFFERTOOSMALL 0x3003
DWORD CommDlgExtendedError(void);

// ---- MMSYSTEM ------------------------------------------------------------------------

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002

BOOL sndPlaySound(LPCSTR lpszSoundName, UINT fuOptions);

// ---- KERNEL file calls -----------------------------------------------------------------
// Every file call goes through these, so a test can make any of them fail
// (platform/file_access.h).

#define HFILE_ERROR ((HFILE) - 1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002

HFILE _lopen(LPCSTR lpszFileName, int fnOpenMode);
HFILE _lcreat(LPCSTR lpszFileName, int fnAttribute);
UINT _lread(HFILE hf, void* lpvBuffer, UINT cbBuffer);
UINT _lwrite(HFILE hf, const void* lpvBuffer, UINT cbBuffer);
LONG _llseek(HFILE hf, LONG lOffset, int nOrigin);
HFILE _lclose(HFILE hf);
