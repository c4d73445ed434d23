#pragma once

// The named colours of the token views, light or dark after the given palette. Stands in until the interface
// kit's palette serves these names.
#include <QColor>
#include <QPalette>
#include <QString>

namespace TokenColours {

[[nodiscard]] QColor named(const QString& name, const QPalette& palette);
[[nodiscard]] bool isDark(const QPalette& palette);

} // namespace TokenColours
