#pragma once

// The last key event the views react to. Each field announces a real change; `keyPressed` fires once per recorded
// press, so a view that moves on each press also sees the same key pressed again.
#include "app/shell/Keycode.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class KeyCache : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyCache)

public:
    explicit KeyCache(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] Keycode key() const { return m_key; }
    [[nodiscard]] QString chars() const { return m_chars; }
    [[nodiscard]] Keycode inputCapture() const { return m_inputCapture; }
    [[nodiscard]] Keycode previousKey() const { return m_previousKey; }
    [[nodiscard]] double eventTime() const { return m_eventTime; }
    [[nodiscard]] bool option() const { return m_option; }
    [[nodiscard]] bool shift() const { return m_shift; }
    [[nodiscard]] bool command() const { return m_command; }
    [[nodiscard]] bool control() const { return m_control; }
    [[nodiscard]] bool modifierPressed() const { return m_modifierPressed; }
    // The recorded press asks for a context menu (KeyPress::contextMenu).
    [[nodiscard]] bool contextMenu() const { return m_contextMenu; }
    // Whether the recorded press is addressed to `window` (KeyPress::addresses): views act only on their own keys.
    [[nodiscard]] bool isFor(const QWidget* window) const;

    // Written only by the keyboard capture.
    void setKey(Keycode key);
    void setChars(const QString& chars);
    void setInputCapture(Keycode key);
    void setPreviousKey(Keycode key);
    void setEventTime(double time);
    void setModifiers(bool shift, bool option, bool command, bool control);
    void setModifierPressed(bool pressed);
    void setContextMenu(bool contextMenu);
    void setWindow(QWidget* window) { m_window = window; }
    void announcePress(Keycode key) { Q_EMIT keyPressed(key); }

Q_SIGNALS:
    void keyChanged(Keycode key);
    void charsChanged(const QString& chars);
    void inputCaptureChanged(Keycode key);
    void previousKeyChanged(Keycode key);
    void eventTimeChanged(double time);
    void modifiersChanged();
    void modifierPressedChanged(bool pressed);
    void contextMenuChanged(bool contextMenu);
    // After every field of a recorded key-down is in place.
    void keyPressed(Keycode key);

private:
    Keycode m_key = Keycode::none;
    QString m_chars;
    Keycode m_inputCapture = Keycode::none;
    Keycode m_previousKey = Keycode::none;
    double m_eventTime = 0;
    bool m_option = false;
    bool m_shift = false;
    bool m_command = false;
    bool m_control = false;
    bool m_modifierPressed = false;
    bool m_contextMenu = false;
    QPointer<QWidget> m_window;
};

Q_DECLARE_METATYPE(Keycode)
