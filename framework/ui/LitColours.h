#pragma once

// The colours of a control in a state of its own (lit under the pointer, pressed, chosen), in one place, so that its
// texts read in every state under every palette. A label inside a button takes the button's text colour
// (QPalette::ButtonText), which knows nothing of a fill the control paints itself; and the accent a theme gives may
// be too light for white text on it. Here a label takes the colour it is given wherever it stands, and a fill is shaded
// until its text reads:
//
//     LitColours::setLabelColour(m_title, lit ? LitColours::text() : QColor());   // invalid: the palette's own
//     painter.fillPath(shape, lit ? LitColours::fill(this) : Palette::color(u"token.background", this));
//     painter.setPen(LitColours::onWindow(this, isDown()));                        // a link's title
#include <QColor>
#include <QPalette>

class QLabel;
class QWidget;

namespace LitColours {

// The texts and symbols of a control lit in the accent.
[[nodiscard]] QColor text();
// The accent as a fill for `widget`'s theme, shaded until text() reads on it.
[[nodiscard]] QColor fill(const QWidget* widget);
// `fill` shaded, its hue kept, until `text` reads on it.
[[nodiscard]] QColor fillUnder(const QColor& fill, const QColor& text);
// Text in the accent on `widget`'s window (a link, a caption lit under the pointer); pressed, a shade further from the
// window. It reads there in either case.
[[nodiscard]] QColor onWindow(const QWidget* widget, bool pressed = false);
// `label` drawn in `colour` inside whatever control holds it; an invalid colour gives it `role` of the palette it
// inherits.
void setLabelColour(QLabel* label, const QColor& colour, QPalette::ColorRole role = QPalette::WindowText);

} // namespace LitColours
