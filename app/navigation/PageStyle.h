#pragma once

// Fonts and spacing shared by the navigation pages.
#include <QFont>
#include <QMargins>

namespace PageStyle {

// The light heading face at `pointSize`, or the system face where it is not installed.
[[nodiscard]] QFont headingFont(qreal pointSize);
// The system face at `pointSize`, optionally in a weight.
[[nodiscard]] QFont bodyFont(qreal pointSize, QFont::Weight weight = QFont::Normal);
[[nodiscard]] QMargins pageMargins();

} // namespace PageStyle
