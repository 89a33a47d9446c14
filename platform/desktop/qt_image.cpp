// The desktop's image decoder: whatever Qt's image readers know (PNG, JPEG, BMP, GIF,
// PBM/PGM/PPM, ...), bounded in what a file may make it allocate.
#include <algorithm>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "platform/desktop/qt_backend.h"
#include "platform/image_file.h"

namespace platform::desktop {

bool QtBackend::DecodeImage(const std::string& bytes, ImagePixels* out, std::string* why) {
    auto fail = [&](const std::string& r) {
        if (why) *why = r;
        return false;
    };
    // The reader refuses to allocate more than this for the decoded pixels.
    QImageReader::setAllocationLimit(int((kMaxImagePixels * 4) >> 20));
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return fail("it is not an image this program can read");
    const QSize size = reader.size();
    if (size.isValid() && !ImageSizeAllowed(size.width(), size.height(), why)) return false;
    QImage image = reader.read();
    if (image.isNull()) return fail("the image is damaged (" + reader.errorString().toStdString() + ")");
    if (!ImageSizeAllowed(image.width(), image.height(), why)) return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return fail("the image could not be converted");
    out->width = image.width();
    out->height = image.height();
    out->argb.resize(size_t(out->width) * size_t(out->height));
    for (int y = 0; y < out->height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        std::copy(row, row + out->width, out->argb.begin() + ptrdiff_t(y) * out->width);
    }
    return true;
}

}  // namespace platform::desktop
