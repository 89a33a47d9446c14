// The figures of the bundled picture files, read through the game's own loader, for the
// tests and benchmarks that run over the whole library.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "tools/figures/figure_grade.h"
#include "tools/figures/figure_source.h"

namespace quiltora_test {

// The bundled picture files, by name without ".QUI".
inline const char* const kBundledFiles[] = {"ANIMALS", "BLOCKS",  "BUILDINGS", "CREATURES", "LETTERS",
                                            "MOTION",  "NATURE",  "OBJECTS",   "PEOPLE",    "SHAPES",
                                            "SPORT",   "SYMBOLS", "THINGS"};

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

// The place, from 0, of the figure named `figure` in bundled file `name` ("SHAPES"), as the
// generator orders the file's source; -1 when the source has no such figure. A test that
// needs one particular figure finds it by name, so that the library may change around it.
inline int BundledIndexOf(const std::string& name, const std::string& figure) {
    std::string src;
    for (char c : name) src += char(std::tolower(static_cast<unsigned char>(c)));
    const auto source = figures::ReadFigureSource(std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/src/" + src + ".txt");
    const auto ordered = figures::EasiestFirst(source.figures);
    for (size_t i = 0; i < ordered.size(); i++)
        if (ordered[i].name == figure) return int(i);
    return -1;
}

}  // namespace quiltora_test

