/*
 * Sends keys to the active window's handle, as the window system would, and only after checking
 * that the widget a test names holds the keyboard. hasKeyboard first lets activateAsWindowManager
 * make the expected widget's window active. It then compares the focus widget of the open popup or
 * the active window with that widget or the end of its focus proxy chain. userKey and userType
 * press only after that check and after the window is exposed. userTypeInField and userRetypeField
 * click the field, press End or Ctrl+A, then type.
 */
#include "tests/support/UserKeys.h"

#include "tests/support/UserClick.h"
#include "tests/support/WaitCeiling.h"
#include "tests/support/WidgetName.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// The window that takes the keys a user types now: an open popup, else the active window.
QWidget* keyWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeWindow();
}

// A window with no focus widget holds the keyboard itself, so a failure names that window rather
// than nothing.
QWidget* keyboardHolder()
{
    QWidget* window = keyWindow();
    if (!window)
        return nullptr;
    return window->focusWidget() ? window->focusWidget() : window;
}

::testing::AssertionResult windowTakesKeys(QWidget* window)
{
    // A null window, or one with no native handle, fails at once; otherwise this waits up to the
    // ceiling for the window to be exposed.
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle || !QTest::qWaitForWindowExposed(handle, waitCeilingMs))
        return ::testing::AssertionFailure() << widgetName(window).toStdString() << " has no window on screen";
    return ::testing::AssertionSuccess();
}

void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

} // namespace

void activateAsWindowManager(QWidget* window)
{
    // Returns at once when some window is already active, so it never takes activity away from a
    // window that has it.
    if (!window || !window->isVisible() || QApplication::activeWindow())
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return;
    // The application's own record, not the platform's: a closed popup can leave the platform's focus on the window
    // and the application with none active, where asking the platform changes nothing.
    QApplication::setActiveWindow(window);
    // Being void, it reports through ADD_FAILURE; the caller's own check then goes on to name
    // whoever holds the keyboard.
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, waitCeilingMs))
        ADD_FAILURE() << widgetName(window).toStdString() << " did not become the active window";
}

::testing::AssertionResult hasKeyboard(QWidget* expected)
{
    if (!expected)
        return ::testing::AssertionFailure() << "no widget to type into";
    activateAsWindowManager(expected->window());
    const QWidget* holder = keyboardHolder();
    // A composite control hands the keyboard to the part it names as its focus proxy.
    const QWidget* taker = expected;
    // Follows the chain to its end, so a proxy that has a proxy of its own still counts as the
    // taker.
    while (taker->focusProxy())
        taker = taker->focusProxy();
    // With no active window, holder is null and the failure names "nothing".
    if (holder == expected || holder == taker)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the keyboard is with " << widgetName(holder).toStdString() << ", not "
                                         << widgetName(expected).toStdString();
}

::testing::AssertionResult userKey(QWidget* expected, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (auto holds = hasKeyboard(expected); !holds)
        return holds << " (pressing key " << QKeySequence(key | modifiers).toString().toStdString() << ")";
    // Read again after hasKeyboard, which may have just made the expected widget's window active.
    QWidget* window = keyWindow();
    if (auto up = windowTakesKeys(window); !up)
        return up;
    press(window, key, modifiers);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult userType(QWidget* expected, const QString& text)
{
    if (auto holds = hasKeyboard(expected); !holds)
        return holds << " (typing \"" << text.toStdString() << "\")";
    QWidget* window = keyWindow();
    if (auto up = windowTakesKeys(window); !up)
        return up;
    QWindow* handle = window->windowHandle();
    // An ASCII character goes through keyClick by char, which QTest maps to a key; any other
    // character, such as "é" (0xE9), is sent as text on Key_unknown.
    for (const QChar c : text) {
        // What a keyboard layout types a letter of its own with: its text, on a key Qt has no name for.
        if (c.unicode() < 0x80)
            QTest::keyClick(handle, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, handle, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult userTypeInField(QWidget* field, const QString& text)
{
    if (auto clicked = userClick(field); !clicked)
        return clicked;
    // End moves the caret past what the field holds, so the text is appended instead of inserted
    // where the click left the caret.
    if (auto end = userKey(field, Qt::Key_End); !end)
        return end;
    return userType(field, text);
}

::testing::AssertionResult userRetypeField(QWidget* field, const QString& text)
{
    if (auto clicked = userClick(field); !clicked)
        return clicked;
    // Ctrl+A selects everything, so the first typed character replaces it.
    if (auto all = userKey(field, Qt::Key_A, Qt::ControlModifier); !all)
        return all;
    return userType(field, text);
}

::testing::AssertionResult userKeyIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (window)
        activateAsWindowManager(window);
    QWidget* active = keyWindow();
    // A null window fails here too; widgetName names it "nothing".
    if (!window || active != window) {
        return ::testing::AssertionFailure()
               << "keys go to " << widgetName(active).toStdString() << ", not " << widgetName(window).toStdString();
    }
    if (auto up = windowTakesKeys(active); !up)
        return up;
    press(active, key, modifiers);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult userKeysIn(QWidget* window, const QKeySequence& keys)
{
    // Each combination of a sequence such as Ctrl+K, Ctrl+S is pressed in turn, and the first one
    // refused stops the rest.
    for (int i = 0; i < keys.count(); ++i) {
        const QKeyCombination combination = keys[i];
        if (auto pressed = userKeyIn(window, combination.key(), combination.keyboardModifiers()); !pressed)
            return pressed;
    }
    return ::testing::AssertionSuccess();
}
