#pragma once

// "Sleep when loses focus": while no window of Orvane is active the countdown stops and the codes fade, so a code
// that has stopped changing is never read as current. Which window had the focus does not matter; back in front the
// countdown runs again if sleeping stopped it, and the views refresh their codes.
#include <QObject>
#include <functional>

class TokenTimer;

class BackgroundSleep : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundSleep)

public:
    // `sleepWanted` reads the preference at each change of the application's state.
    BackgroundSleep(TokenTimer& timer, std::function<bool()> sleepWanted, QObject* parent = nullptr);

    // One of the application's windows is active (true) or none is.
    void setApplicationActive(bool active);

    [[nodiscard]] bool asleep() const { return m_asleep; }

Q_SIGNALS:
    void asleepChanged(bool asleep);

private:
    TokenTimer& m_timer;
    std::function<bool()> m_sleepWanted;
    bool m_asleep = false;
    // A countdown that was already stopped (another page, the drop-down closed) stays stopped on waking.
    bool m_stoppedCountdown = false;
};
