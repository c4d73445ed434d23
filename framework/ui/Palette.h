#pragma once

// The kit's named colours, each with a light and a dark value. The theme follows the palette a widget is shown
// with (a dark window colour selects dark), so forcing a theme is just giving a widget tree that palette:
//
//     QColor c = Palette::color(u"token.background", this);      // inside a widget: follows its palette
//     QColor c = Palette::color(u"red.token");                    // the application palette
//     QColor c = Palette::color(u"red.token", Theme::dark);       // a fixed theme
//     window.setPalette(Palette::qpalette(Theme::dark));          // screenshots and tests in dark
//
// An unknown name gives magenta and a warning, so a typo shows on screen; Palette::has() lets tests check names.
#include <QColor>
#include <QPalette>
#include <QStringList>
#include <QStringView>

class QWidget;

enum class Theme { light, dark };

class Palette
{
public:
    struct Entry
    {
        QStringView name;
        QRgb light;
        QRgb dark;
    };

    // Every named colour, in table order.
    [[nodiscard]] static QList<Entry> entries();
    [[nodiscard]] static QStringList names();
    [[nodiscard]] static bool has(QStringView name);

    [[nodiscard]] static QColor color(QStringView name, Theme theme);
    [[nodiscard]] static QColor color(QStringView name, const QWidget* widget);
    [[nodiscard]] static QColor color(QStringView name);

    [[nodiscard]] static Theme themeOf(const QPalette& palette);
    [[nodiscard]] static Theme themeOf(const QWidget* widget);
    // The application's current theme, from the desktop palette.
    [[nodiscard]] static Theme currentTheme();

    // A whole widget palette in the kit's colours, for windows that want the kit's look or a forced theme.
    [[nodiscard]] static QPalette qpalette(Theme theme);

    // Contrast ratio of two colours as seen on screen, from 1 to 21.
    [[nodiscard]] static double contrast(const QColor& a, const QColor& b);
    // Secondary text (the palette's placeholder colour) that reads on the window colour of `group`: the placeholder
    // itself when it does, else the text colour blended toward the window no further than stays readable.
    [[nodiscard]] static QColor readableSecondary(const QPalette& palette, QPalette::ColorGroup group);
    // `fill` made darker or lighter, its hue kept, until `text` reads on it: a desktop's selection colour may be too
    // light for its own white text.
    [[nodiscard]] static QColor readableFill(const QColor& fill, const QColor& text);
    // `colour` made lighter or darker, its hue kept, until it reaches `ratio` on `background`: a kit colour chosen for
    // the kit's window may stand on a desktop's lighter or darker one.
    [[nodiscard]] static QColor readableOn(const QColor& colour, const QColor& background, double ratio);
};
