/*
 * Turns a Qt key event, or its parts, into a KeyPress, and decides whether a press belongs to a
 * given window.
 */
#include "app/shell/KeyPress.h"

#include <QKeyEvent>

KeyPress KeyPress::fromQt(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, quint64 timestampMs,
                          quint32 nativeScanCode, bool autoRepeat)
{
    KeyPress press;
    press.key = Keycodes::fromQt(qtKey, modifiers, nativeScanCode);
    press.chars = text;
    // Qt time stamps are milliseconds; 1500 becomes 1.5 seconds.
    press.time = static_cast<double>(timestampMs) / 1000.0;
    press.shift = modifiers.testFlag(Qt::ShiftModifier);
    press.option = modifiers.testFlag(Qt::AltModifier);
    // Qt's Control flag is the Command key and Meta is Control, matching how Keycodes::fromQt maps
    // the modifier keys themselves.
    press.command = modifiers.testFlag(Qt::ControlModifier);
    press.control = modifiers.testFlag(Qt::MetaModifier);
    // Keypad and group-switch flags count as a modifier too, as do arrows, navigation and function
    // keys.
    press.modifierPressed = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier |
                                          Qt::KeypadModifier | Qt::GroupSwitchModifier)) ||
                            Keycodes::isFunctionKey(press.key);
    press.autoRepeat = autoRepeat;
    // The keypad flag is dropped so that Shift+F10 still asks for a context menu; Shift+Ctrl+F10
    // does not.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    press.contextMenu = qtKey == Qt::Key_Menu || (qtKey == Qt::Key_F10 && held == Qt::ShiftModifier);
    return press;
}

KeyPress KeyPress::fromEvent(const QKeyEvent& event)
{
    return fromQt(event.key(), event.modifiers(), event.text(), event.timestamp(), event.nativeScanCode(),
                  event.isAutoRepeat());
}

bool KeyPress::addresses(const QWidget* pressWindow, const QWidget* window)
{
    if (!window)
        return false;
    // A known window decides on its own, even when Qt does not yet count it active.
    if (pressWindow)
        return pressWindow == window;
    return window->isActiveWindow();
}
