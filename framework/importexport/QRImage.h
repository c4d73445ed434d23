#pragma once

// QR code images of otpauth URIs: made with ZXing, ten pixels per module, saved as real PNG.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// Pixels per QR module in a made image; a scanning phone needs no more.
inline constexpr int qrPixelsPerModule = 10;

// The QR code of `text` (ASCII only, error correction M, a quiet zone of four modules), or none when no code can
// hold it: a text with a character outside ASCII, or one too long for a QR code.
[[nodiscard]] std::optional<QImage> makeQRImage(const QString& text);

// The PNG file bytes of `image`; none when it cannot be encoded (a null image).
[[nodiscard]] std::optional<QByteArray> pngData(const QImage& image);
