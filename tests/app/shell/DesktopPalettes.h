#pragma once

// Palettes as Qt builds them from a desktop's colour scheme, for looks measured under a desktop's theme rather than
// the kit's own.
#include "framework/ui/Palette.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <array>
#include <ostream>

// Breeze Dark as Qt 6.4's KDE theme reads it from kdeglobals: the Window, View, Button, Selection and Tooltip colours,
// the shades it derives from the button colour, and no placeholder colour (Qt keeps its half-transparent black).
inline QPalette breezeDarkAsQtReadsIt()
{
    QPalette p;
    const QColor text(0xfc, 0xfc, 0xfc);
    p.setColor(QPalette::Window, QColor(0x20, 0x23, 0x26));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0x14, 0x16, 0x18));
    p.setColor(QPalette::AlternateBase, QColor(0x1d, 0x1f, 0x22));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x29, 0x2c, 0x30));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    p.setColor(QPalette::HighlightedText, text);
    p.setColor(QPalette::Link, QColor(0x1d, 0x99, 0xf3));
    p.setColor(QPalette::ToolTipBase, QColor(0x29, 0x2c, 0x30));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Light, QColor(0x15, 0x16, 0x18));
    p.setColor(QPalette::Midlight, QColor(0x1f, 0x21, 0x24));
    p.setColor(QPalette::Mid, QColor(0x37, 0x3b, 0x40));
    p.setColor(QPalette::Dark, QColor(0x52, 0x58, 0x60));
    p.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    const QColor button(0x29, 0x2c, 0x30);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(QPalette::Disabled, role, button);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x52, 0x58, 0x60));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x37, 0x3b, 0x40));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor(0x1f, 0x21, 0x24));
    return p;
}

// One palette a looks test runs under, named in the test's name.
struct PaletteCase
{
    const char* name;
    ORVANE_ROW_NAME(PaletteCase)
    QPalette (*make)();
};

// The palettes looks are measured under: the kit's own light and dark ones, a desktop's dark one, and no desktop theme
// at all (Qt's own light palette, its placeholder colour left as Qt has it).
inline const std::array<PaletteCase, 4> kLookPalettes{{
    {"KitLight", [] { return Palette::qpalette(Theme::light); }},
    {"KitDark", [] { return Palette::qpalette(Theme::dark); }},
    {"DesktopBreezeDark", breezeDarkAsQtReadsIt},
    {"DesktopPlainQt", [] { return QApplication::style()->standardPalette(); }},
}};
