// QR images made and read back: real PNG bytes, error values instead of pictures, and refusals before decoding.
#include "HugePng.h"
#include "framework/importexport/QRCodeReader.h"
#include "framework/importexport/QRImage.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Every test below encodes this URI, which holds only ASCII characters, so a round trip must give
// it back byte for byte.
const QString uri = QStringLiteral(
    "otpauth://totp/Acme%20Corp:alice@example.com?secret=JBFHX9CSUMMI2IFV&issuer=Acme%20Corp&period=30&digits=6"
    "&algorithm=SHA1");

TEST(QRImage, RoundTripsThroughRealPngBytes)
{
    const auto image = makeQRImage(uri);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width(), image->height());
    // The side is a whole number of modules times qrPixelsPerModule, so each module is drawn as an
    // equal square of pixels.
    EXPECT_EQ(image->width() % qrPixelsPerModule, 0);

    const auto png = pngData(*image);
    ASSERT_TRUE(png.has_value());
    // The eight-byte PNG signature shows that pngData wrote PNG bytes and not some other format.
    EXPECT_TRUE(png->startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));

    const QRScan scan = QRCodeReader::readData(*png);
    EXPECT_EQ(scan.status, QRScan::Status::found);
    EXPECT_EQ(scan.text, uri);
    EXPECT_TRUE(scan.message.isEmpty());
}

TEST(QRImage, TextNoCodeCanHoldIsAnErrorValue)
{
    EXPECT_FALSE(makeQRImage(QStringLiteral("otpauth://totp/Caf\u00e9:a?secret=AAAA")).has_value());
    // 8000 characters exceed what the largest QR code can hold in any mode, so no image is made.
    EXPECT_FALSE(makeQRImage(QString(8000, QLatin1Char('A'))).has_value());
    // An empty image gives no PNG bytes either.
    EXPECT_FALSE(pngData(QImage()).has_value());
}

TEST(QRCodeReader, FindsACodeAmongOtherDrawingAtAnOddScale)
{
    QImage screen(1280, 800, QImage::Format_RGB32);
    screen.fill(QColor(0xf4, 0xf4, 0xf6));
    QPainter painter(&screen);
    painter.fillRect(0, 0, 1280, 40, QColor(0x30, 0x30, 0x40));
    painter.fillRect(60, 100, 400, 500, QColor(0xdd, 0xe4, 0xff));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // At 333 pixels with smooth scaling, modules land on fractional pixel edges, so the reader
    // must cope with blurred, unevenly sized modules.
    painter.drawImage(QRect(700, 180, 333, 333), *makeQRImage(uri));
    painter.end();

    EXPECT_EQ(QRCodeReader::readImage(screen), uri);
}

// Exporters and screenshot tools write the light modules as fully transparent, which most leave black underneath.
TEST(QRCodeReader, ReadsACodeOnATransparentBackground)
{
    const QImage opaque = makeQRImage(uri)->convertToFormat(QImage::Format_ARGB32);
    QImage clear(opaque.size(), QImage::Format_ARGB32);
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x)
            clear.setPixel(x, y, qGray(opaque.pixel(x, y)) > 128 ? qRgba(0, 0, 0, 0) : qRgba(0, 0, 0, 255));
    }
    const QRScan scan = QRCodeReader::readData(*pngData(clear));
    EXPECT_EQ(scan.status, QRScan::Status::found) << scan.message.toStdString();
    EXPECT_EQ(scan.text, uri);

    // Also when the image comes with a palette, which PNG writers choose for two colours.
    const QRScan indexed = QRCodeReader::readData(*pngData(clear.convertToFormat(QImage::Format_Indexed8)));
    EXPECT_EQ(indexed.text, uri);
}

TEST(QRCodeReader, ReportsWhyNoTextWasFound)
{
    QImage blank(300, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QRScan noCode = QRCodeReader::readData(*pngData(blank));
    EXPECT_EQ(noCode.status, QRScan::Status::noCode);
    EXPECT_FALSE(noCode.message.isEmpty());

    // JSON text is not an image at all, so it counts as unreadable rather than as an image without
    // a code.
    const QRScan notImage = QRCodeReader::readData(QByteArray("[{\"Secret\":\"AAAA\"}]"));
    EXPECT_EQ(notImage.status, QRScan::Status::unreadable);
    EXPECT_FALSE(notImage.message.isEmpty());

    EXPECT_EQ(QRCodeReader::readFile(QStringLiteral("/nonexistent/qr.png")).status, QRScan::Status::unreadable);
    // An empty image gives empty text, not an error value.
    EXPECT_TRUE(QRCodeReader::readImage(QImage()).isEmpty());
}

TEST(QRCodeReader, RefusesAHugeImageFromItsHeader)
{
    const QByteArray png = hugePng(20000, 20000);
    // The 20000 by 20000 size is read from the PNG header and refused before any pixels are
    // decoded, and the message names the size.
    const QRScan scan = QRCodeReader::readData(png);
    EXPECT_EQ(scan.status, QRScan::Status::tooLarge);
    EXPECT_TRUE(scan.message.contains(QStringLiteral("20000")));
}

} // namespace
