#pragma once

// A look a widget takes from its palette outside painting (a tinted symbol, a text colour) is taken again whenever
// that palette changes: the desktop may switch between light and dark while the program runs, and what was tinted
// for the old palette would vanish into the new window colour.
//
//     PaletteFollower::follow(button, [button] {
//         button->setIcon(Symbols::icon(u"eye", Palette::color(u"label.secondary", button)));
//     });
//
// `look` runs at once and after every palette change of `widget`, for as long as the widget lives. A look may set
// the widget's own palette: that change does not run it again.
#include <QString>
#include <functional>

class QWidget;

namespace PaletteFollower {

void follow(QWidget* widget, std::function<void()> look);
// The widget's text (its WindowText role) in the named colour of the theme its palette shows.
void textColour(QWidget* widget, const QString& colourName);
// `widget`'s style sheet made by `sheet` from each palette of `source`: a widget with a style sheet takes no palette
// from its parent, so it follows one that does. The widget keeps the font it had when first styled, as a style
// sheet set again would swap the font its parents gave it for the application's.
void styleSheet(QWidget* widget, QWidget* source, std::function<QString()> sheet);

} // namespace PaletteFollower
