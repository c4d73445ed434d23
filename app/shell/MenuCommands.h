#pragma once

// The menu commands as actions, one per entry of the command table, made once for the whole run. The main window's
// menus list them and every other window, the drop-down included, carries the same objects, so a key does the same
// in each window, has one owner there and follows its entry's enabled state.
#include "app/shell/CommandTable.h"

#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QWidget;

class MenuCommands : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuCommands)

public:
    using Run = std::function<void(CommandTable::Command)>;

    explicit MenuCommands(Run run, QObject* parent = nullptr);

    [[nodiscard]] QAction* action(CommandTable::Command command) const;
    // Lets `window` answer the menu's shortcuts while it has the keyboard.
    void carryShortcuts(QWidget& window) const;
    // Entries that follow the lock can't be chosen, by menu or by key, while the application is locked.
    void setLocked(bool locked);

private:
    QList<QAction*> m_actions; // in table order
};
