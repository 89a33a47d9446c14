// Draws the game's bitmaps and icon and writes them as 4-bit BMPs into <data>/bitmaps,
// and the icon as <data>/icons/quiltoras.png for the desktop entry.
// Usage: make_bitmaps [data folder]   (default: the source tree's data/)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/bitmap_art.h"
#include "render/gdi.h"
#include "render/png_writer.h"

int main(int argc, char** argv) {
    std::filesystem::path data = argc > 1 ? argv[1] : QUILTORA_SOURCE_DATA_DIR;
    if (!render::UsingFreeTypeFont()) {
        std::fprintf(stderr, "make_bitmaps: the default font file is missing; the labels need it\n");
        return 1;
    }
    std::filesystem::create_directories(data / "bitmaps");
    std::filesystem::create_directories(data / "icons");
    for (const std::string& name : render::ResourceArtNames()) {
        platform::Surface art = render::MakeResourceArt(name);
        std::filesystem::path file = data / "bitmaps" / (name + ".bmp");
        std::ofstream out(file, std::ios::binary);
        out << render::EncodeBmp4(art);
        if (!out) {
            std::fprintf(stderr, "make_bitmaps: cannot write %s\n", file.c_str());
            return 1;
        }
        if (name == "QUILTORAS" && !render::WritePng(art, (data / "icons" / "quiltoras.png").string())) {
            std::fprintf(stderr, "make_bitmaps: cannot write the icon PNG\n");
            return 1;
        }
        std::printf("%s %dx%d\n", file.c_str(), art.width, art.height);
    }
    return 0;
}
