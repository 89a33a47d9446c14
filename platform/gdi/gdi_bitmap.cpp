// Bitmaps and icons: BMP files read by name from the data folder, copied 1:1 with BitBlt;
// the 4-bit BMP writer the bitmap generator uses.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "platform/data_path.h"
#include "platform/file_access.h"
#include "platform/gdi/gdi_internal.h"

namespace platform::gdi {

// Position counts as much as colour here: EncodeBmp4 stores an entry's index as the pixel's nibble
// and writes this table, in this order, as the file's palette.
const COLORREF kVgaPalette[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

namespace {

// Low byte first. The uint8_t casts stop a byte of 0x80 or more from being sign-extended into the
// upper bits. Neither reader checks bounds, so the caller must have checked the size.
uint32_t U16(const std::string& b, size_t at) { return uint8_t(b[at]) | (uint32_t(uint8_t(b[at + 1])) << 8); }
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

void Put16(std::string& b, uint32_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

constexpr int kMaxSide = 8192;
// A BMP file of the largest side at 32 bits a pixel would be 256 MB; the game's own are a
// few kilobytes, and 16 MB holds a 2048 x 2048 bitmap of any depth.
constexpr size_t kMaxBmpFileBytes = 16u * 1024 * 1024;

// A resource name as a file name: upper case, letters, digits and '_' only.
std::string ResourceFileName(LPCSTR name) {
    if (name == nullptr || uintptr_t(name) < 0x10000) return {};  // numbered resources: none
    std::string s;
    // Reads at most 64 characters; a longer name is cut there. One character outside the set, such
    // as '/' or '.', empties the whole result, which the loaders take as no such resource.
    for (const char* p = name; *p && s.size() < 64; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c) && c != '_') return {};
        s.push_back(char(std::toupper(c)));
    }
    return s;
}

}  // namespace

bool ReadBmpFile(const std::string& path, platform::Surface* out) {
    // Never waits on a FIFO or a device, and never reads a file no bitmap of ours could be.
    std::string bytes;
    if (platform::ReadRegularFile(path, kMaxBmpFileBytes, &bytes) != platform::FileError::None) return false;
    return DecodeBmp(bytes, out);
}

// Checks every size against the bytes present before any pixel is read; *out is assigned only on
// success.
bool DecodeBmp(const std::string& b, platform::Surface* out) {
    // 26 bytes are the 14-byte file header plus the smallest info header (12), enough for the
    // fields read before and inside the first branch below.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t dataOffset = U32(b, 10);
    const uint32_t headerSize = U32(b, 14);
    long long width, height;
    uint32_t bits, compression = 0, colorsUsed = 0;
    // The palette follows the info header, whose size varies: with a 40-byte header it starts at
    // byte 54.
    size_t paletteAt = 14 + size_t(headerSize);
    int paletteEntry = 4;
    if (headerSize == 12) {  // the old OS/2 header
        width = U16(b, 18);
        height = int16_t(U16(b, 20));
        bits = U16(b, 24);
        paletteEntry = 3;
    } else if (headerSize >= 40 && b.size() >= 54) {
        width = int32_t(U32(b, 18));
        height = int32_t(U32(b, 22));
        bits = U16(b, 28);
        compression = U32(b, 30);
        colorsUsed = U32(b, 46);
    } else {
        return false;
    }
    // The row loop below reads pixels straight from their offsets, so a compressed layout cannot
    // be decoded.
    if (compression != 0) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    // A negative height means the top row is stored first. Height is a long long, so even the
    // lowest 32-bit value can be negated.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;

    uint32_t palette[256] = {};
    if (bits <= 8) {
        // A count of 0 means the full palette, 16 entries at 4 bits. A larger count is cut to what
        // the depth can index; with a smaller one the remaining entries stay black.
        uint32_t n = colorsUsed ? colorsUsed : (1u << bits);
        if (n > (1u << bits)) n = 1u << bits;
        if (paletteAt + size_t(n) * paletteEntry > b.size()) return false;
        for (uint32_t i = 0; i < n; ++i) {
            size_t at = paletteAt + size_t(i) * paletteEntry;
            uint8_t bl = uint8_t(b[at]), g = uint8_t(b[at + 1]), r = uint8_t(b[at + 2]);
            palette[i] = RGB(r, g, bl);
        }
    }
    // File rows are padded to 4 bytes: 10 pixels at 4 bits are 40 bits, (40 + 31) / 32 = 2 words,
    // so 8 bytes.
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    // The offset is tested first so that the unsigned subtraction cannot wrap round.
    if (dataOffset > b.size() || stride * size_t(height) > b.size() - dataOffset) return false;

    platform::Surface s{int(width), int(height)};
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* row = reinterpret_cast<const uint8_t*>(b.data()) + dataOffset +
                             stride * size_t(topDown ? y : s.height - 1 - y);
        uint32_t* dst = s.Row(y);
        for (int x = 0; x < s.width; ++x) {
            switch (bits) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by
                    // 5.
                    dst[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 4:
                    dst[x] = palette[(x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4)];
                    break;
                case 8:
                    dst[x] = palette[row[x]];
                    break;
                default: {
                    // Stored as blue, green, red; the fourth byte of a 32-bit pixel is ignored.
                    const uint8_t* p = row + size_t(x) * (bits / 8);
                    dst[x] = RGB(p[2], p[1], p[0]);
                }
            }
        }
    }
    *out = std::move(s);
    return true;
}

