/*
 * Turns tokens-page events into the host's countdown-bar switch; it keeps no state, so callers
 * pass whether tokens exist.
 */
#include "app/navigation/TokenPageProgress.h"

#include "app/navigation/NavigationHost.h"

void TokenPageProgress::shown(bool hasTokens)
{
    if (hasTokens)
        m_host.setMainWindowShowProgress(true);
}

void TokenPageProgress::hidden()
{
    m_host.setMainWindowShowProgress(false);
}

void TokenPageProgress::preferenceChanged(bool enabled)
{
    m_host.setMainWindowShowProgress(enabled);
}

void TokenPageProgress::listChanged(bool hadTokens, bool hasTokens)
{
    // Only the step from no tokens to some turns the bar on; losing the last token leaves it as it
    // is.
    if (!hadTokens && hasTokens)
        m_host.setMainWindowShowProgress(true);
}
