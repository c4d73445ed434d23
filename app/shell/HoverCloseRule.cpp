/*
 * Times the pointer's stay. entered starts the count only when none runs, and a Leave closes only
 * between 0.3 s and 300 s, ending the count.
 */
#include "app/shell/HoverCloseRule.h"

void HoverCloseRule::entered()
{
    if (!m_startHover)
        m_startHover = m_clock.elapsed();
}

bool HoverCloseRule::left(bool ownPopupOpen)
{
    if (ownPopupOpen)
        return false;
    if (!m_startHover)
        return false;
    const double hovered = m_clock.elapsed() - *m_startHover;
    if (hovered < minimumOpen || hovered >= maximumAge)
        return false;
    m_startHover.reset();
    return true;
}
