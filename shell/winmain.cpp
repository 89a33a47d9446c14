// The program's entry: the window class, the piece set, the main window and its first
// paint, the accelerators, the command line, and the message loop.
#include "QUILTORA.h"

int WINMAIN(HINSTANCE hInst, HINSTANCE hPreInst, LPSTR lpszCmdLine, int nCmdShow) {
    (void)nCmdShow;  // the window always opens maximised
    HWND hwnd;
    MSG lpmsg{};
    WNDCLASS wcSwp;
    HACCEL hAccel;

    if (!hPreInst) {
        // FAITHFUL: no CS_DBLCLKS: a double click arrives as two presses, so a double left
        // click on a piece turns it twice.
        wcSwp.style = CS_HREDRAW | CS_VREDRAW;
        wcSwp.lpfnWndProc = WINDOWPROC;
        wcSwp.cbClsExtra = 0;
        wcSwp.cbWndExtra = 0;
        wcSwp.hInstance = hInst;
        wcSwp.hIcon = LoadIcon(hInst, szProgName);
        wcSwp.hCursor = LoadCursor(0, IDC_ARROW);
        wcSwp.hbrBackground = CreateSolidBrush(RGB(224, 224, 224));
        wcSwp.lpszMenuName = szProgName;
        wcSwp.lpszClassName = szProgName;
        if (!RegisterClass(&wcSwp)) {
            DeleteObject(wcSwp.hbrBackground);  // no class holds it
            return 0;
        }
    }

    hInst1 = hInst;
    DefineTangShapes();

    hwnd = CreateWindow(szProgName, "QUILTORAs", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 0, 0, 640, 480, 0, 0, hInst,
                        nullptr);
    if (!hwnd) return 0;  // no window, nothing to run

    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    UpdateWindow(hwnd);

    hAccel = LoadAccelerators(hInst, szProgName);

    if (lpszCmdLine && lpszCmdLine[0] == '/' && lpszCmdLine[1] == 'a') nEnableDelButton = 1;

    for (int i = 0; i < MAXPICS; i++) nDeleteFlag[i] = 0;

    hEntireRgn = CreateRectRgn(0, 0, 640, 480);

    while (GetMessage(&lpmsg, 0, 0, 0)) {
        if (!TranslateAccelerator(hwnd, hAccel, &lpmsg)) {
            TranslateMessage(&lpmsg);
            DispatchMessage(&lpmsg);
        }
    }
    return lpmsg.wParam;
}
