#include "framework/ui/Palette.h"

#include "framework/FrameworkLog.h"
#include "framework/ui/NamedTable.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace Qt::StringLiterals;

// Values chosen for contrast on both window colours: light window #FAFAFB, dark window #1C1C1F; text and white
// labels reach 4.5:1 on the colours they stand on.
constexpr std::array kEntries{
    // Standard push buttons: fills (pressed uses the bottom colour) and labels.
    Palette::Entry{u"button.std.top", 0xFFE9E9ED, 0xFF3F3F45},
    Palette::Entry{u"button.std.bottom", 0xFFD6D6DC, 0xFF505058},
    Palette::Entry{u"button.focus.top", 0xFF2368E0, 0xFF2368E0},
    Palette::Entry{u"button.focus.bottom", 0xFF1B57BE, 0xFF1B57BE},
    Palette::Entry{u"button.text.std", 0xFF1D1D1F, 0xFFECECEF},
    Palette::Entry{u"button.text.disabled", 0xFF9E9EA4, 0xFF7A7A82},
    // Token tiles.
    Palette::Entry{u"token.background", 0xFFF0F0F3, 0xFF2B2B30},
    Palette::Entry{u"token.dragTarget", 0xFFD3E4FC, 0xFF223D60},
    Palette::Entry{u"token.selected.default", 0xFF1668EC, 0xFF2F6FDB},
    Palette::Entry{u"token.selected.default.label", 0xFFFFFFFF, 0xFFFFFFFF},
    Palette::Entry{u"token.selected.grayblue", 0xFF62758E, 0xFF56677E},
    Palette::Entry{u"token.selected.grayblue.label", 0xFFFFFFFF, 0xFFFFFFFF},
    Palette::Entry{u"red.token", 0xFFE0393F, 0xFFF0585D},
    // The last seconds on a selected tile: a red light enough to read on every selection colour (3:1, the code being
    // large text); the plain red is as dark as the selections themselves.
    Palette::Entry{u"red.token.selected", 0xFFFFC7CA, 0xFFFFC7CA},
    Palette::Entry{u"grace.token", 0xFFBC750A, 0xFFF2A53A},
    // Greys of the windows and controls.
    Palette::Entry{u"gray.applicationBackground", 0xFFEDEDF0, 0xFF242428},
    Palette::Entry{u"gray.inactiveControls", 0xFFB4B4BB, 0xFF5E5E66},
    Palette::Entry{u"gray.searchBackground", 0xFFE4E4E9, 0xFF313136},
    Palette::Entry{u"gray.inactiveSelection", 0xFFDADADF, 0xFF3A3A40},
    // The desktop's plain grey, for overlays that keep white text in both themes.
    Palette::Entry{u"gray", 0xFF8E8E93, 0xFF8E8E93},
    // The change banner, laid at 80% over the page: dark enough that its white text reads even over a white page.
    Palette::Entry{u"banner", 0xFF505056, 0xFF505056},
    // Preferences window.
    Palette::Entry{u"preferences.bar", 0xFFF4F4F6, 0xFF26262A},
    Palette::Entry{u"preferences.bar.line", 0xFFD2D2D8, 0xFF3B3B41},
    Palette::Entry{u"preferences.button.background", 0xFFF4F4F6, 0xFF26262A},
    Palette::Entry{u"preferences.button.selected", 0xFFE1E1E6, 0xFF3A3A41},
    Palette::Entry{u"preferences.button.selected.blue", 0xFF1558C0, 0xFF7DB0FF},
    // The countdown bar while more than 7 seconds are left.
    Palette::Entry{u"progress", 0xFF2FAE5A, 0xFF3CC46B},
    // The desktop's roles, fixed here so that every block reads the same in both themes.
    Palette::Entry{u"accent", 0xFF1A63D8, 0xFF4C8DF8},
    // The accent as a fill under white text: the dark accent is light enough for links on the dark window, too
    // light under white.
    Palette::Entry{u"accent.fill", 0xFF1A63D8, 0xFF0A62F3},
    Palette::Entry{u"label.primary", 0xFF1D1D1F, 0xFFECECEF},
    Palette::Entry{u"label.secondary", 0xFF6C6C72, 0xFFA3A3AA},
    Palette::Entry{u"window.background", 0xFFFAFAFB, 0xFF1C1C1F},
    Palette::Entry{u"field.background", 0xFFFFFFFF, 0xFF2B2B30},
    // The edge of an input box: 3:1 on the window, so an empty box shows where it is.
    Palette::Entry{u"field.border", 0xFF80808A, 0xFF7A7A83},
    Palette::Entry{u"separator", 0xFFD2D2D8, 0xFF3B3B41},
};

const Palette::Entry* find(QStringView name)
{
    return NamedTable::find(kEntries, name);
}

// Body text needs 4.5:1 on its background. A derived colour aims a little higher, for the tile and bar greys that
// sit a step off the window colour.
constexpr double kReadable = 4.5;
constexpr double kDerivedReadable = 5.0;