std::string EncodeBmp4(const platform::Surface& s) {
    // Nearest by squared distance over the three channels. On a tie the lower index wins: 0x404040
    // is 12288 from both black and 0x808080, and becomes 0.
    auto index = [](uint32_t c) {
        int best = 0;
        long bestD = -1;
        for (int i = 0; i < 16; ++i) {
            long dr = long(c & 0xFF) - long(kVgaPalette[i] & 0xFF);
            long dg = long((c >> 8) & 0xFF) - long((kVgaPalette[i] >> 8) & 0xFF);
            long db = long((c >> 16) & 0xFF) - long((kVgaPalette[i] >> 16) & 0xFF);
            long d = dr * dr + dg * dg + db * db;
            if (bestD < 0 || d < bestD) best = i, bestD = d;
        }
        return best;
    };
    const uint32_t stride = ((uint32_t(s.width) * 4 + 31) / 32) * 4;
    const uint32_t imageSize = stride * uint32_t(s.height);
    // The pixels start after both headers and 16 four-byte palette entries, at byte 118. A 10 x 2
    // image has a stride of 8 and makes a file of 134 bytes.
    const uint32_t offset = 14 + 40 + 16 * 4;
    std::string b;
    b += "BM";
    Put32(b, offset + imageSize);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, uint32_t(s.width));
    // A positive height promises bottom-up rows, which is why the pixel loop below runs from the
    // last row to the first.
    Put32(b, uint32_t(s.height));
    Put16(b, 1);
    Put16(b, 4);
    Put32(b, 0);
    Put32(b, imageSize);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 16);
    Put32(b, 0);
    for (COLORREF c : kVgaPalette) {
        b.push_back(char(GetBValue(c)));
        b.push_back(char(GetGValue(c)));
        b.push_back(char(GetRValue(c)));
        b.push_back(0);
    }
    for (int y = s.height - 1; y >= 0; --y) {
        // The row must start as zeros: nibbles are ORed in, and the padding is never written.
        std::string row(stride, '\0');
        for (int x = 0; x < s.width; ++x) {
            int i = index(s.At(x, y) & 0xFFFFFF);
            row[size_t(x) / 2] = char(uint8_t(row[size_t(x) / 2]) | ((x & 1) ? i : (i << 4)));
        }
        b += row;
    }
    return b;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HBITMAP LoadBitmap(HINSTANCE /*hinst*/, LPCSTR lpszBitmap) {
    std::string name = ResourceFileName(lpszBitmap);
    if (name.empty()) return 0;
    std::string path = platform::FindDataFile("bitmaps/" + name + ".bmp");
    platform::Surface pixels;
    if (path.empty() || !ReadBmpFile(path, &pixels)) return 0;
    HBITMAP h = CreateBitmapFromSurface(pixels);
    // The object is marked as 4-bit whatever depth the file had; GetObject reports this value and
    // derives bmWidthBytes from it.
    if (h) Object(h, Kind::Bitmap)->bitsPixel = 4;
    return h;
}

namespace {

// Icons stay loaded for the whole run, one per name, as resource icons did.
std::map<std::string, HICON>& LoadedIcons() {
    static std::map<std::string, HICON> loaded;
    return loaded;
}

}  // namespace

// Empties only the name map and releases no icon object; the next LoadIcon of a name reads its
// file again.
void platform::gdi::ForgetLoadedIcons() { LoadedIcons().clear(); }

HICON LoadIcon(HINSTANCE /*hinst*/, LPCSTR lpszIcon) {
    std::map<std::string, HICON>& loaded = LoadedIcons();
    std::string name = ResourceFileName(lpszIcon);
    if (name.empty()) return 0;
    // A remembered handle counts only while it still names an icon; a stale one falls through, and
    // the new handle replaces it in the map. Failed loads are not remembered.
    if (auto it = loaded.find(name); it != loaded.end() && Object(it->second, Kind::Icon)) return it->second;
    std::string path = platform::FindDataFile("bitmaps/" + name + ".bmp");
    platform::Surface pixels;
    if (path.empty() || !ReadBmpFile(path, &pixels)) return 0;
    HICON h = NewObject(Kind::Icon);
    if (h == 0) return 0;
    Object(h, Kind::Icon)->pixels = std::make_unique<platform::Surface>(std::move(pixels));
    loaded[name] = h;
    return h;
}

