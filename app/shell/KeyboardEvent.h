#pragma once

// Records key events in the KeyCache and decides which key-downs are swallowed before the focused widget sees them:
// a key in the blocked list, or, when the list holds `search`, a typed character of the search alphabet.
#include "app/shell/KeyPress.h"

#include <QList>
#include <functional>

class KeyCache;

class KeyboardEvent
{
public:
    enum class Verdict { pass, swallow };

    // The characters typed-character capture accepts.
    static inline const QString allowedCaptureCharacters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_@. ");

    // `alertShown` tells whether an alert dialog is on screen; while one is, keys belong to it.
    KeyboardEvent(KeyCache& cache, std::function<bool()> alertShown);

    Verdict keyDown(const KeyPress& press, const QList<Keycode>& blocked);
    void keyUp();
    void captureInput(const KeyPress& press);

    // The process-wide list of keys to swallow; replaced whole, never edited in place.
    [[nodiscard]] const QList<Keycode>& blockedKeys() const { return m_blockedKeys; }
    void setBlockedKeys(const QList<Keycode>& keys) { m_blockedKeys = keys; }

    // Whether the list swallows this press; no recording.
    static bool blocks(const QList<Keycode>& blocked, const KeyPress& press);

private:
    KeyCache& m_cache;
    std::function<bool()> m_alertShown;
    QList<Keycode> m_blockedKeys;
};
