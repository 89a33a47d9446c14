// TextOut in the one default font: a bold sans TrueType font rendered by FreeType without
// anti-aliasing, black on an opaque box of the background colour. Without the font file
// a small built-in bitmap font of our own takes its place. A build without FreeType (the
// browser's) takes the glyphs from a table that FreeType rendered beforehand on the build
// machine (tools/make_font_table), so its text has the very same pixels.
#ifndef QUILTORA_NO_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "platform/gdi/gdi_internal.h"

namespace platform::gdi {
namespace {

#ifndef QUILTORA_NO_FREETYPE
// About the size of the old 8 x 16 system font, small enough that "OFF " (27 pixels) fits
// the Save Mode value box, "BEGINNER" the skill one, and the text line their 14 rows.
constexpr int kPixelSize = 12;
// Far beyond any Latin font file (DejaVu Sans Bold is 0.7 MB).
constexpr size_t kMaxFontFileBytes = 64u * 1024 * 1024;

const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
};
#endif

struct Glyph {
    int advance = 0;
    int left = 0, top = 0;  // bitmap origin relative to the pen position on the baseline
    int width = 0, rows = 0;
    std::vector<uint8_t> bits;  // one byte per pixel, 1 = ink
};

struct Font {
    bool freetype = false;
    int ascent = 11;  // baseline below the top of the text line
    int height = 14;
    Glyph glyphs[256];
};

// The built-in fallback: 5 x 7 capitals, digits and a few signs (lower case shows as
// capitals), one bit per pixel, bit 4 the leftmost column.
struct Builtin {
    char c;
    uint8_t rows[7];
};
const Builtin kBuiltin[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {':', {0, 12, 12, 0, 12, 12, 0}},    {'.', {0, 0, 0, 0, 0, 12, 12}},      {',', {0, 0, 0, 0, 12, 4, 8}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},       {'!', {4, 4, 4, 4, 4, 0, 4}},        {'?', {14, 17, 1, 2, 4, 0, 4}},
    {'(', {2, 4, 8, 8, 8, 4, 2}},        {')', {8, 4, 2, 2, 2, 4, 8}},        {'/', {0, 1, 2, 4, 8, 16, 0}},
    {'\'', {4, 4, 8, 0, 0, 0, 0}},       {'*', {0, 4, 21, 14, 21, 4, 0}},     {'+', {0, 4, 4, 31, 4, 4, 0}},
    {'=', {0, 0, 31, 0, 31, 0, 0}},      {'&', {12, 18, 20, 8, 21, 18, 13}},
};

void BuildFallback(Font& f) {
    f.freetype = false;
    f.ascent = 10;
    f.height = 14;
    for (int c = 0; c < 256; ++c) f.glyphs[c].advance = 6;
    for (const Builtin& b : kBuiltin) {
        auto make = [&](int code) {
            Glyph& g = f.glyphs[code];
            g.left = 0;
            g.top = 7;
            g.width = 5;
            g.rows = 7;
            g.bits.assign(35, 0);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 5; ++x) g.bits[size_t(y * 5 + x)] = (b.rows[y] >> (4 - x)) & 1;
        };
        make(static_cast<unsigned char>(b.c));
        if (b.c >= 'A' && b.c <= 'Z') make(b.c - 'A' + 'a');
    }
}

#ifdef QUILTORA_NO_FREETYPE
#ifdef QUILTORA_FONT_TABLE
#include QUILTORA_FONT_TABLE  // defines BuildFreeType from the rendered glyphs
#else
bool BuildFreeType(Font&) { return false; }
#endif
#else
bool BuildFreeType(Font& f) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return false;
    FT_Face face = nullptr;
    const char* env = std::getenv("QUILTORA_FONT");
    std::vector<std::string> files;
    if (env && *env)
        files.emplace_back(env);  // a chosen font file, and only that one
    else
        for (const char* p : kFontFiles) files.emplace_back(p);
    // Read by us, so that a name that is a FIFO or a device is refused instead of waited
    // on; the bytes stay alive until the face is done.
    std::string bytes;
    for (const std::string& file : files) {
        if (platform::ReadRegularFile(file, kMaxFontFileBytes, &bytes) != platform::FileError::None) continue;
        if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0,
                               &face) == 0)
            break;
        face = nullptr;
    }
    if (!face || FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(lib);
        return false;
    }
    int capTop = 0, below = 0;
    for (int c = 32; c < 256; ++c) {
        if (c >= 127 && c < 160) continue;  // control codes of Latin-1
        Glyph& g = f.glyphs[c];
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
        FT_GlyphSlot s = face->glyph;
        g.advance = int(s->advance.x >> 6);
        g.left = s->bitmap_left;
        g.top = s->bitmap_top;
        g.width = int(s->bitmap.width);
        g.rows = int(s->bitmap.rows);
        g.bits.assign(size_t(g.width) * size_t(g.rows), 0);
        for (int y = 0; y < g.rows; ++y) {
            const uint8_t* row = s->bitmap.buffer + ptrdiff_t(y) * s->bitmap.pitch;
            for (int x = 0; x < g.width; ++x) {
                bool ink = s->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1)
                                                                      : row[x] >= 128;
                g.bits[size_t(y) * size_t(g.width) + size_t(x)] = ink ? 1 : 0;
            }
        }
        if (c == 'H') capTop = g.top;
        if (c == 'g' || c == 'p' || c == 'y') below = std::max(below, g.rows - g.top);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    // The text line: two rows above the capitals, the descenders below the baseline.
    f.freetype = true;
    f.ascent = capTop + 2;
    f.height = f.ascent + below;
    for (int c = 0; c < 256; ++c)
        if (f.glyphs[c].advance == 0) f.glyphs[c].advance = f.glyphs[0x20].advance;
    return true;
}
#endif

