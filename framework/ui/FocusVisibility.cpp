#include "framework/ui/FocusVisibility.h"

void FocusVisibility::pointerPressed()
{
    m_shown = false;
    m_keysLast = false;
}

void FocusVisibility::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return; // held for a click as often as for a key
    default:
        break;
    }
    // A shortcut acts without going to the focused control, so the control a click left the focus on stays
    // unringed; focus the shortcut moves is shown.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        shortcutUsed();
        return;
    }
    m_shown = true;
    m_keysLast = true;
}

void FocusVisibility::focusMoved(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::ShortcutFocusReason:
        m_shown = true;
        break;
    case Qt::MouseFocusReason:
        m_shown = false;
        break;
    // Tab and Backtab are no evidence by themselves: Qt gives them too when it passes the focus on from a control
    // that went away or was disabled. A real Tab press has already counted as a key.
    default:
        m_shown = m_shown || m_keysLast;
        break;
    }
}
