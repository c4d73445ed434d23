#pragma once

// One system-wide shortcut. On X11 the key is grabbed on the root window (with the CapsLock/NumLock variants); where
// no grab exists (Wayland, offscreen) registration reports `unsupported` and the user binds `orvane --toggle` instead.
#include "platform/hotkey/HotkeyCombination.h"

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>
#include <optional>

class GlobalHotkey : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalHotkey)

public:
    enum class Result {
        registered,
        unsupported, // no X11 connection
        invalidKey,  // no X key for the sequence, or the keyboard lacks it
        taken,       // another program holds the combination (BadAccess)
    };

    explicit GlobalHotkey(QObject* parent = nullptr);
    ~GlobalHotkey() override;

    // Replaces the current grab; an empty sequence only releases it.
    Result setShortcut(const QKeySequence& sequence);
    void release();
    [[nodiscard]] QKeySequence shortcut() const { return m_sequence; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void activated();

private:
    QKeySequence m_sequence;
    std::optional<HotkeyCombination> m_combination;
    quint8 m_keycode = 0;
    bool m_grabbed = false;
};
