/*
 * Holds the information pages' shared typography: a title font that starts as the system title
 * font of at least 15 points, an optional body size, and the line and callout fonts derived from
 * them.
 */
#include "framework/ui/InfoPageConfig.h"

#include "framework/ui/Fonts.h"

#include <QFontDatabase>

InfoPageConfig& InfoPageConfig::shared()
{
    static InfoPageConfig instance;
    return instance;
}

InfoPageConfig::InfoPageConfig()
{
    titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setPointSizeF(qMax<qreal>(titleFont.pointSizeF(), 15));
}

void InfoPageConfig::set(const QFont& font, std::optional<qreal> size)
{
    titleFont = font;
    if (size)
        bodySize = size;
}

QFont InfoPageConfig::lineFont(std::optional<qreal> size)
{
    return size ? Fonts::system(*size) : calloutFont();
}

QFont InfoPageConfig::calloutFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The callout is 92 percent of the general font: 13 points become 11.96.
    font.setPointSizeF(font.pointSizeF() * 0.92);
    return font;
}
