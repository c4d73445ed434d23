#pragma once

// A key combination as the X server sees it: a key symbol and a modifier mask, plus the lock-key variants to grab.
#include <QKeySequence>
#include <QList>
#include <optional>

struct HotkeyCombination
{
    quint32 keysym = 0;
    quint16 modifiers = 0; // XCB_MOD_MASK_* bits

    // None for an empty sequence, more than one chord, or a key without an X key symbol.
    static std::optional<HotkeyCombination> fromKeySequence(const QKeySequence& sequence);

    // The masks to grab: the combination alone and with CapsLock, NumLock and both, since X matches the mask exactly.
    [[nodiscard]] QList<quint16> grabMasks() const;
    // Whether a key press with `state` is this combination, whatever the lock keys.
    [[nodiscard]] bool matchesState(quint16 state) const;

    friend bool operator==(const HotkeyCombination&, const HotkeyCombination&) = default;
};
