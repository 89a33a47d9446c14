/*
 * Turns a surface into an RGB PNG through libpng, one row at a time, reusing a single row buffer.
 * Each exit after the file is opened closes it and frees whatever libpng structures exist; a
 * failure can leave a partial file behind.
 */
#include "tools/lib/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace tools {

bool WritePng(const platform::Surface& surface, const std::string& path) {
    if (surface.width <= 0 || surface.height <= 0) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
    std::vector<png_byte> row(size_t(surface.width) * 3);
    // libpng reports errors by jumping back here, from any later call. The row buffer is built
    // before this point, so the jump passes over no constructor and the return still frees it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(surface.width), png_uint_32(surface.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height; ++y) {
        const uint32_t* src = surface.Row(y);
        for (int x = 0; x < surface.width; ++x) {
            row[size_t(x) * 3 + 0] = png_byte(src[x] & 0xFF);          // red
            row[size_t(x) * 3 + 1] = png_byte((src[x] >> 8) & 0xFF);   // green
            row[size_t(x) * 3 + 2] = png_byte((src[x] >> 16) & 0xFF);  // blue
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only here.
    return std::fclose(f) == 0;
}

}  // namespace tools
