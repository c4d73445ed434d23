// The menu entries: unique shortcuts, no Paste, and the lock.
#include "app/shell/CommandTable.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using CommandTable::Command;

// Duplicates are found by comparing shortcut text, and entries without a shortcut are skipped. The
// same set then has to hold none of the platform's paste, cut, select-all or undo bindings.
TEST(CommandTable, ShortcutsAreUniqueAndLeaveTextEditingKeysAlone)
{
    QSet<QString> seen;
    for (const auto& entry : CommandTable::entries()) {
        if (entry.shortcut.isEmpty())
            continue;
        const QString text = entry.shortcut.toString();
        EXPECT_FALSE(seen.contains(text)) << text.toStdString();
        // Inserted after the check, so only the second entry with a given shortcut fails.
        seen.insert(text);
    }
    // Text fields keep paste, cut and select-all; copy is shared with "Copy Active Token", which text fields take
    // first while they have the focus.
    for (const auto standard : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::SelectAll, QKeySequence::Undo})
        for (const auto& key : QKeySequence::keyBindings(standard))
            EXPECT_FALSE(seen.contains(key.toString())) << key.toString().toStdString();
}

// A command with its expected menu title and its shortcut as QKeySequence::toString writes it,
// such as "Ctrl+," for Preferences.
struct ShortcutRow
{
    Command command;
    const char* title;
    const char* shortcut;
    const char* name() const { return title; }
    ORVANE_ROW_NAME(ShortcutRow)
};

class CommandRows : public ::testing::TestWithParam<ShortcutRow>
{
};

TEST_P(CommandRows, TitleAndShortcut)
{
    // The title is taken through CommandTable::title rather than from the entry's own field.
    const auto& entry = CommandTable::entry(GetParam().command);
    EXPECT_EQ(CommandTable::title(entry), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(entry.shortcut.toString(), QString::fromUtf8(GetParam().shortcut));
}

// The tests are named by each command's objectName, because titles hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandRows,
    ::testing::Values(ShortcutRow{Command::openMainWindow, "Open Main Window", "Ctrl+O"},
                      ShortcutRow{Command::importTokens, "Import Tokens", "Ctrl+Shift+I"},
                      ShortcutRow{Command::exportTokens, "Export Tokens", "Ctrl+Shift+E"},
                      ShortcutRow{Command::newToken, "New Token", "Ctrl+N"},
                      ShortcutRow{Command::preferences, "Preferences", "Ctrl+,"},
                      ShortcutRow{Command::showTokenList, "Show Token List", "Ctrl+T"},
                      ShortcutRow{Command::useCloudKeychain, "Use Cloud Keychain", "Ctrl+Shift+C"},
                      ShortcutRow{Command::useLocalKeychain, "Use Local Keychain", "Ctrl+Shift+L"},
                      ShortcutRow{Command::toggleMainProgress, "Toggle Main Progressbar", "Ctrl+Shift+T"},
                      ShortcutRow{Command::toggleToolbarProgress, "Toggle Toolbar Progressbar", "Ctrl+Alt+Shift+T"},
                      ShortcutRow{Command::moveTokens, "Move Tokens", "Ctrl+Shift+M"},
                      ShortcutRow{Command::copyActiveToken, "Copy Active Token", "Ctrl+C"},
                      ShortcutRow{Command::faq, "Frequently Asked Questions", "Ctrl+Shift+H"}),
    [](const auto& info) { return CommandTable::objectName(info.param.command).toStdString(); });

// Every entry must be enabled while unlocked; while locked, only the entries marked followsLock
// are disabled.
TEST(CommandTable, TheLockDisablesTheTokenCommandsOnly)
{
    // Counts the entries that follow the lock. Adding or removing such a command changes the
    // expected count of 13 below.
    int followers = 0;
    for (const auto& entry : CommandTable::entries()) {
        EXPECT_TRUE(CommandTable::isEnabled(entry, false));
        if (entry.followsLock) {
            ++followers;
            EXPECT_FALSE(CommandTable::isEnabled(entry, true)) << entry.title;
        } else {
            EXPECT_TRUE(CommandTable::isEnabled(entry, true)) << entry.title;
        }
    }
    // Every entry of the token menus and the FAQ, a page behind the lock, follow it; About and Quit stay reachable.
    EXPECT_EQ(followers, 13);
}

} // namespace
