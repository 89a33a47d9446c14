#include "game/cmd_messages.h"

#include <cstring>

#include "state/game_state.h"

// Holds the longest message: a prefix, a file name of up to 119 characters and a suffix.
static char szDummy3[256];

int FileMessage(HWND hwnd, const char* prefix, const char* suffix, const char* caption, UINT style) {
    char szName[sizeof(szFile)];
    std::memcpy(szName, szFile, sizeof(szName));
    szName[sizeof(szName) - 1] = '\0';
    AnsiUpper(szName);
    size_t nUsed = 0;
    const char* parts[3] = {prefix, szName, suffix};
    for (int i = 0; i < 3; i++) {
        size_t n = std::strlen(parts[i]);
        if (n > sizeof(szDummy3) - 1 - nUsed) n = sizeof(szDummy3) - 1 - nUsed;
        std::memcpy(szDummy3 + nUsed, parts[i], n);
        nUsed += n;
    }
    szDummy3[nUsed] = '\0';
    return MessageBox(hwnd, szDummy3, caption, style);
}
