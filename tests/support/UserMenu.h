#pragma once

// Menu commands as a user gives them: the pointer opens the menu by its title in the window's menu bar and clicks the
// entry. QAction::trigger() would run a command that is hidden, disabled or in no menu at all.
#include <QString>
#include <gtest/gtest.h>

class QMainWindow;
class QMenu;

// Clicks the menu bar title that holds the action named `actionName`, then the action's entry in the menu it opens.
[[nodiscard]] ::testing::AssertionResult userMenuCommand(QMainWindow* window, const QString& actionName);
// Clicks the entry of the action named `actionName` in a menu already open.
[[nodiscard]] ::testing::AssertionResult userMenuEntry(QMenu* menu, const QString& actionName);
