#pragma once

// What windows becoming and ceasing to be main set off: activation of the pages once per activation, the catch-up
// request for the newest change message after the first one, and the cloud set-up again for a toolbar-only launch's
// first main window.
class MainActivation
{
public:
    struct Effects
    {
        bool appDidBecomeActive = false;
        bool appDidEnterBackground = false;
        bool handleStateMessageIfReady = false;
        bool restartCloudSetup = false;
    };

    // `mainWindowShown`: the main window was shown at launch (not a toolbar-only launch).
    explicit MainActivation(bool mainWindowShown) : m_mainWindowLaunches(mainWindowShown ? 1 : 0) {}

    Effects windowDidResignMain();
    Effects windowDidBecomeMain();

    [[nodiscard]] bool isInit() const { return m_isInit; }
    [[nodiscard]] int mainWindowLaunches() const { return m_mainWindowLaunches; }

private:
    bool m_isInit = true;
    bool m_windowBecameMain = false;
    int m_mainWindowLaunches = 0;
};
