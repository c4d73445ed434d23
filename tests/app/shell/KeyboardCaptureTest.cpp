// The key map, the swallow rule and the blocked-key chooser.
#include "app/shell/BlockedKeyChooser.h"
#include "app/shell/KeyCache.h"
#include "app/shell/KeyboardEvent.h"

#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The set keeps each raw value once, so a size of 114 means 114 distinct raw values across
// allCases; a repeated value would make the count smaller.
TEST(Keycode, HasEveryCaseOnceWithTheSharedRawValues)
{
    QSet<quint16> raw;
    for (const Keycode key : Keycodes::allCases)
        raw.insert(static_cast<quint16>(key));
    EXPECT_EQ(raw.size(), 114);
    EXPECT_EQ(static_cast<quint16>(Keycode::none), 255);
    EXPECT_EQ(static_cast<quint16>(Keycode::search), 254);
    EXPECT_EQ(static_cast<quint16>(Keycode::returnKey), 36);
    EXPECT_EQ(static_cast<quint16>(Keycode::escape), 53);
    EXPECT_EQ(static_cast<quint16>(Keycode::f3), 99);
    EXPECT_EQ(static_cast<quint16>(Keycode::one), 18);
    // The order of allCases is pinned as well as its contents: none comes first and keypad9 last.
    EXPECT_EQ(Keycodes::allCases.front(), Keycode::none);
    EXPECT_EQ(Keycodes::allCases.back(), Keycode::keypad9);
    // The ISO section key, right Command and 127 have no case.
    for (const quint16 missing : {10, 54, 127})
        EXPECT_FALSE(Keycodes::fromRawValue(missing)) << missing;
    // fromRawValue returns an empty optional-like result for numbers with no case, and the
    // matching case otherwise, as 125 gives downArrow.
    EXPECT_EQ(Keycodes::fromRawValue(125), Keycode::downArrow);
}

// One row of the mapping table: a Qt key code, its modifiers and a native scan code go into
// fromQt, and expected is the Keycode it must return.
struct QtKeyRow
{
    const char* name;
    ORVANE_ROW_NAME(QtKeyRow)
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // Only the modifier-key rows give a nonzero value, and there it decides the case: Key_Control
    // with 37 expects command, while with 105 it expects none.
    quint32 scanCode;
    Keycode expected;
};

class QtKeyMapping : public ::testing::TestWithParam<QtKeyRow>
{
};

// Each table row runs as its own test, named by the row's name field through the lambda passed to
// the instantiation.
TEST_P(QtKeyMapping, NamesThePositionalKey)
{
    const auto& row = GetParam();
    EXPECT_EQ(Keycodes::fromQt(row.qtKey, row.modifiers, row.scanCode), row.expected);
}

