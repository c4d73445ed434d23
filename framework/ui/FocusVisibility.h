#pragma once

// Whether the keyboard focus is shown. The focus ring tells a keyboard user where the keys go; to someone who just
// clicked it only repeats the click. So a press of the pointer hides it and the keyboard brings it back, and focus
// that moves on its own (a window opening, a page taking over) keeps whichever the user last used.
#include <Qt>

class FocusVisibility
{
public:
    void pointerPressed() { m_shown = false; }
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void focusMoved(Qt::FocusReason reason);

    [[nodiscard]] bool shown() const { return m_shown; }

private:
    // Before any input: a keyboard user may never touch the pointer.
    bool m_shown = true;
};
