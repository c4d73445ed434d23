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
    QPointer<QWidget> window; // the top-level window the press is addressed to; none when unknown

    static KeyPress fromQt(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, quint64 timestampMs,
                           quint32 nativeScanCode = 0, bool autoRepeat = false);
    static KeyPress fromEvent(const QKeyEvent& event);
};
