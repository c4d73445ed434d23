#pragma once

// Whether the keyboard focus is shown. The focus ring tells a keyboard user where the keys go; to someone who just
// clicked it only repeats the click. So a press of the pointer hides it and the keyboard brings it back, and focus
// that moves on its own (a window opening, a page taking over) shows it when the keyboard was used last.
#include <Qt>

class FocusVisibility
{
public:
    void pointerPressed();
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // A command given by key that the focused control never sees: a menu's shortcut, the desktop-wide one.
    void shortcutUsed() { m_keysLast = true; }
    void focusMoved(Qt::FocusReason reason);

    [[nodiscard]] bool shown() const { return m_shown; }

private:
    // Before any input: a keyboard user may never touch the pointer.
    bool m_shown = true;
    bool m_keysLast = true;
};
