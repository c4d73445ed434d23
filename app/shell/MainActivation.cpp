#include "app/shell/MainActivation.h"

MainActivation::Effects MainActivation::windowDidResignMain()
{
    m_isInit = false;
    m_windowBecameMain = false;
    Effects effects;
    effects.appDidEnterBackground = true;
    return effects;
}

MainActivation::Effects MainActivation::windowDidBecomeMain()
{
    Effects effects;
    if (m_mainWindowLaunches == 0) {
        effects.restartCloudSetup = true;
        m_mainWindowLaunches = 1;
    }
    if (m_windowBecameMain)
        return effects;
    effects.appDidBecomeActive = true;
    // The first activation after launch leaves the catch-up to the cloud set-up itself.
    effects.handleStateMessageIfReady = !m_isInit;
    m_windowBecameMain = true;
    return effects;
}
