#pragma once

// The keys that views react to. Raw values are positional key numbers (US layout) that stored key lists and peers
// share; `none` and `search` are markers, not keys.
#include <QList>
#include <QString>
#include <Qt>
#include <array>
#include <optional>

enum class Keycode : quint16 {
    none = 255,
    search = 254,
    returnKey = 36,
    enter = 76,
    tab = 48,
    space = 49,
    deleteKey = 51, // `delete`: a reserved word here
    escape = 53,
    command = 55,
    shift = 56,
    capsLock = 57,
    option = 58,
    control = 59,
    rightShift = 60,
    rightOption = 61,
    rightControl = 62,
    leftArrow = 123,
    rightArrow = 124,
    downArrow = 125,
    upArrow = 126,
    volumeUp = 72,
    volumeDown = 73,
    mute = 74,
    help = 114,
    home = 115,
    pageUp = 116,
    forwardDelete = 117,
    end = 119,
    pageDown = 121,
    function = 63,
    f1 = 122,
    f2 = 120,
    f4 = 118,
    f5 = 96,
    f6 = 97,
    f7 = 98,
    f3 = 99,
    f8 = 100,
    f9 = 101,
    f10 = 109,
    f11 = 103,
    f12 = 111,
    f13 = 105,
    f14 = 107,
    f15 = 113,
    f16 = 106,
    f17 = 64,
    f18 = 79,
    f19 = 80,
    f20 = 90,
    a = 0,
    b = 11,
    c = 8,
    d = 2,
    e = 14,
    f = 3,
    g = 5,
    h = 4,
    i = 34,
    j = 38,
    k = 40,
    l = 37,
    m = 46,
    n = 45,
    o = 31,
    p = 35,
    q = 12,
    r = 15,
    s = 1,
    t = 17,
    u = 32,
    v = 9,
    w = 13,
    x = 7,
    y = 16,
    z = 6,
    zero = 29,
    one = 18,
    two = 19,
    three = 20,
    four = 21,
    five = 23,
    six = 22,
    seven = 26,
    eight = 28,
    nine = 25,
    equals = 24,
    minus = 27,
    semicolon = 41,
    apostrophe = 39,
    comma = 43,
    period = 47,
    forwardSlash = 44,
    backslash = 42,
    grave = 50,
    leftBracket = 33,
    rightBracket = 30,
    keypadDecimal = 65,
    keypadMultiply = 67,
    keypadPlus = 69,
    keypadClear = 71,
    keypadDivide = 75,
    keypadMinus = 78,
    keypadEquals = 81,
    keypad0 = 82,
    keypad1 = 83,
    keypad2 = 84,
    keypad3 = 85,
    keypad4 = 86,
    keypad5 = 87,
    keypad6 = 88,
    keypad7 = 89,
    keypad8 = 91,
    keypad9 = 92,
};

namespace Keycodes {

// Every case, in declaration order.
extern const std::array<Keycode, 114> allCases;

// The case with this raw value; none for a value without a case.
std::optional<Keycode> fromRawValue(quint16 raw);

// The key a Qt key event names. Ctrl stands for the Command key and Meta for Control, as Qt maps them; the right-hand
// modifier keys are told apart by their X11 scan code. Keys without a case give `none`.
Keycode fromQt(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode = 0);

// Keys that count as carrying a modifier of their own (arrows, function and navigation keys).
bool isFunctionKey(Keycode key);

} // namespace Keycodes
