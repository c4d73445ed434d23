/*
 * Makes one action per command-table entry, in table order, so an entry's index also finds its
 * action in lookups and lock updates; each action, when triggered, passes its entry's command to
 * the run function.
 */
#include "app/shell/MenuCommands.h"

#include <QAction>
#include <QWidget>

MenuCommands::MenuCommands(Run run, QObject* parent) : QObject(parent)
{
    for (const auto& entry : CommandTable::entries()) {
        auto* action = new QAction(CommandTable::title(entry), this);
        action->setObjectName(CommandTable::objectName(entry.command));
        action->setShortcut(entry.shortcut);
        // QuitRole lets Qt place the quit entry where the platform expects it.
        if (entry.command == CommandTable::Command::quit)
            action->setMenuRole(QAction::QuitRole);
        // Captured by value, so the lambda does not keep a reference into the loop's entry.
        const auto command = entry.command;
        connect(action, &QAction::triggered, this, [run, command] { run(command); });
        m_actions.append(action);
    }
}

QAction* MenuCommands::action(CommandTable::Command command) const
{
    const auto& entries = CommandTable::entries();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).command == command)
            return m_actions.at(i);
    Q_UNREACHABLE();
}

void MenuCommands::carryShortcuts(QWidget& window) const
{
    for (QAction* action : m_actions)
        if (!action->shortcut().isEmpty())
            window.addAction(action);
}

void MenuCommands::setLocked(bool locked)
{
    const auto& entries = CommandTable::entries();
    for (qsizetype i = 0; i < entries.size(); ++i)
        m_actions.at(i)->setEnabled(CommandTable::isEnabled(entries.at(i), locked));
}
