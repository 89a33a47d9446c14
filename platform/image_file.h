// Reading a picture of any kind the platform knows (PNG, JPEG, BMP, PBM/PGM...) into
// pixels, so that a drawing can become a figure. The decoding is the back end's: the
// desktop's toolkit, the browser's own decoders, and PNG in the headless back end. The
// game sees only 0xAARRGGBB pixels, row by row from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// An image file may be this large at most; its pixels this many at most (4 bytes each), so
// that a hostile file can make the decoder allocate no more than 128 MiB.
constexpr size_t kMaxImageFileBytes = 64u << 20;
constexpr size_t kMaxImagePixels = 32u << 20;
constexpr int kMaxImageSide = 16384;

// Reads the image file at path. On success *w x *h pixels are in *argb; otherwise false
// and *why says in a few words what was wrong (no file, not an image, too large...).
bool LoadImagePixels(const char* path, int* w, int* h, std::vector<uint32_t>* argb, std::string* why);

// Whether an image of w x h pixels may be decoded; *why when not.
bool ImageSizeAllowed(long long w, long long h, std::string* why);

}  // namespace platform
