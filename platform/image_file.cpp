// Reading an image file: the bytes are read here, safely (a regular file only, never a
// FIFO, of a bounded size), and handed to the back end's decoder.
#include "platform/image_file.h"

#include "platform/backend.h"
#include "platform/file_access.h"

namespace platform {

// The sides are tested before the product, so w * h is at most 16384 * 16384 and cannot overflow.
// The pixel limit is inclusive: 8192 x 4096 is exactly 32 << 20 and passes, 8192 x 4097 does not.
// why may be null.
bool ImageSizeAllowed(long long w, long long h, std::string* why) {
    if (w <= 0 || h <= 0) {
        if (why) *why = "the image has no pixels";
        return false;
    }
    if (w > kMaxImageSide || h > kMaxImageSide || (unsigned long long)(w * h) > kMaxImagePixels) {
        if (why)
            *why = "the image is too large (" + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels; at most " + std::to_string(kMaxImagePixels >> 20) + " million are read)";
        return false;
    }
    return true;
}

// The outputs are written only after the last check, so a failure leaves *w, *h and *argb as they
// were. why may be null, the other outputs may not.
bool LoadImagePixels(const char* path, int* w, int* h, std::vector<uint32_t>* argb, std::string* why) {
    std::string reason;
    auto fail = [&](const std::string& r) {
        if (why) *why = r;
        return false;
    };
    if (!path || !*path) return fail("no file was named");
    std::string bytes;
    switch (ReadRegularFile(path, kMaxImageFileBytes, &bytes)) {
        case FileError::None: break;
        case FileError::Missing: return fail("the file does not exist");
        case FileError::NotRegular: return fail("it is not a regular file");
        case FileError::NoPermission: return fail("the file may not be read");
        case FileError::TooLarge:
            return fail("the file is too large (at most " + std::to_string(kMaxImageFileBytes >> 20) + " MB)");
        default: return fail("the file could not be read");
    }
    if (bytes.empty()) return fail("the file is empty");
    Backend* b = GetBackend();
    if (!b) return fail("images cannot be read here");
    ImagePixels img;
    // The decoder's own reason is preferred; the general one stands in when it gave none.
    if (!b->DecodeImage(bytes, &img, &reason)) return fail(reason.empty() ? "it is not an image this program can read" : reason);
    if (!ImageSizeAllowed(img.width, img.height, &reason)) return fail(reason);
    // Callers index the pixels by width and height, so the count must match exactly. The size
    // check comes first because the casts need positive sides.
    if (img.argb.size() != size_t(img.width) * size_t(img.height)) return fail("the image could not be decoded");
    *w = img.width;
    *h = img.height;
    *argb = std::move(img.argb);
    return true;
}

}  // namespace platform
