/*
 * Lists every Keycode and translates Qt key codes and modifier flags into them. fromQt maps
 * navigation keys first, whatever the keypad flag; then keypad keys when that flag is set; then
 * letters and function keys by range; then the remaining keys by switch, where each shifted sign
 * of a US layout shares its digit or punctuation key. fromRawValue searches the case list, and
 * isFunctionKey names the keys that KeyPress counts as carrying a modifier.
 */
#include "app/shell/Keycode.h"

// Must hold every enum case for fromRawValue to find it; a new case is added here too, and the
// array size, which the header declares as well, goes up with it.
const std::array<Keycode, 114> Keycodes::allCases{{
    Keycode::none,
    Keycode::search,
    Keycode::returnKey,
    Keycode::enter,
    Keycode::tab,
    Keycode::space,
    Keycode::deleteKey,
    Keycode::escape,
    Keycode::command,
    Keycode::shift,
    Keycode::capsLock,
    Keycode::option,
    Keycode::control,
    Keycode::rightShift,
    Keycode::rightOption,
    Keycode::rightControl,
    Keycode::leftArrow,
    Keycode::rightArrow,
    Keycode::downArrow,
    Keycode::upArrow,
    Keycode::volumeUp,
    Keycode::volumeDown,
    Keycode::mute,
    Keycode::help,
    Keycode::home,
    Keycode::pageUp,
    Keycode::forwardDelete,
    Keycode::end,
    Keycode::pageDown,
    Keycode::function,
    Keycode::f1,
    Keycode::f2,
    Keycode::f4,
    Keycode::f5,
    Keycode::f6,
    Keycode::f7,
    Keycode::f3,
    Keycode::f8,
    Keycode::f9,
    Keycode::f10,
    Keycode::f11,
    Keycode::f12,
    Keycode::f13,
    Keycode::f14,
    Keycode::f15,
    Keycode::f16,
    Keycode::f17,
    Keycode::f18,
    Keycode::f19,
    Keycode::f20,
    Keycode::a,
    Keycode::b,
    Keycode::c,
    Keycode::d,
    Keycode::e,
    Keycode::f,
    Keycode::g,
    Keycode::h,
    Keycode::i,
    Keycode::j,
    Keycode::k,
    Keycode::l,
    Keycode::m,
    Keycode::n,
    Keycode::o,
    Keycode::p,
    Keycode::q,
    Keycode::r,
    Keycode::s,
    Keycode::t,
    Keycode::u,
    Keycode::v,
    Keycode::w,
    Keycode::x,
    Keycode::y,
    Keycode::z,
    Keycode::zero,
    Keycode::one,
    Keycode::two,
    Keycode::three,
    Keycode::four,
    Keycode::five,
    Keycode::six,
    Keycode::seven,
    Keycode::eight,
    Keycode::nine,
    Keycode::equals,
    Keycode::minus,
    Keycode::semicolon,
    Keycode::apostrophe,
    Keycode::comma,
    Keycode::period,
    Keycode::forwardSlash,
    Keycode::backslash,
    Keycode::grave,
    Keycode::leftBracket,
    Keycode::rightBracket,
    Keycode::keypadDecimal,
    Keycode::keypadMultiply,
    Keycode::keypadPlus,
    Keycode::keypadClear,
    Keycode::keypadDivide,
    Keycode::keypadMinus,
    Keycode::keypadEquals,
    Keycode::keypad0,
    Keycode::keypad1,
    Keycode::keypad2,
    Keycode::keypad3,
    Keycode::keypad4,
    Keycode::keypad5,
    Keycode::keypad6,
    Keycode::keypad7,
    Keycode::keypad8,
    Keycode::keypad9,
}};

