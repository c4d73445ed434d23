#pragma once

// When word that the application lost the focus closes the drop-down. That word comes late (the window system waits
// to see whether another of the program's windows takes the focus), so the loss the Escape that closed the drop-down
// caused can arrive after the shortcut opened it again and before the window manager focused the new one: that word
// is about the window it replaced. A loss counts once the drop-down had the focus since it opened, or once it has
// been open longer than such word takes. How long is elapsed time: the clock set either way while the drop-down is
// open neither makes a late word count nor keeps a real loss from closing it.
#include "platform/dispatch/Clock.h"

class FocusLossRule
{
public:
    static constexpr double lateWordSeconds = 1.0;

    explicit FocusLossRule(const Clock& clock) : m_clock(clock) {}

    void opened()
    {
        m_openedAt = m_clock.elapsed();
        m_hadFocus = false;
    }
    void focused() { m_hadFocus = true; }
    [[nodiscard]] bool closes() const { return m_hadFocus || m_clock.elapsed() - m_openedAt >= lateWordSeconds; }

private:
    const Clock& m_clock;
    double m_openedAt = 0;
    bool m_hadFocus = false;
};
