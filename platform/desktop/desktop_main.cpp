#include "platform/desktop/desktop_main.h"

#include <cstdio>

namespace platform::desktop {
int RunDesktop(int, char**) {
    std::puts("QUILTORAs: the desktop shell is being built.");
    return 0;
}
}  // namespace platform::desktop
