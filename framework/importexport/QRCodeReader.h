#pragma once

// Reads the first QR code of an image file or image bytes with ZXing. The image's size is read from its header
// before anything is decoded, so a huge image is refused at once instead of filling memory.
#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

struct QRScan
{
    enum class Status {
        found,      // `text` holds the code's text
        noCode,     // the image was read but holds no QR code
        unreadable, // not an image, or a damaged one
        tooLarge,   // refused from its header, never decoded
    };

    Status status = Status::noCode;
    QString text;
    // What the user is told when no text was found; empty for `found`.
    QString message;

    [[nodiscard]] bool found() const { return status == Status::found; }
};

class QRCodeReader
{
public:
    // More pixels than an 8K screenshot is no QR image anyone drops on purpose.
    static constexpr qint64 maxPixels = 7680LL * 4320LL;

    [[nodiscard]] static QRScan readFile(const QString& path);
    [[nodiscard]] static QRScan readData(const QByteArray& bytes);
    [[nodiscard]] static QRScan read(QIODevice* device);
    // The first QR code's text; empty when there is none.
    [[nodiscard]] static QString readImage(const QImage& image);
};
