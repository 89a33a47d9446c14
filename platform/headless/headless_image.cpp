// The headless back end's image decoder: PNG, through libpng, which is what the tests draw.
// (A build without libpng, the browser's, reads no image headless.)
#include "platform/headless/headless_backend.h"

#if __has_include(<png.h>)
#include <png.h>

#include <bit>
#include <cstring>

#include "platform/image_file.h"

namespace platform::headless {

// Decodes a PNG held in memory into 32-bit pixels, or refuses every image when the libpng header
// is absent. The signature, header and size are checked before any pixel is decoded, and *out is
// written only after full success, so a failed call leaves it unchanged.
static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as 0xAARRGGBB words");

bool HeadlessBackend::DecodeImage(const std::string& bytes, ImagePixels* out, std::string* why) {
    auto fail = [&](const std::string& r) {
        if (why) *why = r;
        return false;
    };
    // The length test comes first because the signature check reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        return fail("it is not a PNG image (only PNG is read here)");
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
        return fail(std::string("the PNG image is damaged (") + img.message + ")");
    // The header's size is checked before the pixel buffer is allocated from it.
    if (!ImageSizeAllowed(img.width, img.height, why)) {
        png_image_free(&img);
        return false;
    }
    img.format = PNG_FORMAT_BGRA;
    // Widening first keeps the product from wrapping at 32 bits, as 70000 x 70000 would.
    std::vector<uint32_t> px(size_t(img.width) * img.height);
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
        // The message is copied out before img is freed.
        std::string message = img.message;
        png_image_free(&img);
        return fail("the PNG image is damaged (" + message + ")");
    }
    out->width = int(img.width);
    out->height = int(img.height);
    out->argb = std::move(px);
    return true;
}

}  // namespace platform::headless

#else

namespace platform::headless {

bool HeadlessBackend::DecodeImage(const std::string&, ImagePixels*, std::string* why) {
    if (why) *why = "images cannot be read here";
    return false;
}

}  // namespace platform::headless

#endif
