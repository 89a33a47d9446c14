// The figures of the bundled picture files, read through the game's own loader, for the
// tests and benchmarks that run over the whole library.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "QUILTORA.h"

namespace quiltora_test {

// The bundled picture files, by name without ".QUI" ("ANIMALS"), or with bLower by the name
// of their source without ".txt" ("animals"): one for every source in data/pictures/src,
// sorted, so that a file added to the library is covered by every test that runs over it.
inline const std::vector<const char*>& BundledFiles(bool bLower = false) {
    static const std::vector<std::string> lower = [] {
        std::vector<std::string> v;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/src", ec), end;
             !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".txt") v.push_back(it->path().stem().string());
        std::sort(v.begin(), v.end());
        return v;
    }();
    static const std::vector<std::string> upper = [] {
        std::vector<std::string> v = lower;
        for (std::string& n : v)
            for (char& c : n) c = char(std::toupper(static_cast<unsigned char>(c)));
        return v;
    }();
    static const std::vector<const char*> pointers[2] = {
        [] {
            std::vector<const char*> v;
            for (const std::string& n : upper) v.push_back(n.c_str());
            return v;
        }(),
        [] {
            std::vector<const char*> v;
            for (const std::string& n : lower) v.push_back(n.c_str());
            return v;
        }()};
    return pointers[bLower ? 1 : 0];
}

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

