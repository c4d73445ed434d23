#pragma once

// The one typography of the information pages: the header font and the text size of page lines. The application
// sets it once at start (InfoPageConfig::shared().set(Fonts::light(20), 12)); blocks read it when they are made.
#include <QFont>
#include <optional>

class InfoPageConfig
{
public:
    static InfoPageConfig& shared();
    InfoPageConfig();

    QFont titleFont;               // a title-sized system font until set
    std::optional<qreal> bodySize; // none: the smaller "callout" size of the system font

    // Sets the title font, and the body size only when one is given.
    void set(const QFont& font, std::optional<qreal> size = std::nullopt);

    // The font of a page line made with `size` (a line keeps the size it was made with).
    [[nodiscard]] static QFont lineFont(std::optional<qreal> size);
    // The subtitle and second-line style.
    [[nodiscard]] static QFont calloutFont();
};
