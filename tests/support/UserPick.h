#pragma once

// Picks as a user does: a click on a combo box opens its list and a click on the item's row chooses it; a tab is
// clicked at its centre. Setting the index from the inside would skip the list, and `activated`, which only a user's
// choice sends, or pick a tab that is hidden, disabled or covered.
#include <QString>
#include <gtest/gtest.h>

class QComboBox;
class QTabWidget;

// Chooses the item showing `text`; fails when the box cannot be clicked, its list does not open, or no row shows it.
[[nodiscard]] ::testing::AssertionResult userPick(QComboBox* box, const QString& text);
// The same by the item's row, for lists whose rows repeat a text.
[[nodiscard]] ::testing::AssertionResult userPickRow(QComboBox* box, int row);

// Clicks the tab at `index` of the tab widget.
[[nodiscard]] ::testing::AssertionResult userPickTab(QTabWidget* tabs, int index);
