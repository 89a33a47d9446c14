// The Accuracy setting, its menu marks and its file.
#include "game/accuracy.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pictures/progress_store.h"

namespace {

// The setting lives in one variable that the menu marks, the reach and the settings file are all
// derived from. A menu command or the load at startup changes it and then redraws the marks, and
// it goes to disk only when the caller asks for that. Its number indexes the name and menu item
// tables, so both must keep the order of the enum.
Accuracy current = Accuracy::Normal;

const char kHeader[] = "quiltoras settings 1";
const char* const kNames[3] = {"exact", "normal", "relaxed"};
const UINT kItems[3] = {IDM_ACCURACY_EXACT, IDM_ACCURACY_NORMAL, IDM_ACCURACY_RELAXED};

void Mark(HMENU hmenu) {
    if (hmenu == 0) return;
    for (int i = 0; i < 3; i++) CheckMenuItem(hmenu, kItems[i], i == int(current) ? MF_CHECKED : MF_UNCHECKED);
}

// Replaced whole: a temporary file beside it, then a rename. A failure is told once.
void Keep() {
    const std::string path = SettingsFilePath();
    if (path.empty()) return;
    std::error_code ec;
    // The error code is not looked at: without the folder the temporary file cannot be opened, and
    // the stream check below catches that.
    std::filesystem::create_directories(ProgressFolder(), ec);
    const std::string temp = path + ".new";
    {
        // The inner block closes the stream, so its buffered text is written out before the
        // rename.
        std::ofstream out(temp, std::ios::trunc);
        out << kHeader << "\n" << "accuracy " << kNames[int(current)] << "\n";
        if (!out) {
            static bool bTold = false;
            if (!bTold) std::fprintf(stderr, "quiltoras: the settings cannot be kept in %s\n", path.c_str());
            bTold = true;
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
}

}  // namespace

Accuracy CurrentAccuracy(void) { return current; }

int AccuracyReach(void) {
    switch (current) {
        case Accuracy::Normal: return kNormalReach;
        case Accuracy::Relaxed: return kRelaxedReach;
        default: return 0;
    }
}

void SetAccuracy(Accuracy a, HMENU hmenu, bool bKeep) {
    current = a;
    Mark(hmenu);
    if (bKeep) Keep();
}

bool DoAccuracyCommand(HMENU hmenu, WPARAM id) {
    for (int i = 0; i < 3; i++) {
        if (id != kItems[i]) continue;
        SetAccuracy(Accuracy(i), hmenu, true);
        return true;
    }
    return false;
}

std::string SettingsFilePath(void) {
    const std::string dir = ProgressFolder();
    return dir.empty() ? std::string() : dir + "/settings";
}

void LoadAccuracySetting(HMENU hmenu) {
    // Normal stands when the file is absent or its first line differs from the header.
    current = Accuracy::Normal;
    const std::string path = SettingsFilePath();
    std::ifstream in(path);
    std::string header, word, value;
    if (in && std::getline(in, header) && header == kHeader) {
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            // Other settings and lines of fewer than two words are skipped. An unknown value
            // changes nothing, and of several valid lines the last wins: "accuracy exact" followed
            // by "accuracy relaxed" gives Relaxed.
            if (!(ls >> word >> value) || word != "accuracy") continue;
            for (int i = 0; i < 3; i++)
                if (value == kNames[i]) current = Accuracy(i);
        }
    }
    Mark(hmenu);
}
