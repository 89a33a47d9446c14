// Draws the game's bitmaps and icon and writes them as 4-bit BMPs into <data>/bitmaps,
// and the icon for the desktop into <data>/icons/hicolor: a PNG drawn at each size of the
// theme and a scalable SVG.
// Usage: make_bitmaps [data folder]   (default: the source tree's data/)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gdi/gdi.h"
#include "shell/bitmap_art.h"
#include "shell/icon_art.h"
#include "tools/lib/png_writer.h"

int main(int argc, char** argv) {
    std::filesystem::path data = argc > 1 ? argv[1] : QUILTORA_SOURCE_DATA_DIR;
    if (!platform::gdi::UsingFreeTypeFont()) {
        std::fprintf(stderr, "make_bitmaps: the default font file is missing; the labels need it\n");
        return 1;
    }
    std::filesystem::create_directories(data / "bitmaps");
    for (const std::string& name : shell::ResourceArtNames()) {
        platform::Surface art = shell::MakeResourceArt(name);
        std::filesystem::path file = data / "bitmaps" / (name + ".bmp");
        std::ofstream out(file, std::ios::binary);
        out << platform::gdi::EncodeBmp4(art);
        if (!out) {
            std::fprintf(stderr, "make_bitmaps: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s %dx%d\n", file.c_str(), art.width, art.height);
    }
    const std::filesystem::path theme = data / "icons" / "hicolor";
    for (int size : shell::IconSizes()) {
        std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path dir = theme / dimensions / "apps";
        std::filesystem::create_directories(dir);
        if (!tools::WritePng(shell::MakeIcon(size), (dir / "quiltoras.png").string())) {
            std::fprintf(stderr, "make_bitmaps: cannot write the %s icon\n", dimensions.c_str());
            return 1;
        }
        std::printf("%s\n", (dir / "quiltoras.png").c_str());
    }
    std::filesystem::path scalable = theme / "scalable" / "apps";
    std::filesystem::create_directories(scalable);
    std::ofstream svg(scalable / "quiltoras.svg", std::ios::binary);
    svg << shell::MakeIconSvg();
    if (!svg) {
        std::fprintf(stderr, "make_bitmaps: cannot write the scalable icon\n");
        return 1;
    }
    std::printf("%s\n", (scalable / "quiltoras.svg").c_str());
    return 0;
}
