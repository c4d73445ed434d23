#include "app/shell/HoverCloseRule.h"

void HoverCloseRule::entered(double now)
{
    if (m_startHover == 0)
        m_startHover = now;
}

bool HoverCloseRule::left(double now, bool ownPopupOpen)
{
    if (ownPopupOpen)
        return false;
    const double elapsed = now - m_startHover;
    if (elapsed < minimumOpen || elapsed >= maximumAge)
        return false;
    m_startHover = 0;
    return true;
}
