#include "framework/ui/RadioButton.h"

#include "framework/ui/FocusRing.h"

RadioButton::RadioButton(const QString& text, std::function<void()> choose, QWidget* parent)
    : QRadioButton(text, parent), m_choose(std::move(choose))
{
    setAutoExclusive(false);
    FocusRing::attach(this, 3);
    if (!text.isEmpty())
        setAccessibleName(text);
}

void RadioButton::nextCheckState()
{
    // The binding decides the dot: clicked() reaches the group, which refreshes every button it holds.
    if (m_choose)
        m_choose();
}
