/*
 * Derives page fonts from the application's default font and returns fixed page margins; each call
 * returns a new value.
 */
#include "app/navigation/PageStyle.h"

#include <QApplication>
#include <QFontDatabase>

namespace PageStyle {

QFont headingFont(qreal pointSize)
{
    QFont font = QApplication::font();
    // The family list is looked up once per process, so a family installed later is not seen.
    static const bool hasOverpass = QFontDatabase::families().contains(QStringLiteral("Overpass"));
    if (hasOverpass) {
        font.setFamily(QStringLiteral("Overpass"));
        font.setWeight(QFont::Light);
    }
    font.setPointSizeF(pointSize);
    return font;
}

QFont bodyFont(qreal pointSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

QMargins pageMargins()
{
    return {20, 16, 20, 16};
}

} // namespace PageStyle
