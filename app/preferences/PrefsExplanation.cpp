/*
 * A wrapped 9-point label whose WindowText colour comes from the palette according to m_active.
 * The colour is applied again when setActive changes the state and on every palette change that
 * comes from outside, so a theme switch keeps the right shade.
 */
#include "app/preferences/PrefsExplanation.h"

#include "framework/AssignChanged.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/Palette.h"

#include <QEvent>

PrefsExplanation::PrefsExplanation(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
    setFont(Fonts::system(9));
    colour();
}

void PrefsExplanation::setActive(bool active)
{
    // assignChanged returns false when the value is the same, so an unchanged state skips
    // recolouring.
    if (!assignChanged(m_active, active))
        return;
    colour();
}

void PrefsExplanation::colour()
{
    // Setting the colour is a palette change of its own.
    m_colouring = true;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Palette::color(m_active ? u"label.primary" : u"label.secondary", this));
    setPalette(palette);
    m_colouring = false;
}

void PrefsExplanation::changeEvent(QEvent* event)
{
    // Only palette changes from outside recolour. The one that colour() itself causes is skipped
    // through m_colouring; otherwise setPalette would lead straight back into colour().
    if (event->type() == QEvent::PaletteChange && !m_colouring)
        colour();
    QLabel::changeEvent(event);
}
