/*
 * Picks combo box rows and tabs by clicks through userClickAt. userPick finds the row by its text
 * and hands it to userPickRow. userPickRow opens the list with a click on the box when it is shut,
 * scrolls the row into view and clicks it until the list closes. userPickTab clicks the tab's
 * centre on the bar, then checks that the tab widget shows that tab.
 */
#include "tests/support/UserPick.h"

#include "tests/support/UserClick.h"
#include "tests/support/WaitCeiling.h"
#include "tests/support/WidgetName.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The list counts as open only while its popup view is visible.
bool listOpen(const QComboBox* box)
{
    return box->view() && box->view()->isVisible();
}

} // namespace

::testing::AssertionResult userPickRow(QComboBox* box, int row)
{
    if (!box)
        return ::testing::AssertionFailure() << "no combo box to pick from";
    const std::string name = widgetName(box).toStdString();
    // The range is checked first, so index() below is never asked for a row the model lacks.
    if (row < 0 || row >= box->count())
        return ::testing::AssertionFailure() << name << " has no row " << row;
    if (!listOpen(box)) {
        if (auto clicked = userClick(box); !clicked)
            return clicked;
        if (!QTest::qWaitFor([box] { return listOpen(box); }, waitCeilingMs))
            return ::testing::AssertionFailure() << "a click on " << name << " did not open its list";
    }
    QAbstractItemView* view = box->view();
    // The row is counted in the column and at the level the box shows, not at the model's top.
    const QModelIndex index = box->model()->index(row, box->modelColumn(), box->rootModelIndex());
    view->scrollTo(index);
    // The list ignores a release that comes within a double click's time of its opening, as the end of the click
    // that opened it; a user's second click comes later, and so does this one when the first is taken that way.
    const int doubleClick = QApplication::doubleClickInterval();
    // Each turn clicks the row and waits one double-click interval for the list to close. With a
    // 400 ms interval and the 60000 ms ceiling, the click is repeated at most about 150 times
    // before the open list is reported.
    for (int waited = 0; listOpen(box) && waited <= waitCeilingMs; waited += doubleClick) {
        // Read again each turn, after the scroll, since the list may have moved the row.
        const QRect rect = view->visualRect(index);
        if (!rect.isValid())
            return ::testing::AssertionFailure() << "row " << row << " of " << name << " is not in its list";
        if (auto clicked = userClickAt(view->viewport(), rect.center()); !clicked)
            return clicked << " (row " << row << " of " << name << ")";
        if (QTest::qWaitFor([box] { return !listOpen(box); }, doubleClick))
            break;
    }
    if (listOpen(box))
        return ::testing::AssertionFailure() << "the list of " << name << " stayed open";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult userPick(QComboBox* box, const QString& text)
{
    if (!box)
        return ::testing::AssertionFailure() << "no combo box to pick from";
    // findText gives the first row showing that text, or -1 when none does.
    const int row = box->findText(text);
    if (row < 0)
        return ::testing::AssertionFailure()
               << widgetName(box).toStdString() << " lists no \"" << text.toStdString() << "\"";
    return userPickRow(box, row);
}

::testing::AssertionResult userPickTab(QTabWidget* tabs, int index)
{
    if (!tabs)
        return ::testing::AssertionFailure() << "no tabs to pick from";
    QTabBar* bar = tabs->tabBar();
    if (index < 0 || index >= bar->count())
        return ::testing::AssertionFailure() << widgetName(tabs).toStdString() << " has no tab " << index;
    if (!bar->isTabVisible(index) || !bar->isTabEnabled(index))
        return ::testing::AssertionFailure()
               << "tab \"" << bar->tabText(index).toStdString() << "\" is hidden or disabled";
    if (auto clicked = userClickAt(bar, bar->tabRect(index).center()); !clicked)
        return clicked << " (tab \"" << bar->tabText(index).toStdString() << "\")";
    // A click can land and still leave the index unchanged; the failure then names the tab that
    // stayed shown.
    if (tabs->currentIndex() != index)
        return ::testing::AssertionFailure() << "a click on tab \"" << bar->tabText(index).toStdString()
                                             << "\" left tab " << tabs->currentIndex() << " shown";
    return ::testing::AssertionSuccess();
}
