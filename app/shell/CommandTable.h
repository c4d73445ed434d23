#pragma once

// The application's menu entries: title, shortcut and what each does. Menus and tests read the same table.
#include <QKeySequence>
#include <QList>
#include <QString>

namespace CommandTable {

enum class Menu { file, edit, view, help };

enum class Command {
    openMainWindow,
    importTokens,
    exportTokens,
    newToken,
    preferences,
    quit,
    showTokenList,
    useCloudKeychain,
    useLocalKeychain,
    toggleMainProgress,
    toggleToolbarProgress,
    moveTokens,
    copyActiveToken,
    about,
    faq,
};

struct Entry
{
    Command command;
    Menu menu;
    const char* title; // translated in the "CommandTable" context
    QKeySequence shortcut;
    bool followsLock; // disabled while the application is locked
    bool separatorBefore = false;
};

// In menu order.
const QList<Entry>& entries();
const Entry& entry(Command command);
QString title(const Entry& entry);
// The object name of the entry's action.
QString objectName(Command command);

// Whether an entry can be chosen now.
inline bool isEnabled(const Entry& entry, bool locked)
{
    return !(entry.followsLock && locked);
}

} // namespace CommandTable