namespace {

// X11 (evdev) scan codes of the right-hand modifier keys.
constexpr quint32 scanShiftR = 62, scanControlR = 105, scanAltR = 108, scanSuperR = 134;

// Gives the keypad key a Qt key names when the event carries the keypad flag; nullopt lets fromQt
// fall through to the ordinary mapping.
std::optional<Keycode> keypadKey(int qtKey)
{
    // Qt::Key_0 to Qt::Key_9 are consecutive, so the offset indexes the table: Key_5 gives index
    // 5, keypad5.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        static constexpr std::array<Keycode, 10> digits{
            Keycode::keypad0, Keycode::keypad1, Keycode::keypad2, Keycode::keypad3, Keycode::keypad4,
            Keycode::keypad5, Keycode::keypad6, Keycode::keypad7, Keycode::keypad8, Keycode::keypad9};
        return digits[static_cast<size_t>(qtKey - Qt::Key_0)];
    }
    switch (qtKey) {
    // Either character the decimal key produces maps to the one keypad key.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return Keycode::keypadDecimal;
    case Qt::Key_Asterisk:
        return Keycode::keypadMultiply;
    case Qt::Key_Plus:
        return Keycode::keypadPlus;
    case Qt::Key_Minus:
        return Keycode::keypadMinus;
    case Qt::Key_Slash:
        return Keycode::keypadDivide;
    case Qt::Key_Equal:
        return Keycode::keypadEquals;
    case Qt::Key_Clear:
        return Keycode::keypadClear;
    // Enter gives the same case with or without the keypad flag.
    case Qt::Key_Enter:
        return Keycode::enter;
    default:
        // A key the keypad does not own, such as a letter that carries the flag, is mapped as
        // usual by the caller.
        return std::nullopt;
    }
}

} // namespace

// A linear scan over all 114 cases. The markers map back too: 254 gives search and 255 gives none,
// while a value without a case, such as 10, gives nullopt.
std::optional<Keycode> Keycodes::fromRawValue(quint16 raw)
{
    for (const Keycode key : allCases)
        if (static_cast<quint16>(key) == raw)
            return key;
    return std::nullopt;
}

