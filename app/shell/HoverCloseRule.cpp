#include "app/shell/HoverCloseRule.h"

void HoverCloseRule::entered(double now)
{
    if (!m_startHover)
        m_startHover = now;
}

bool HoverCloseRule::left(double now, bool ownPopupOpen)
{
    if (ownPopupOpen)
        return false;
    if (!m_startHover)
        return false;
    const double elapsed = now - *m_startHover;
    if (elapsed < minimumOpen || elapsed >= maximumAge)
        return false;
    m_startHover.reset();
    return true;
}