double relativeLuminance(const QColor& colour)
{
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

QColor blend(const QColor& over, const QColor& under, float amount)
{
    return QColor::fromRgbF(over.redF() * amount + under.redF() * (1 - amount),
                            over.greenF() * amount + under.greenF() * (1 - amount),
                            over.blueF() * amount + under.blueF() * (1 - amount));
}

} // namespace

QList<Palette::Entry> Palette::entries()
{
    return {kEntries.begin(), kEntries.end()};
}

QStringList Palette::names()
{
    return NamedTable::names(kEntries);
}

bool Palette::has(QStringView name)
{
    return find(name) != nullptr;
}

QColor Palette::color(QStringView name, Theme theme)
{
    if (const Entry* entry = find(name))
        return QColor::fromRgba(theme == Theme::dark ? entry->dark : entry->light);
    qCWarning(lcFramework) << "unknown colour name" << name;
    return QColor(Qt::magenta);
}

QColor Palette::color(QStringView name, const QWidget* widget)
{
    return color(name, themeOf(widget));
}

QColor Palette::color(QStringView name)
{
    return color(name, currentTheme());
}

Theme Palette::themeOf(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? Theme::dark : Theme::light;
}

Theme Palette::themeOf(const QWidget* widget)
{
    return widget ? themeOf(widget->palette()) : currentTheme();
}

Theme Palette::currentTheme()
{
    return themeOf(QGuiApplication::palette());
}

QPalette Palette::qpalette(Theme theme)
{
    const auto c = [theme](QStringView name) { return color(name, theme); };
    const bool dark = theme == Theme::dark;
    QPalette p;
    p.setColor(QPalette::Window, c(u"window.background"));
    p.setColor(QPalette::WindowText, c(u"label.primary"));
    p.setColor(QPalette::Base, c(u"field.background"));
    p.setColor(QPalette::AlternateBase, c(u"token.background"));
    p.setColor(QPalette::Text, c(u"label.primary"));
    p.setColor(QPalette::PlaceholderText, c(u"label.secondary"));
    p.setColor(QPalette::Button, c(u"button.std.top"));
    p.setColor(QPalette::ButtonText, c(u"button.text.std"));
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, c(u"accent"));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, c(u"accent"));
    p.setColor(QPalette::LinkVisited, c(u"accent"));
    p.setColor(QPalette::ToolTipBase, c(u"token.background"));
    p.setColor(QPalette::ToolTipText, c(u"label.primary"));
    p.setColor(QPalette::Light, dark ? QColor(0x4a, 0x4a, 0x52) : QColor(Qt::white));
    p.setColor(QPalette::Midlight, c(u"button.std.top"));
    p.setColor(QPalette::Mid, c(u"separator"));
    p.setColor(QPalette::Dark, c(u"gray.inactiveControls"));
    p.setColor(QPalette::Shadow, dark ? QColor(Qt::black) : QColor(0x80, 0x80, 0x88));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c(u"button.text.disabled"));
    p.setColor(QPalette::Inactive, QPalette::Highlight, c(u"gray.inactiveSelection"));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, c(u"label.primary"));
    return p;
}

double Palette::contrast(const QColor& a, const QColor& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor Palette::readableSecondary(const QPalette& palette, QPalette::ColorGroup group)
{
    const QColor window = palette.color(group, QPalette::Window);
    const QColor placeholder = palette.color(group, QPalette::PlaceholderText);
    // Qt leaves a half-transparent black here when the desktop theme names no colour: it shows as what it makes of
    // the window below.
    const QColor shown = blend(placeholder, window, placeholder.alphaF());
    if (contrast(shown, window) >= kReadable)
        return placeholder;
    const QColor text = palette.color(group, QPalette::WindowText);
    for (float amount = 0.6f; amount < 1.0f; amount += 0.05f) {
        const QColor secondary = blend(text, window, amount);
        if (contrast(secondary, window) >= kDerivedReadable)
            return secondary;
    }
    return text;
}

QColor Palette::readableFill(const QColor& fill, const QColor& text)
{
    QColor shade = fill.toHsl();
    const bool darken = relativeLuminance(text) > relativeLuminance(fill);
    while (contrast(text, shade) < kDerivedReadable) {
        const float lightness = shade.lightnessF() + (darken ? -0.02f : 0.02f);
        if (lightness <= 0 || lightness >= 1)
            break;
        shade.setHslF(shade.hslHueF(), shade.hslSaturationF(), lightness, shade.alphaF());
    }
    return shade.toRgb();
}

QColor Palette::readableOn(const QColor& colour, const QColor& background, double ratio)
{
    QColor shade = colour.toHsl();
    const bool lighten = relativeLuminance(background) < 0.18;
    while (contrast(shade, background) < ratio) {
        const float lightness = shade.lightnessF() + (lighten ? 0.02f : -0.02f);
        if (lightness <= 0 || lightness >= 1)
            break;
        shade.setHslF(shade.hslHueF(), shade.hslSaturationF(), lightness, shade.alphaF());
    }
    return shade.toRgb();
}
