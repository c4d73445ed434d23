#pragma once

// Keys as a user types them: into the active window, which hands them to its focus widget. A test names the widget it
// expects to have the keyboard; when another has it, nothing is pressed and the failure names the one that has it,
// instead of the key being sent to the expected widget from the inside as QTest::keyClick(widget) would.
#include <QKeySequence>
#include <QString>
#include <Qt>
#include <gtest/gtest.h>

class QWidget;

// What a desktop's window manager does when the window over `window` closes and leaves none active: `window` becomes
// the active one. The offscreen screen has no window manager, so without this nothing would have the keyboard after a
// dialog closes. Does nothing while another window is active, or a modal one other than `window` is up.
void activateAsWindowManager(QWidget* window);

// Whether `expected` has the keyboard: it is the focus widget of the active window (a popup's, while one is open).
[[nodiscard]] ::testing::AssertionResult hasKeyboard(QWidget* expected);

// Presses the key, or types the text, into `expected` once it has the keyboard, through its window.
[[nodiscard]] ::testing::AssertionResult userKey(QWidget* expected, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
[[nodiscard]] ::testing::AssertionResult userType(QWidget* expected, const QString& text);

// A click into a text field, then `text` typed at the end of what it holds, or over all of it (Ctrl+A first).
[[nodiscard]] ::testing::AssertionResult userTypeInField(QWidget* field, const QString& text);
[[nodiscard]] ::testing::AssertionResult userRetypeField(QWidget* field, const QString& text);

// Presses keys in `window`, wherever its keyboard focus is: a shortcut, Tab, or a key meant for whatever holds the
// keyboard there. The window must be the active one, as the window a user types into is.
[[nodiscard]] ::testing::AssertionResult userKeyIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
[[nodiscard]] ::testing::AssertionResult userKeysIn(QWidget* window, const QKeySequence& keys);
