/*
 * Every second click copies, resets the count and settles the background at its resting opacity.
 */
#include "app/info/InstallationIdClicks.h"

bool InstallationIdClicks::click()
{
    if (m_clicked < 1) {
        ++m_clicked;
        return false;
    }
    m_clicked = 0;
    m_opacity = restingOpacity;
    return true;
}