// The rows fix the mapping by example. The keypad flag picks keypad cases for digits and plus, but
// not for arrows. Shift keeps the positional key, so Shift+Plus is equals and Shift+@ is two. Ctrl
// maps to command and Meta to control. An accented letter has no case.
INSTANTIATE_TEST_SUITE_P(
    Table, QtKeyMapping,
    ::testing::Values(QtKeyRow{"Letter", Qt::Key_Q, {}, 0, Keycode::q},
                      QtKeyRow{"ShiftedLetter", Qt::Key_A, Qt::ShiftModifier, 0, Keycode::a},
                      QtKeyRow{"Return", Qt::Key_Return, {}, 0, Keycode::returnKey},
                      QtKeyRow{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 0, Keycode::enter},
                      QtKeyRow{"Backspace", Qt::Key_Backspace, {}, 0, Keycode::deleteKey},
                      QtKeyRow{"ForwardDelete", Qt::Key_Delete, {}, 0, Keycode::forwardDelete},
                      QtKeyRow{"ArrowWithKeypadFlag", Qt::Key_Down, Qt::KeypadModifier, 0, Keycode::downArrow},
                      QtKeyRow{"KeypadDigit", Qt::Key_7, Qt::KeypadModifier, 0, Keycode::keypad7},
                      QtKeyRow{"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, 0, Keycode::keypadPlus},
                      QtKeyRow{"MainRowPlusIsEquals", Qt::Key_Plus, Qt::ShiftModifier, 0, Keycode::equals},
                      QtKeyRow{"ShiftedDigitSign", Qt::Key_At, Qt::ShiftModifier, 0, Keycode::two},
                      QtKeyRow{"CtrlIsCommand", Qt::Key_Control, {}, 37, Keycode::command},
                      QtKeyRow{"RightCtrlHasNoCase", Qt::Key_Control, {}, 105, Keycode::none},
                      QtKeyRow{"RightShift", Qt::Key_Shift, {}, 62, Keycode::rightShift},
                      QtKeyRow{"MetaIsControl", Qt::Key_Meta, {}, 133, Keycode::control},
                      QtKeyRow{"F13", Qt::Key_F13, {}, 0, Keycode::f13},
                      QtKeyRow{"Grave", Qt::Key_QuoteLeft, {}, 0, Keycode::grave},
                      QtKeyRow{"AccentedLetter", Qt::Key_Eacute, {}, 0, Keycode::none}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds a KeyPress through fromQt, defaulting to no modifiers and 1000 ms. The time reaches the
// cache in seconds, so 1500 becomes an eventTime of 1.5.
KeyPress press(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = {}, quint64 ms = 1000)
{
    return KeyPress::fromQt(qtKey, modifiers, text, ms);
}

// blocked is the list handed to keyDown; swallowed says whether the verdict must be swallow rather
// than pass.
struct SwallowRow
{
    const char* name;
    ORVANE_ROW_NAME(SwallowRow)
    QList<Keycode> blocked;
    int qtKey;
    const char* text;
    Qt::KeyboardModifiers modifiers;
    bool swallowed;
};

class SwallowRule : public ::testing::TestWithParam<SwallowRow>
{
};

// With the alert callback returning false, the press is recorded whatever the verdict, so chars
// equals the typed text for swallowed and passed keys alike.
TEST_P(SwallowRule, DecidesAndStillRecords)
{
    const auto& row = GetParam();
    KeyCache cache;
    KeyboardEvent keyboard(cache, [] { return false; });
    const auto verdict = keyboard.keyDown(press(row.qtKey, QString::fromUtf8(row.text), row.modifiers), row.blocked);
    EXPECT_EQ(verdict == KeyboardEvent::Verdict::swallow, row.swallowed);
    EXPECT_EQ(cache.chars(), QString::fromUtf8(row.text)) << "every passing key is recorded";
}

// The search entry stands for a whole class of typing keys, not one key, as the rows below show.
const QList<Keycode> searchOnly{Keycode::search};

// Under search, plain letters, digits, hyphen, underscore, at, full stop and space are swallowed
// with or without Shift, as is the two-character text "ab". Plus, slash, an accented letter,
// Return, any Alt, Ctrl or Meta press, and the text "ae" all pass.
INSTANTIATE_TEST_SUITE_P(
    Table, SwallowRule,
    ::testing::Values(SwallowRow{"EmptyListPassesAll", {}, Qt::Key_Escape, "\x1b", {}, false},
                      SwallowRow{"ListedKey", {Keycode::escape, Keycode::returnKey}, Qt::Key_Escape, "\x1b", {}, true},
                      SwallowRow{"UnlistedKey", {Keycode::escape}, Qt::Key_Q, "q", {}, false},
                      SwallowRow{"SearchLetter", searchOnly, Qt::Key_A, "a", {}, true},
                      SwallowRow{"SearchCapital", searchOnly, Qt::Key_Z, "Z", Qt::ShiftModifier, true},
                      SwallowRow{"SearchDigit", searchOnly, Qt::Key_7, "7", {}, true},
                      SwallowRow{"SearchHyphen", searchOnly, Qt::Key_Minus, "-", {}, true},
                      SwallowRow{"SearchUnderscore", searchOnly, Qt::Key_Underscore, "_", Qt::ShiftModifier, true},
                      SwallowRow{"SearchAt", searchOnly, Qt::Key_At, "@", Qt::ShiftModifier, true},
                      SwallowRow{"SearchFullStop", searchOnly, Qt::Key_Period, ".", {}, true},
                      SwallowRow{"SearchSpace", searchOnly, Qt::Key_Space, " ", {}, true},
                      SwallowRow{"SearchPlusPasses", searchOnly, Qt::Key_Plus, "+", Qt::ShiftModifier, false},
                      SwallowRow{"SearchSlashPasses", searchOnly, Qt::Key_Slash, "/", {}, false},
                      SwallowRow{"SearchAccentPasses", searchOnly, Qt::Key_Eacute, "é", {}, false},
                      SwallowRow{"SearchReturnPasses", searchOnly, Qt::Key_Return, "\r", {}, false},
                      SwallowRow{"SearchAltLetterPasses", searchOnly, Qt::Key_A, "a", Qt::AltModifier, false},
                      SwallowRow{"SearchCtrlCPasses", searchOnly, Qt::Key_C, "\x03", Qt::ControlModifier, false},
                      SwallowRow{"SearchMetaLetterPasses", searchOnly, Qt::Key_A, "a", Qt::MetaModifier, false},
                      SwallowRow{"SearchComposedPair", searchOnly, Qt::Key_unknown, "ab", {}, true},
                      SwallowRow{"SearchBrokenPair", searchOnly, Qt::Key_unknown, "ae", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// keyUp runs after each row, so the flag read is the one set by that press alone. Only Menu and
// Shift+F10 with no other modifier set it; Ctrl+Shift+F10 does not.
TEST(KeyboardEvent, RecordsAContextMenuRequestOnlyForTheMenuKeyOrShiftF10)
{
    const struct
    {
        const char* name;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        bool asks;
    } rows[] = {{"Menu", Qt::Key_Menu, {}, true},
                {"ShiftF10", Qt::Key_F10, Qt::ShiftModifier, true},
                {"F10", Qt::Key_F10, {}, false},
                {"CtrlShiftF10", Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
                {"ShiftF9", Qt::Key_F9, Qt::ShiftModifier, false}};
    KeyCache cache;
    KeyboardEvent keyboard(cache, [] { return false; });
    for (const auto& row : rows) {
        keyboard.keyDown(press(row.qtKey, {}, row.modifiers), {});
        EXPECT_EQ(cache.contextMenu(), row.asks) << row.name;
        keyboard.keyUp();
    }
}

// Two presses of one key with a keyUp between them each emit keyPressed.
TEST(KeyboardEvent, RecordsEachPressOnceAndKeyUpReleases)
{
    KeyCache cache;
    KeyboardEvent keyboard(cache, [] { return false; });
    QSignalSpy presses(&cache, &KeyCache::keyPressed);

    keyboard.keyDown(press(Qt::Key_Down, {}, {}, 1000), {});
    keyboard.keyUp();
    keyboard.keyDown(press(Qt::Key_Down, {}, {}, 1500), {});
    EXPECT_EQ(presses.count(), 2) << "the same key pressed again is a new press";
    // The press at 1500 ms is stored as 1.5 seconds, the later of the two presses.
    EXPECT_DOUBLE_EQ(cache.eventTime(), 1.5);
    EXPECT_TRUE(cache.modifierPressed()) << "arrows count as carrying a modifier";

    // Holding the key: repeats are neither recorded nor announced, but a blocked key stays blocked.
    auto repeat = KeyPress::fromQt(Qt::Key_Down, {}, {}, 1600, 0, true);
    // A press flagged as auto-repeat still gets the swallow verdict from the blocked list. It
    // neither emits keyPressed nor moves eventTime off 1.5.
    EXPECT_EQ(keyboard.keyDown(repeat, {Keycode::downArrow}), KeyboardEvent::Verdict::swallow);
    EXPECT_EQ(presses.count(), 2);
    EXPECT_DOUBLE_EQ(cache.eventTime(), 1.5);

    // Releasing clears the current key to none and keeps the released key as previousKey.
    keyboard.keyUp();
    EXPECT_EQ(cache.key(), Keycode::none);
    EXPECT_EQ(cache.previousKey(), Keycode::downArrow);
}

// The callback is asked on every keyDown, so flipping the captured bool takes effect on the very
// next press.
TEST(KeyboardEvent, AShownAlertGetsEveryKeyUnrecorded)
{
    KeyCache cache;
    bool alertShown = true;
    KeyboardEvent keyboard(cache, [&] { return alertShown; });
    // While the alert is shown, even a blocked key passes, and nothing reaches the cache, so key
    // stays none.
    EXPECT_EQ(keyboard.keyDown(press(Qt::Key_Escape, {}), {Keycode::escape}), KeyboardEvent::Verdict::pass);
    EXPECT_EQ(cache.key(), Keycode::none);
    // Once the dialog is gone, keys are filtered again: a hidden alert freezes nothing.
    alertShown = false;
    EXPECT_EQ(keyboard.keyDown(press(Qt::Key_Escape, {}), {Keycode::escape}), KeyboardEvent::Verdict::swallow);
    EXPECT_EQ(cache.key(), Keycode::escape);
}

// captureInput writes only the capture fields. The key goes to inputCapture and Ctrl sets command,
// while key and chars stay empty, unlike keyDown.
TEST(KeyboardEvent, CaptureInputRecordsOnlyItsFields)
{
    KeyCache cache;
    KeyboardEvent keyboard(cache, [] { return false; });
    keyboard.captureInput(press(Qt::Key_K, QStringLiteral("k"), Qt::ControlModifier, 2000));
    EXPECT_EQ(cache.inputCapture(), Keycode::k);
    EXPECT_TRUE(cache.command());
    EXPECT_EQ(cache.key(), Keycode::none);
    EXPECT_EQ(cache.chars(), QString());
}

using BlockedKeyChooser::Variant;
using Window = BlockedKeyChooser::KeyWindow;

// window is a KeyWindow filled positionally. The third flag is the modal panel and the fifth the
// open menu, as the ModalPanel and OpenMenu rows show.
struct ChooserRow
{
    const char* name;
    ORVANE_ROW_NAME(ChooserRow)
    Variant variant;
    Window window;
    bool dropDownShown;
    QList<Keycode> list;
    // Whether choose's result must replace the blocked keys. Every false row expects either the
    // current list back or an empty one.
    bool replaces;
};

class ChooserTable : public ::testing::TestWithParam<ChooserRow>
{
};

// Stands for the page's own blocked list; a row expecting it back shows the chooser leaving that
// list in place.
const QList<Keycode> current{Keycode::search, Keycode::upArrow};
const QList<Keycode> editing{Keycode::escape, Keycode::returnKey};
const QList<Keycode> infoWindow{Keycode::escape, Keycode::upArrow, Keycode::downArrow, Keycode::leftArrow,
                                Keycode::rightArrow};

// choose takes the variant, the key window, whether the drop-down is shown, and the current list.
// It returns the list to block together with the replace flag.
TEST_P(ChooserTable, ChoosesTheList)
{
    const auto& row = GetParam();
    const auto choice = BlockedKeyChooser::choose(row.variant, row.window, row.dropDownShown, current);
    EXPECT_EQ(choice.list, row.list);
    EXPECT_EQ(choice.replacesBlockedKeys, row.replaces);
}

// The lock screen blocks Return and keypad Enter unless the drop-down is shown. A modal panel or
// open menu gives an empty list, even over the lock screen or a focused text field. A text field
// gets Escape and Return, and the preferences and about windows get Escape and the arrows. A
// focused picker there keeps only Escape, and no key window keeps the current list.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooserTable,
    ::testing::Values(
        ChooserRow{"LockScreenWithDropDown", Variant::lockScreen, {true, false, false, {}}, true, current, false},
        ChooserRow{"LockScreen",
                   Variant::lockScreen,
                   {true, false, false, {}},
                   false,
                   {Keycode::returnKey, Keycode::enter},
                   false},
        ChooserRow{"NoKeyWindow", Variant::main, {false, false, false, {}}, false, current, false},
        ChooserRow{
            "TextField", Variant::main, {true, true, false, QStringLiteral("prefsWindow")}, false, editing, true},
        // Alerts, prompts, file dialogs and menus answer Return and Escape themselves; the page's list waits.
        ChooserRow{"ModalPanel", Variant::main, {true, false, true, {}}, false, {}, false},
        ChooserRow{"ModalPanelOverTheLockScreen", Variant::lockScreen, {true, false, true, {}}, false, {}, false},
        ChooserRow{"TextFieldInAModalPanel", Variant::main, {true, true, true, {}}, false, {}, false},
        ChooserRow{
            "OpenMenu", Variant::main, {true, false, false, QStringLiteral("mainWindow"), true}, false, {}, false},
        ChooserRow{
            "Preferences", Variant::main, {true, false, false, QStringLiteral("prefsWindow")}, false, infoWindow, true},
        ChooserRow{
            "About", Variant::main, {true, false, false, QStringLiteral("aboutWindow")}, false, infoWindow, true},
        // A picker or radio group with the keyboard chooses with the arrows.
        ChooserRow{"PreferencesPicker",
                   Variant::main,
                   {true, false, false, QStringLiteral("prefsWindow"), false, true, true},
                   false,
                   {Keycode::escape},
                   true},
        ChooserRow{
            "MainWindow", Variant::main, {true, false, false, QStringLiteral("mainWindow")}, false, current, false},
        ChooserRow{
            "DropDown", Variant::main, {true, false, false, QStringLiteral("appBarWindow")}, true, current, false}),
    [](const auto& info) { return std::string(info.param.name); });

// buttonKey says what a key does to a focused button. Return and keypad Enter click it, and Space
// is left to the button itself (own). Other keys, chords, no focused button, a modal panel or an
// open menu all give none.
TEST(ButtonKey, ReturnEnterAndSpaceBelongToAFocusedButtonOutsideDialogs)
{
    using BlockedKeyChooser::ButtonKey;
    // The copies below differ from this window in one flag each, so every row tests a single
    // condition.
    Window button{true, false, false, QStringLiteral("mainWindow")};
    button.buttonFocused = true;
    // The copy is taken after buttonFocused is set, so the dialog and menu windows still have a
    // focused button.
    Window dialogButton = button;
    dialogButton.modalPanel = true;
    Window menuOverButton = button;
    menuOverButton.menuOpen = true;
    const Window noButton{true, false, false, QStringLiteral("mainWindow")};
    const struct
    {
        const char* name;
        Window window;
        Keycode key;
        bool chord;
        ButtonKey expected;
    } rows[] = {
        {"Return", button, Keycode::returnKey, false, ButtonKey::click},
        {"KeypadEnter", button, Keycode::enter, false, ButtonKey::click},
        {"Space", button, Keycode::space, false, ButtonKey::own},
        {"Escape", button, Keycode::escape, false, ButtonKey::none},
        {"Arrow", button, Keycode::downArrow, false, ButtonKey::none},
        {"CtrlReturn", button, Keycode::returnKey, true, ButtonKey::none},
        {"NoButton", noButton, Keycode::returnKey, false, ButtonKey::none},
        // A dialog's own convention: Return on a check box takes its default button.
        {"Dialog", dialogButton, Keycode::returnKey, false, ButtonKey::none},
        {"OpenMenu", menuOverButton, Keycode::returnKey, false, ButtonKey::none},
    };
    // Each row's name is streamed into the failure message, so a failing row can be told apart
    // inside the loop.
    for (const auto& row : rows)
        EXPECT_EQ(BlockedKeyChooser::buttonKey(row.window, row.key, row.chord), row.expected) << row.name;
}

} // namespace
