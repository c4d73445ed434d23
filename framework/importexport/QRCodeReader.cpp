/*
 * Finds the first QR code in an image file, in image bytes or on an open device, and returns the
 * outcome as a `QRScan` with a status and a message for the user. `readFile` and `readData` only
 * open their source and hand it to `read`. `read` checks the header size against `maxPixels`
 * before decoding anything, then passes the decoded image to `readImage`. `readImage` paints a
 * transparent image onto white, picks the ZXing pixel layout that matches the Qt format
 * (converting to 8-bit grey otherwise) and asks ZXing for QR codes only.
 */
#include "framework/importexport/QRCodeReader.h"

#include "framework/FrameworkLog.h"
#include "framework/importexport/DroppedFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <ZXing/ReadBarcode.h>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("QRCodeReader", text);
}

// Builds a non-found result whose `text` stays empty.
QRScan failure(QRScan::Status status, const QString& message)
{
    QRScan scan;
    scan.status = status;
    scan.message = message;
    return scan;
}

} // namespace

QRScan QRCodeReader::readFile(const QString& path)
{
    // The image's size is bounded by its header, not by its file's.
    const DroppedFile::Opened opened = DroppedFile::open(path, std::nullopt);
    // The refusal text from `DroppedFile` goes to the user unchanged as the message.
    if (!opened.file)
        return failure(QRScan::Status::unreadable, opened.refusal);
    return read(opened.file.get());
}

QRScan QRCodeReader::readData(const QByteArray& bytes)
{
    // The buffer lives on this stack frame for the whole of `read`, which returns a value, so
    // nothing outlives it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer);
}

QRScan QRCodeReader::read(QIODevice* device)
{
    QImageReader reader(device);
    // Auto-transform applies the image's stored orientation. A rotation swaps width and height but
    // leaves their product, the only thing checked below, unchanged.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // An invalid size (a format whose header gives none) is not refused here and goes on to
    // decoding. The `qint64` product avoids int overflow: 50000 × 50000 is 2.5e9, above INT_MAX,
    // and is refused against the limit of 33,177,600.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels) {
        return failure(QRScan::Status::tooLarge,
                       tr("The image is %1 × %2 pixels, too large to look for a QR code in. Crop it to the code "
                          "and drop it again.")
                           .arg(size.width())
                           .arg(size.height()));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcFramework) << "image not read:" << reader.errorString();
        return failure(QRScan::Status::unreadable, tr("The file is not an image that can be read."));
    }
    QRScan scan;
    scan.text = readImage(image);
    // An empty decoded text is reported as no code at all.
    if (scan.text.isEmpty())
        return failure(QRScan::Status::noCode, tr("The image holds no QR code."));
    scan.status = QRScan::Status::found;
    return scan;
}

QString QRCodeReader::readImage(const QImage& image)
{
    if (image.isNull())
        return {};
    QImage source = image;
    if (source.hasAlphaChannel()) {
        // Transparent pixels usually hold black; read without their alpha, a dark code on a clear background
        // would vanish into black. On white, as it shows on screen, it reads.
        QImage flat(source.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        // The default SourceOver mode blends each pixel over the white fill by its alpha.
        painter.drawImage(0, 0, source);
        painter.end();
        source = std::move(flat);
    }
    // `Lum` stays as the layout for `Format_Grayscale8`, one byte per pixel.
    ZXing::ImageFormat format = ZXing::ImageFormat::Lum;
    switch (source.format()) {
    case QImage::Format_Grayscale8:
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        format = ZXing::ImageFormat::BGRX; // little-endian 0xAARRGGBB
        break;
    default:
        // Any other format, for example indexed or 24-bit RGB, is turned into one grey byte per
        // pixel so that `Lum` fits.
        source = source.convertToFormat(QImage::Format_Grayscale8);
        break;
    }
    // Qt pads each scan line to a 4-byte boundary, so the real row stride is passed rather than
    // width × bytes per pixel.
    const ZXing::ImageView view(source.constBits(), source.width(), source.height(), format,
                                int(source.bytesPerLine()));
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return {};
    // ZXing returns the text as UTF-8 in a `std::string`; `fromStdString` reads it as UTF-8.
    return QString::fromStdString(result.text());
}
