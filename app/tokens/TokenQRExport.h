#pragma once

// Saves one token's QR picture as a PNG file: behind the export lock, never an error picture, readable by the
// user alone, every failure reported.
#include "core/token/TokenModel.h"

#include <QImage>
#include <QString>
#include <optional>

struct TokenViewServices;

namespace TokenQRExport {

// Asks for the login when exports are protected, then for the file; the outcome is shown as an alert.
void save(const TokenViewServices& services, const TokenModelPtr& token);

// Writes `image` as PNG to `path` with permissions 0600; the reason when it fails.
[[nodiscard]] std::optional<QString> writePNG(const QImage& image, const QString& path);

} // namespace TokenQRExport
