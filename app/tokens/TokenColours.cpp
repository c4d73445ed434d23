/*
 * Resolves a colour name against a palette. "primary", "secondary" and "accent" map straight to
 * palette roles. Other names are looked up in a fixed table that holds a light and a dark value
 * for each name, and `isDark` picks which one to use. Names missing from the table fall back to a
 * default rather than failing.
 */
#include "app/tokens/TokenColours.h"

#include <QHash>

namespace TokenColours {

bool isDark(const QPalette& palette)
{
    // Lightness runs from 0 to 255, so any window colour below the midpoint counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor named(const QString& name, const QPalette& palette)
{
    struct Pair
    {
        QRgb light;
        QRgb dark;
    };
    // Built once, on the first call, and shared by every later call.
    static const QHash<QString, Pair> table{
        {QStringLiteral("red.token"), {0xffd0312d, 0xffff5a52}},
        {QStringLiteral("grace.token"), {0xffc77c02, 0xfff2b33d}},
        {QStringLiteral("token.background"), {0xffe9e9ee, 0xff2f3034}},
        {QStringLiteral("token.selected.default"), {0xff2f6fd6, 0xff3b7be3}},
        {QStringLiteral("token.selected.default.label"), {0xffffffff, 0xffffffff}},
        {QStringLiteral("token.dragTarget"), {0xffbfd4f5, 0xff34507a}},
        {QStringLiteral("progress"), {0xff4a9b5f, 0xff5fbf77}},
        {QStringLiteral("gray.searchBackground"), {0xffdedee3, 0xff3a3b40}},
        {QStringLiteral("gray.inactiveSelection"), {0xffc8c8cd, 0xff4a4b50}},
        {QStringLiteral("gray.inactiveControls"), {0xff505055, 0xffd6d6db}},
        {QStringLiteral("gray.applicationBackground"), {0xffffffff, 0xff1e1e21}},
    };
    const bool dark = isDark(palette);
    if (name == QLatin1String("primary"))
        return palette.color(QPalette::WindowText);
    if (name == QLatin1String("secondary"))
        return palette.color(QPalette::PlaceholderText);
    if (name == QLatin1String("accent"))
        return palette.color(QPalette::Highlight);
    const auto found = table.constFind(name);
    // The ".label" test comes first. So "token.selected.blue.label" gets the default label colour,
    // not the selection colour, and so does any other unknown name ending in ".label". The
    // recursive calls end at once because both default names are in the table.
    if (found == table.constEnd()) {
        // Unknown selection colours fall back to the default one, so a stale preference still shows a selection.
        if (name.endsWith(QLatin1String(".label")))
            return named(QStringLiteral("token.selected.default.label"), palette);
        return name.startsWith(QLatin1String("token.selected"))
                   ? named(QStringLiteral("token.selected.default"), palette)
                   : palette.color(QPalette::WindowText);
    }
    // fromRgba keeps the alpha byte stored with each table value.
    return QColor::fromRgba(dark ? found->dark : found->light);
}

} // namespace TokenColours
