#pragma once

// One key event as the keyboard capture sees it, independent of the toolkit's event type.
#include "app/shell/Keycode.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;

struct KeyPress
{
    Keycode key = Keycode::none;
    QString chars;
    double time = 0; // seconds, the event's own time stamp
    bool shift = false;
    bool option = false;
    bool command = false;
    bool control = false;
    bool modifierPressed = false;
    bool autoRepeat = false;
    // Asks for the context menu of what is selected: the Menu key, or Shift+F10 as keyboards without one use.
    bool contextMenu = false;
    QPointer<QWidget> window; // the top-level window the press is addressed to; none when unknown

    // Whether a press addressed to `pressWindow` (none when unknown) is for `window`. The window system hands a window
    // the keyboard a moment before Qt counts it active, so the press's own window decides; the active window only
    // when it is unknown. Every key taker asks this, so a key reaches exactly one window.
    [[nodiscard]] static bool addresses(const QWidget* pressWindow, const QWidget* window);
    [[nodiscard]] bool isFor(const QWidget* target) const { return addresses(window, target); }

    static KeyPress fromQt(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, quint64 timestampMs,
                           quint32 nativeScanCode = 0, bool autoRepeat = false);
    static KeyPress fromEvent(const QKeyEvent& event);
};
