#include "app/shell/KeyCache.h"

void KeyCache::setKey(Keycode key)
{
    if (m_key == key)
        return;
    m_key = key;
    Q_EMIT keyChanged(key);
}

void KeyCache::setChars(const QString& chars)
{
    if (m_chars == chars)
        return;
    m_chars = chars;
    Q_EMIT charsChanged(chars);
}

void KeyCache::setInputCapture(Keycode key)
{
    if (m_inputCapture == key)
        return;
    m_inputCapture = key;
    Q_EMIT inputCaptureChanged(key);
}

void KeyCache::setPreviousKey(Keycode key)
{
    if (m_previousKey == key)
        return;
    m_previousKey = key;
    Q_EMIT previousKeyChanged(key);
}

void KeyCache::setEventTime(double time)
{
    if (m_eventTime == time)
        return;
    m_eventTime = time;
    Q_EMIT eventTimeChanged(time);
}

void KeyCache::setModifiers(bool shift, bool option, bool command, bool control)
{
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
    if (m_modifierPressed == pressed)
        return;
    m_modifierPressed = pressed;
    Q_EMIT modifierPressedChanged(pressed);
}