Font* gFont = nullptr;

const Font& DefaultFont() {
    if (!gFont) {
        gFont = new Font;
        if (!BuildFreeType(*gFont)) {
            *gFont = Font{};
            BuildFallback(*gFont);
        }
    }
    return *gFont;
}

int Length(LPCSTR text, int count) {
    if (!text) return 0;
    if (count < 0) return int(std::strlen(text));
    return count;
}

}  // namespace

int TextHeight() { return DefaultFont().height; }

int TextWidth(LPCSTR text, int count) {
    const Font& f = DefaultFont();
    int n = Length(text, count), w = 0;
    for (int i = 0; i < n; ++i) w += f.glyphs[static_cast<unsigned char>(text[i])].advance;
    return w;
}

bool UsingFreeTypeFont() { return DefaultFont().freetype; }

std::string DefaultFontTableSource() {
    const Font& f = DefaultFont();
    std::string out =
        "// Made by make_font_table: the default font's glyphs as FreeType rendered them.\n"
        "bool BuildFreeType(Font& f) {\n"
        "    struct Row { int c, advance, left, top, width, rows; const char* bits; };\n"
        "    static const Row kGlyphs[] = {\n";
    for (int c = 0; c < 256; ++c) {
        const Glyph& g = f.glyphs[c];
        std::string bits;
        for (uint8_t b : g.bits) bits += b ? '#' : '.';
        out += "        {" + std::to_string(c) + ", " + std::to_string(g.advance) + ", " + std::to_string(g.left) +
               ", " + std::to_string(g.top) + ", " + std::to_string(g.width) + ", " + std::to_string(g.rows) +
               ", \"" + bits + "\"},\n";
    }
    out += "    };\n"
           "    for (const Row& r : kGlyphs) {\n"
           "        Glyph& g = f.glyphs[r.c];\n"
           "        g.advance = r.advance;\n"
           "        g.left = r.left;\n"
           "        g.top = r.top;\n"
           "        g.width = r.width;\n"
           "        g.rows = r.rows;\n"
           "        g.bits.clear();\n"
           "        for (const char* p = r.bits; *p; ++p) g.bits.push_back(*p == '#' ? 1 : 0);\n"
           "    }\n";
    out += "    f.freetype = " + std::string(f.freetype ? "true" : "false") + ";\n";
    out += "    f.ascent = " + std::to_string(f.ascent) + ";\n";
    out += "    f.height = " + std::to_string(f.height) + ";\n";
    out += "    return f.freetype;\n}\n";
    return out;
}

void ReloadDefaultFont() {
    delete gFont;
    gFont = nullptr;
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString) {
    DcState* dc = Dc(hdc);
    if (!dc || !lpszString || cbString < 0) return FALSE;
    const Font& f = DefaultFont();
    Painter p(dc, false);
    if (!p.Ok()) return TRUE;
    long long x = nXStart;
    const long long width = TextWidth(lpszString, cbString);
    if (x > p.Clip().r || x + width < p.Clip().l || nYStart > p.Clip().b || nYStart + f.height < p.Clip().t)
        return TRUE;
    if (dc->bkMode == OPAQUE)
        for (int y = nYStart; y < nYStart + f.height; ++y) p.Span(int(x), int(x + width), y, dc->bkColor);
    // Ink stays inside the text line's box, so a value text never reaches past its box.
    const long long x0 = x, x1 = x + width;
    const int baseline = nYStart + f.ascent;
    for (int i = 0; i < cbString; ++i) {
        const Glyph& g = f.glyphs[static_cast<unsigned char>(lpszString[i])];
        for (int gy = 0; gy < g.rows; ++gy) {
            int py = baseline - g.top + gy;
            if (py < nYStart || py >= nYStart + f.height) continue;
            for (int gx = 0; gx < g.width; ++gx) {
                long long px = x + g.left + gx;
                if (px >= x0 && px < x1 && g.bits[size_t(gy) * size_t(g.width) + size_t(gx)])
                    p.PlotChecked(int(px), py, dc->textColor);
            }
        }
        x += g.advance;
    }
    return TRUE;
}
