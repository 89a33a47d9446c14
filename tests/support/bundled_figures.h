// The figures of the bundled picture files, read through the game's own loader, for the
// tests and benchmarks that run over the whole library.
#pragma once

#include <string>
#include <vector>

#include "QUILTORA.h"

namespace quiltora_test {

// The bundled picture files, by name without ".QUI".
inline const char* const kBundledFiles[] = {
    "ANIMALS", "BEASTS", "BLOCKS", "BUILDINGS", "CREATURES",  "FIRSTSTEPS", "LETTERS", "MOTION",
    "NATURE",  "OBJECTS", "PEOPLE", "POSES",    "RIDERS",     "SHAPES",     "SPORT",   "STRUCTURES",
    "SYMBOLS", "THINGS", "TOOLS",  "VESSELS",   "WARDROBE"};

struct BundledFigure {
    POINT pt[7][6];
};

// Every figure of one bundled file, in its order (none when the file cannot be read).
inline std::vector<BundledFigure> LoadBundledFile(const std::string& name) {
    const std::string path = std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/" + name + ".QUI";
    std::vector<BundledFigure> out;
    if (!SetPictureFileName(path.c_str())) return out;
    const int n = LoadPics();
    for (int i = 0; i < n; i++) {
        BundledFigure fig;
        for (int j = 0; j < 7; j++)
            for (int k = 0; k < 6; k++) fig.pt[j][k] = ptPics[i][j][k];
        out.push_back(fig);
    }
    return out;
}

}  // namespace quiltora_test