int GetObject(HGDIOBJ hgdiobj, int cbBuffer, void* lpvObject) {
    GdiObject* o = Object(hgdiobj, Kind::Bitmap);
    if (!o) return 0;
    const platform::Surface* s = o->pixels ? o->pixels.get() : DefaultBitmapPixels();
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = s->width;
    bm.bmHeight = s->height;
    // Rows here are padded to 2 bytes, not 4 as in a BMP file: 10 pixels at 4 bits give 6 bytes.
    bm.bmWidthBytes = ((s->width * o->bitsPixel + 15) / 16) * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = BYTE(o->bitsPixel);
    bm.bmBits = nullptr;
    // A null buffer asks for the size needed. The handle was checked first, so a bad one still
    // gives 0.
    if (!lpvObject) return int(sizeof(BITMAP));
    int n = cbBuffer < int(sizeof(BITMAP)) ? cbBuffer : int(sizeof(BITMAP));
    if (n <= 0) return 0;
    std::memcpy(lpvObject, &bm, size_t(n));
    return n;
}

namespace {

// Copies w x h pixels of src at (sx, sy) to (x, y) of the context, clipped on both sides
// (to each box of a paint area that is several).
void CopyPixels(DcState* dst, int x, int y, int w, int h, const platform::Surface& src, int sx, int sy) {
    // Passing false makes the copy ignore the context's mix mode.
    Painter p(dst, false);
    if (!p.Ok() || w <= 0 || h <= 0) return;
    // Clip the source rectangle to the source surface, moving the destination with it.
    long long X0 = x, Y0 = y, SX0 = sx, SY0 = sy, W0 = w, H0 = h;
    // A negative source start shortens the copy and shifts the destination: sx = -3, x = 5, w = 10
    // become 0, 8 and 7.
    if (SX0 < 0) X0 -= SX0, W0 += SX0, SX0 = 0;
    if (SY0 < 0) Y0 -= SY0, H0 += SY0, SY0 = 0;
    // The width can drop to zero or below when the source starts past the edge; the test inside
    // each box then skips it.
    if (SX0 + W0 > src.width) W0 = src.width - SX0;
    if (SY0 + H0 > src.height) H0 = src.height - SY0;
    platform::Surface* s = p.surface();
    p.ForEachBox([&](const Box& c) {
        // Each box trims its own copies, since the next box needs the untrimmed rectangle.
        long long X = X0, Y = Y0, SX = SX0, SY = SY0, W = W0, H = H0;
        if (X < c.l) SX += c.l - X, W -= c.l - X, X = c.l;
        if (Y < c.t) SY += c.t - Y, H -= c.t - Y, Y = c.t;
        if (X + W > c.r) W = c.r - X;
        if (Y + H > c.b) H = c.b - Y;
        if (W <= 0 || H <= 0) return;
        for (long long r = 0; r < H; ++r) {
            const uint32_t* from = src.Row(int(SY + r)) + SX;
            std::memmove(s->Row(int(Y + r)) + X, from, size_t(W) * sizeof(uint32_t));
        }
        // The rows are written directly, not through the painter's drawing calls, so the changed
        // area has to be recorded here.
        dst->touched.Unite(Box{int(X), int(Y), int(X + W), int(Y + H)});
    });
}

}  // namespace

BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
            DWORD dwRop) {
    DcState* dst = Dc(hdcDest);
    DcState* src = Dc(hdcSrc);
    if (!dst || !src || !src->surface || dwRop != SRCCOPY) return FALSE;
    // Rows are copied top to bottom, so a downward move within one surface would otherwise read
    // rows it had already overwritten.
    if (src->surface == dst->surface) {
        platform::Surface copy = *src->surface;  // overlapping copies read the old pixels
        CopyPixels(dst, nXDest, nYDest, nWidth, nHeight, copy, nXSrc, nYSrc);
    } else {
        CopyPixels(dst, nXDest, nYDest, nWidth, nHeight, *src->surface, nXSrc, nYSrc);
    }
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon) {
    DcState* dc = Dc(hdc);
    GdiObject* icon = Object(hicon, Kind::Icon);
    if (!dc || !icon || !icon->pixels) return FALSE;
    // The whole icon is copied at its own size, background pixels included.
    CopyPixels(dc, x, y, icon->pixels->width, icon->pixels->height, *icon->pixels, 0, 0);
    return TRUE;
}
