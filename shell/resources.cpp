// All the program's resources, registered before WINMAIN runs (the part of the loader).
#include "shell/resources.h"

void RegisterQuiltorasResources(void) {
    RegisterQuiltorasMenu();
    RegisterQuiltorasAccelerators();
    RegisterQuiltorasDialogs();
}