// The order of the checks matters: a key reaching several of them takes the first case, so
// Key_Plus with the keypad flag is keypadPlus and without it is equals.
Keycode Keycodes::fromQt(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
    // Arrow and navigation keys may carry the keypad flag; they are the same keys either way.
    switch (qtKey) {
    // These run before the keypad check, so a navigation key with the keypad flag never becomes a
    // keypad key.
    case Qt::Key_Left:
        return Keycode::leftArrow;
    case Qt::Key_Right:
        return Keycode::rightArrow;
    case Qt::Key_Down:
        return Keycode::downArrow;
    case Qt::Key_Up:
        return Keycode::upArrow;
    case Qt::Key_Home:
        return Keycode::home;
    case Qt::Key_End:
        return Keycode::end;
    case Qt::Key_PageUp:
        return Keycode::pageUp;
    case Qt::Key_PageDown:
        return Keycode::pageDown;
    case Qt::Key_Delete:
        return Keycode::forwardDelete;
    default:
        break;
    }
    // Only an event that carries the flag is tried as a keypad key; Key_Asterisk without it falls
    // to the shifted 8 below.
    if (modifiers & Qt::KeypadModifier)
        if (const auto key = keypadKey(qtKey))
            return *key;
    // Qt names both cases of a letter by one uppercase key code, so Shift does not change the
    // result; Key_C minus Key_A is 2, giving c.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        static constexpr std::array<Keycode, 26> letters{
            Keycode::a, Keycode::b, Keycode::c, Keycode::d, Keycode::e, Keycode::f, Keycode::g, Keycode::h, Keycode::i,
            Keycode::j, Keycode::k, Keycode::l, Keycode::m, Keycode::n, Keycode::o, Keycode::p, Keycode::q, Keycode::r,
            Keycode::s, Keycode::t, Keycode::u, Keycode::v, Keycode::w, Keycode::x, Keycode::y, Keycode::z};
        return letters[static_cast<size_t>(qtKey - Qt::Key_A)];
    }
    // Qt::Key_F1 to Qt::Key_F20 are consecutive; Key_F10 gives index 9, f10. The table follows key
    // order, not raw values.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F20) {
        static constexpr std::array<Keycode, 20> functionKeys{
            Keycode::f1,  Keycode::f2,  Keycode::f3,  Keycode::f4,  Keycode::f5,  Keycode::f6,  Keycode::f7,
            Keycode::f8,  Keycode::f9,  Keycode::f10, Keycode::f11, Keycode::f12, Keycode::f13, Keycode::f14,
            Keycode::f15, Keycode::f16, Keycode::f17, Keycode::f18, Keycode::f19, Keycode::f20};
        return functionKeys[static_cast<size_t>(qtKey - Qt::Key_F1)];
    }
    switch (qtKey) {
    case Qt::Key_Return:
        return Keycode::returnKey;
    case Qt::Key_Enter:
        return Keycode::enter;
    case Qt::Key_Tab:
    // Backtab is Shift+Tab as Qt reports it: the same physical key.
    case Qt::Key_Backtab:
        return Keycode::tab;
    case Qt::Key_Space:
        return Keycode::space;
    case Qt::Key_Backspace:
        // Backspace is `deleteKey`; Qt's Delete was already mapped to forwardDelete above.
        return Keycode::deleteKey;
    case Qt::Key_Escape:
        return Keycode::escape;
    case Qt::Key_Shift:
        // Without a scan code (0, the default) every Shift counts as the left one; the same holds
        // for Alt and Meta.
        return nativeScanCode == scanShiftR ? Keycode::rightShift : Keycode::shift;
    // The right Ctrl stands for the right Command key, which has no case.
    case Qt::Key_Control:
        return nativeScanCode == scanControlR ? Keycode::none : Keycode::command;
    case Qt::Key_Alt:
        return nativeScanCode == scanAltR ? Keycode::rightOption : Keycode::option;
    // AltGr is always the right-hand Option key, with no scan code needed.
    case Qt::Key_AltGr:
        return Keycode::rightOption;
    case Qt::Key_Meta:
        // Meta is the Control key here; the right Super scan code gives rightControl.
        return nativeScanCode == scanSuperR ? Keycode::rightControl : Keycode::control;
    case Qt::Key_CapsLock:
        return Keycode::capsLock;
    case Qt::Key_VolumeUp:
        return Keycode::volumeUp;
    case Qt::Key_VolumeDown:
        return Keycode::volumeDown;
    case Qt::Key_VolumeMute:
        return Keycode::mute;
    case Qt::Key_Help:
        return Keycode::help;
    // Digits and their shifted signs are one key each (US layout).
    case Qt::Key_0:
    case Qt::Key_ParenRight:
        return Keycode::zero;
    case Qt::Key_1:
    case Qt::Key_Exclam:
        return Keycode::one;
    case Qt::Key_2:
    case Qt::Key_At:
        return Keycode::two;
    case Qt::Key_3:
    case Qt::Key_NumberSign:
        return Keycode::three;
    case Qt::Key_4:
    case Qt::Key_Dollar:
        return Keycode::four;
    case Qt::Key_5:
    case Qt::Key_Percent:
        return Keycode::five;
    case Qt::Key_6:
    case Qt::Key_AsciiCircum:
        return Keycode::six;
    case Qt::Key_7:
    case Qt::Key_Ampersand:
        return Keycode::seven;
    case Qt::Key_8:
    // Reached only without the keypad flag, since the keypad's asterisk returned earlier.
    case Qt::Key_Asterisk:
        return Keycode::eight;
    case Qt::Key_9:
    case Qt::Key_ParenLeft:
        return Keycode::nine;
    case Qt::Key_Equal:
    // Plus is the shifted equals key, unless it came from the keypad.
    case Qt::Key_Plus:
        return Keycode::equals;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return Keycode::minus;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return Keycode::semicolon;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return Keycode::apostrophe;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return Keycode::comma;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return Keycode::period;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return Keycode::forwardSlash;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return Keycode::backslash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return Keycode::grave;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return Keycode::leftBracket;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return Keycode::rightBracket;
    default:
        // A key outside all these cases, such as Qt::Key_Print, gives none.
        return Keycode::none;
    }
}

// Letters, digits, modifier keys and keypad keys give false; only arrows, navigation keys, help,
// function and F1 to F20 give true.
bool Keycodes::isFunctionKey(Keycode key)
{
    switch (key) {
    case Keycode::leftArrow:
    case Keycode::rightArrow:
    case Keycode::downArrow:
    case Keycode::upArrow:
    case Keycode::home:
    case Keycode::end:
    case Keycode::pageUp:
    case Keycode::pageDown:
    case Keycode::forwardDelete:
    case Keycode::help:
    case Keycode::function:
    case Keycode::f1:
    case Keycode::f2:
    case Keycode::f3:
    case Keycode::f4:
    case Keycode::f5:
    case Keycode::f6:
    case Keycode::f7:
    case Keycode::f8:
    case Keycode::f9:
    case Keycode::f10:
    case Keycode::f11:
    case Keycode::f12:
    case Keycode::f13:
    case Keycode::f14:
    case Keycode::f15:
    case Keycode::f16:
    case Keycode::f17:
    case Keycode::f18:
    case Keycode::f19:
    case Keycode::f20:
        return true;
    default:
        return false;
    }
}
