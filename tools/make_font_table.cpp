// Writes the default font's glyphs, as FreeType renders them on this machine, as C++
// source for a build that has no FreeType of its own (the browser's), so that its text
// shows the very same pixels. Usage: make_font_table out.inc
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/gdi/gdi.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_font_table out.inc\n");
        return 2;
    }
    if (!platform::gdi::UsingFreeTypeFont()) {
        std::fprintf(stderr, "make_font_table: no TrueType font found; install fonts-dejavu-core\n");
        return 1;
    }
    std::string source = platform::gdi::DefaultFontTableSource();
    std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << source;
        if (!out) {
            std::fprintf(stderr, "make_font_table: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "make_font_table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
