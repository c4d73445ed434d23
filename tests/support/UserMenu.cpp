/*
 * Gives menu commands by clicks through userClickAt. userMenuCommand finds the menu bar title
 * whose menu holds an action with that object name, clicks the title, then hands the opened menu
 * to userMenuEntry. userMenuEntry waits for the menu to show and clicks the centre of the entry's
 * geometry. Actions are matched by objectName, never by their text.
 */
#include "tests/support/UserMenu.h"

#include "tests/support/UserClick.h"
#include "tests/support/WaitCeiling.h"
#include "tests/support/WidgetName.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Returns the first match among the menu's own actions; submenus are not searched.
QAction* entryNamed(const QMenu* menu, const QString& name)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

} // namespace

::testing::AssertionResult userMenuEntry(QMenu* menu, const QString& actionName)
{
    if (!menu)
        return ::testing::AssertionFailure() << "no menu";
    // The menu opens as the title's click is handled and may only show a turn later, so it is
    // waited for.
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, waitCeilingMs))
        return ::testing::AssertionFailure() << widgetName(menu).toStdString() << " did not open";
    QAction* action = entryNamed(menu, actionName);
    if (!action)
        return ::testing::AssertionFailure()
               << widgetName(menu).toStdString() << " holds no " << actionName.toStdString();
    if (!action->isVisible() || !action->isEnabled())
        return ::testing::AssertionFailure() << actionName.toStdString() << " is hidden or disabled";
    const QRect entry = menu->actionGeometry(action);
    if (auto clicked = userClickAt(menu, entry.center()); !clicked)
        return clicked << " (menu entry " << actionName.toStdString() << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult userMenuCommand(QMainWindow* window, const QString& actionName)
{
    if (!window)
        return ::testing::AssertionFailure() << "no window";
    QMenuBar* bar = window->menuBar();
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        // Titles without a menu, and menus not holding the action, are passed over; the first
        // title whose menu holds it is clicked.
        if (!menu || !entryNamed(menu, actionName))
            continue;
        if (auto clicked = userClickAt(bar, bar->actionGeometry(title).center()); !clicked)
            return clicked << " (menu " << title->text().toStdString() << ")";
        return userMenuEntry(menu, actionName);
    }
    return ::testing::AssertionFailure() << "no menu of " << widgetName(window).toStdString() << " holds "
                                         << actionName.toStdString();
}
