// The loader's part: resources, the command line, and the call of WINMAIN.
#include "shell/run_game.h"

#include <vector>

#include "QUILTORA.h"
#include "shell/resources.h"

namespace {
constexpr HINSTANCE kProgramInstance = 1;
}

std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc && argv; ++i) {
        if (!argv[i]) continue;
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

int RunGame(int argc, char** argv) {
    RegisterQuiltorasResources();
    std::string line = JoinCommandLine(argc, argv);
    // WINMAIN takes a writable string, hence the copy; without arguments it holds just the
    // terminator, an empty command line.
    std::vector<char> cmdLine(line.begin(), line.end());
    cmdLine.push_back('\0');
    // The 0 stands for no previous instance, which makes WINMAIN register the window class.
    return WINMAIN(kProgramInstance, 0, cmdLine.data(), SW_SHOWNORMAL);
}
