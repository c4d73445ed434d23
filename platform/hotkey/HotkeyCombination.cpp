/*
 * Turns a single Qt key chord into an X key symbol and a core modifier mask, and keeps the grab
 * and the press check in agreement. The grab covers every CapsLock/NumLock state, while a press is
 * compared on Shift, Control, Mod1 and Mod4 only.
 */
#include "platform/hotkey/HotkeyCombination.h"

#include <xcb/xproto.h>

namespace {

constexpr quint16 lockMasks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2; // CapsLock, NumLock
constexpr quint16 comboMasks = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

std::optional<quint32> keysymFor(int key)
{
    // Latin-1 keys share their code with their X key symbol; letters are grabbed by their lower-case symbol.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<quint32>(key - Qt::Key_A + 'a');
    // Letters are handled above, so this range gives digits, space and punctuation their own code.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return static_cast<quint32>(key);
    // The function keys run on from F1's symbol: F3 gives 0xffbe + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return static_cast<quint32>(0xffbe + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_End:
        return 0xff57;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<HotkeyCombination> HotkeyCombination::fromKeySequence(const QKeySequence& sequence)
{
    if (sequence.count() != 1)
        return std::nullopt;
    const QKeyCombination chord = sequence[0];
    const auto keysym = keysymFor(chord.key());
    if (!keysym)
        return std::nullopt;
    HotkeyCombination combination;
    combination.keysym = *keysym;
    // Only these four modifiers are kept; others, such as the keypad flag, are dropped.
    const auto mods = chord.keyboardModifiers();
    if (mods & Qt::ShiftModifier)
        combination.modifiers |= XCB_MOD_MASK_SHIFT;
    if (mods & Qt::ControlModifier)
        combination.modifiers |= XCB_MOD_MASK_CONTROL;
    if (mods & Qt::AltModifier)
        combination.modifiers |= XCB_MOD_MASK_1;
    if (mods & Qt::MetaModifier)
        combination.modifiers |= XCB_MOD_MASK_4;
    return combination;
}

QList<quint16> HotkeyCombination::grabMasks() const
{
    // E.g. Ctrl+Alt grabs CONTROL|MOD1 alone, with LOCK, with MOD2, and with both.
    return {modifiers, quint16(modifiers | XCB_MOD_MASK_LOCK), quint16(modifiers | XCB_MOD_MASK_2),
            quint16(modifiers | lockMasks)};
}

bool HotkeyCombination::matchesState(quint16 state) const
{
    // Bits outside the four, the lock keys among them, are masked off: Ctrl+Alt with CapsLock on
    // matches Ctrl+Alt, while Ctrl+Alt+Shift does not.
    return (state & comboMasks) == modifiers;
}
