/*
 * Computes colours for controls lit in the accent: white text, an accent fill shaded by Palette
 * until that text reads, and an accent text colour adjusted against the widget's window.
 * setLabelColour pins a label's WindowText, so it no longer follows the control around it.
 */
#include "framework/ui/LitColours.h"

#include "framework/ui/Palette.h"

#include <QLabel>

namespace LitColours {

namespace {
// The contrast ratio required of accent text against the window.
constexpr double kReadable = 4.5;
} // namespace

QColor text()
{
    return Qt::white;
}

QColor fill(const QWidget* widget)
{
    return fillUnder(Palette::color(u"accent.fill", widget), text());
}

QColor fillUnder(const QColor& fill, const QColor& text)
{
    return Palette::readableFill(fill, text);
}

QColor onWindow(const QWidget* widget, bool pressed)
{
    const QColor window = widget->palette().color(QPalette::Window);
    QColor colour = Palette::color(u"accent", widget);
    if (pressed)
        colour = Palette::themeOf(widget) == Theme::dark ? colour.lighter(125) : colour.darker(120);
    // The accent is chosen for the kit's own window; a desktop's window may be lighter or darker than that.
    return Palette::readableOn(colour, window, kReadable);
}

void setLabelColour(QLabel* label, const QColor& colour, QPalette::ColorRole role)
{
    if (!colour.isValid()) {
        label->setForegroundRole(role);
        // A palette with nothing set lets the label inherit its parent's again.
        label->setPalette(QPalette());
        return;
    }
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    // The Disabled group is left as it is, so a disabled label keeps its dimmed colour.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace LitColours
