#pragma once

// When word that the application lost the focus closes the drop-down. That word comes late (the window system waits
// to see whether another of the program's windows takes the focus), so the loss the Escape that closed the drop-down
// caused can arrive after the shortcut opened it again and before the window manager focused the new one: that word
// is about the window it replaced. A loss counts once the drop-down had the focus since it opened, or once it has
// been open longer than such word takes.
class FocusLossRule
{
public:
    static constexpr double lateWordSeconds = 1.0;

    void opened(double now)
    {
        m_openedAt = now;
        m_hadFocus = false;
    }
    void focused() { m_hadFocus = true; }
    [[nodiscard]] bool closes(double now) const { return m_hadFocus || now - m_openedAt >= lateWordSeconds; }

private:
    double m_openedAt = 0;
    bool m_hadFocus = false;
};
