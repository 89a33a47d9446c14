// The shell's globals: instance handles and the program name.
#include "QUILTORA.h"

HINSTANCE hInst1 = 0;
HINSTANCE hInstance = 0;
const char szProgName[10] = "QUILTORAs";
