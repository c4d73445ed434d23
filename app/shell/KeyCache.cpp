/*
 * Each setter stores one field of the recorded key event and emits its signal only on a real
 * change. The four modifiers share one comparison and one signal. isFor passes the recorded
 * window, which QPointer turns null once destroyed, to KeyPress::addresses.
 */
#include "app/shell/KeyCache.h"

#include "app/shell/KeyPress.h"
#include "framework/AssignChanged.h"

void KeyCache::setKey(Keycode key)
{
    if (assignChanged(m_key, key))
        Q_EMIT keyChanged(key);
}

void KeyCache::setChars(const QString& chars)
{
    if (assignChanged(m_chars, chars))
        Q_EMIT charsChanged(chars);
}

void KeyCache::setInputCapture(Keycode key)
{
    if (assignChanged(m_inputCapture, key))
        Q_EMIT inputCaptureChanged(key);
}

void KeyCache::setPreviousKey(Keycode key)
{
    if (assignChanged(m_previousKey, key))
        Q_EMIT previousKeyChanged(key);
}

void KeyCache::setEventTime(double time)
{
    if (assignChanged(m_eventTime, time))
        Q_EMIT eventTimeChanged(time);
}

void KeyCache::setModifiers(bool shift, bool option, bool command, bool control)
{
    // All four are compared together, so a press that changes two modifiers emits once, after
    // every value is stored.
    if (m_shift == shift && m_option == option && m_command == command && m_control == control)
        return;
    m_shift = shift;
    m_option = option;
    m_command = command;
    m_control = control;
    Q_EMIT modifiersChanged();
}

void KeyCache::setModifierPressed(bool pressed)
{
    if (assignChanged(m_modifierPressed, pressed))
        Q_EMIT modifierPressedChanged(pressed);
}

void KeyCache::setContextMenu(bool contextMenu)
{
    if (assignChanged(m_contextMenu, contextMenu))
        Q_EMIT contextMenuChanged(contextMenu);
}

bool KeyCache::isFor(const QWidget* window) const
{
    return KeyPress::addresses(m_window, window);
}
