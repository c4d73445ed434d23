#pragma once

// Named symbols as bundled SVG icons, tinted to a colour so they read in both themes and stay sharp at any scale.
// A tint is fixed once drawn: one taken from a palette is taken again when the palette changes (PaletteFollower).
//
//     button->setIcon(Symbols::icon(u"eye.slash", Palette::color(u"label.primary", button)));
//     QPixmap p = Symbols::pixmap(u"xmark.circle", QSize(16, 16), Qt::white, devicePixelRatioF());
//
// Names are the symbol names the screens use ("lock.fill", "questionmark.circle", ...). An unknown name gives a
// visible placeholder (a crossed box) and a warning; Symbols::has() and Symbols::names() let tests check them all.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <QStringView>

class Symbols
{
public:
    [[nodiscard]] static QStringList names();
    [[nodiscard]] static bool has(QStringView name);
    // The resource path of the SVG behind a name; empty when the name is unknown.
    [[nodiscard]] static QString resourcePath(QStringView name);

    // Tinted icon; the disabled mode is drawn at reduced opacity.
    [[nodiscard]] static QIcon icon(QStringView name, const QColor& tint);
    // The symbol fitted into `size` (aspect kept, centred) at the given device pixel ratio.
    [[nodiscard]] static QPixmap pixmap(QStringView name, QSize size, const QColor& tint, qreal devicePixelRatio = 1.0);
};
