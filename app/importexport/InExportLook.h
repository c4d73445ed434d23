#pragma once

// The measures and fonts the import/export views share, so the drop area, the review and the export choice line
// up with each other.
#include <QFont>
#include <QMargins>

class QString;
class QWidget;

namespace InExportLook {

// The inset around a tab's content.
[[nodiscard]] QMargins pageMargins();
// "Overpass-Light" headings at the given size.
[[nodiscard]] QFont headingFont(qreal pointSize);
// Section titles of the review ("Duplicate Tokens").
[[nodiscard]] QFont sectionFont();
// The larger body text under a heading.
[[nodiscard]] QFont introFont();
// The smaller second line of a row.
[[nodiscard]] QFont calloutFont();
// A hairline in the theme's separator colour.
[[nodiscard]] QWidget* divider(QWidget* parent);
// A heading preceded by its symbol, both in the heading font; the heading wraps where the row is narrow.
[[nodiscard]] QWidget* titleRow(const QString& symbol, const QString& text, qreal pointSize, QWidget* parent);

} // namespace InExportLook
