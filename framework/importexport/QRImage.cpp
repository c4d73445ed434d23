/*
 * Turns ASCII text into a square, greyscale QR image and encodes images as PNG bytes.
 * `makeQRImage` asks ZXing for a matrix of one pixel per module with a four-module quiet zone and
 * error level M. It then scales each module to a `qrPixelsPerModule`-sided block, black for set
 * modules and white otherwise. `pngData` writes any non-null image into an in-memory PNG.
 */
#include "framework/importexport/QRImage.h"

#include "framework/FrameworkLog.h"

#include <QBuffer>
#include <QImageWriter>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr int quietZoneModules = 4;
constexpr int eccLevelM = 4; // ZXing's scale: 3-4 is M

bool isASCII(const QString& text)
{
    // Any code unit of 0x80 or above, including each half of a surrogate pair, makes the text
    // non-ASCII.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

std::optional<QImage> makeQRImage(const QString& text)
{
    if (!isASCII(text))
        return std::nullopt;
    ZXing::BitMatrix matrix;
    // ZXing throws when the text does not fit any QR version; that case becomes no image.
    try {
        // Width and height 0 give one pixel per module, the quiet zone included.
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                     .setMargin(quietZoneModules)
                     .setEccLevel(eccLevelM)
                     .encode(text.toStdString(), 0, 0);
    } catch (const std::exception& error) {
        qCWarning(lcFramework) << "QR code not made:" << error.what();
        return std::nullopt;
    }
    const int modules = matrix.width();
    // A QR matrix is square, so an empty or non-square result is refused rather than drawn.
    if (modules <= 0 || matrix.height() != modules)
        return std::nullopt;
    // Example: a version-1 code of 21 modules plus 4 quiet modules on each side is 29 modules,
    // giving 290 × 290 pixels.
    const int side = modules * qrPixelsPerModule;
    QImage image(side, side, QImage::Format_Grayscale8);
    // A null image here means the pixel buffer could not be allocated.
    if (image.isNull())
        return std::nullopt;
    for (int y = 0; y < side; ++y) {
        uchar* line = image.scanLine(y);
        // Every pixel row maps to one module row; the inner loop then fills whole module-wide runs
        // of the line at once.
        const int my = y / qrPixelsPerModule;
        for (int mx = 0; mx < modules; ++mx)
            std::fill_n(line + mx * qrPixelsPerModule, qrPixelsPerModule, matrix.get(mx, my) ? uchar(0) : uchar(255));
    }
    return image;
}

std::optional<QByteArray> pngData(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer appends into `bytes`, so the PNG ends up there once the write succeeds.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        qCWarning(lcFramework) << "PNG not encoded:" << writer.errorString();
        return std::nullopt;
    }
    return bytes;
}
