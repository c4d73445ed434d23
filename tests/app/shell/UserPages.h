#pragma once

// Pages opened as a user opens them: a sidebar row clicked, Add Token by its menu command, the selected token's edit
// page from its tile's menu, an information page by the link that leads there (the FAQ's topics, Legal's documents),
// a tab of Import/Export clicked. A set-up step that took the page from the router's model would pass where no user
// can reach the page.
#include "app/info/InfoBlockViews.h"
#include "app/info/InfoPageCatalogue.h"
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/SidebarMenuItems.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserMenu.h"
#include "tests/support/UserPick.h"
#include "tests/support/WaitCeiling.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace userpages {

inline bool inSidebar(sidebarMenuItems page)
{
    switch (page) {
    case sidebarMenuItems::tokens:
    case sidebarMenuItems::inExport:
    case sidebarMenuItems::migrator:
    case sidebarMenuItems::about:
    case sidebarMenuItems::faq:
    case sidebarMenuItems::changelog:
    case sidebarMenuItems::sendFeedback:
    case sidebarMenuItems::legal:
        return true;
    default:
        return false;
    }
}

inline ::testing::AssertionResult shows(sidebarMenuItems page)
{
    if (QTest::qWaitFor([page] { return SidebarMenu::shared().selectedMenu() == page; }, waitCeilingMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "page " << SidebarMenuItems::rawValue(page) << " did not open, page "
                                         << SidebarMenuItems::rawValue(SidebarMenu::shared().selectedMenu())
                                         << " shows";
}

inline ::testing::AssertionResult clickRow(sidebarMenuItems page)
{
    const QString name = QStringLiteral("sidebar.") + QString::number(SidebarMenuItems::rawValue(page));
    QWidget* row = nullptr;
    if (!QTest::qWaitFor([&] { return (row = RunningApp::find(name)) != nullptr; }, waitCeilingMs))
        return ::testing::AssertionFailure() << "no sidebar row " << name.toStdString();
    if (auto clicked = userClick(row); !clicked)
        return clicked;
    return shows(page);
}

// The selected token's tile, right-clicked, and "Edit Token" clicked in the menu it opens.
inline ::testing::AssertionResult editSelected(RunningApp& app)
{
    const std::optional<QUuid> selected = app.device().tokens().SelectedToken();
    if (!selected)
        return ::testing::AssertionFailure() << "no token is selected to edit";
    if (SidebarMenu::shared().selectedMenu() != sidebarMenuItems::tokens)
        if (auto tokens = clickRow(sidebarMenuItems::tokens); !tokens)
            return tokens;
    TokenTile* tile = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                auto* list = RunningApp::find<TokenListView>(QStringLiteral("tokenList"));
                return list && (tile = list->tile(*selected)) && tile->isVisible();
            },
            waitCeilingMs))
        return ::testing::AssertionFailure() << "the selected token has no tile on screen";
    if (auto clicked = userClick(tile, Qt::RightButton); !clicked)
        return clicked;
    QMenu* menu = nullptr;
    if (!QTest::qWaitFor([&] { return (menu = RunningApp::find<QMenu>(QStringLiteral("tokenActionsMenu"))); },
                         waitCeilingMs))
        return ::testing::AssertionFailure() << "the tile's menu did not open";
    QAction* edit = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Edit Token"))
            edit = action;
    if (!edit)
        return ::testing::AssertionFailure() << "the tile's menu has no Edit Token";
    const QPointer<QMenu> shown(menu);
    if (auto clicked = userClickAt(menu, menu->actionGeometry(edit).center()); !clicked)
        return clicked;
    if (!QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, waitCeilingMs))
        return ::testing::AssertionFailure() << "the tile's menu stayed open";
    // A window manager gives the keyboard back to the window under a closed menu; the offscreen platform does not.
    if (!QApplication::activeWindow())
        app.mainWindow()->activateWindow();
    return shows(sidebarMenuItems::editToken);
}

// The page whose links lead to an information page that has no sidebar row.
inline std::optional<sidebarMenuItems> linkedFrom(sidebarMenuItems page)
{
    switch (page) {
    case sidebarMenuItems::glossary:
    case sidebarMenuItems::whatisOrvane:
    case sidebarMenuItems::whatis2FA:
    case sidebarMenuItems::faqConfigiCloud:
    case sidebarMenuItems::appFamily:
    case sidebarMenuItems::faqTheKeychains:
    case sidebarMenuItems::enableiCloud:
    case sidebarMenuItems::isKeychainSafe:
    case sidebarMenuItems::secretStored:
    case sidebarMenuItems::bestPractice:
    case sidebarMenuItems::howtoBackup:
        return sidebarMenuItems::faq;
    case sidebarMenuItems::privacypolicy:
    case sidebarMenuItems::termsofuse:
        return sidebarMenuItems::legal;
    default:
        return std::nullopt;
    }
}

// The scroll area whose view the centre of `widget` lies outside of, and which way (1 down, -1 up) it must turn to
// bring it in: a user scrolls before clicking.
inline std::pair<QAbstractScrollArea*, int> scrolledAwayIn(const QWidget* widget)
{
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        const QPoint centre = widget->mapTo(w, widget->rect().center());
        if (area && w == area->viewport() && !w->rect().contains(centre))
            return {area, centre.y() < 0 ? -1 : 1};
    }
    return {nullptr, 0};
}

// One notch of the wheel over the middle of the area's view, handed on up as the window hands a real one.
inline void wheelNotch(QAbstractScrollArea* area, int down)
{
    const QPoint global = area->viewport()->mapToGlobal(area->viewport()->rect().center());
    for (QWidget* widget = area->viewport(); widget; widget = widget->parentWidget()) {
        QWheelEvent wheel(widget->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, -120 * down),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
        if (wheel.isAccepted() || widget->isWindow())
            return;
    }
}

// The link on the shown page `from` that leads to `page`, scrolled into view with the wheel and clicked.
inline ::testing::AssertionResult followLink(sidebarMenuItems from, sidebarMenuItems page)
{
    const QString target = InfoPageCatalogue::nameOf(page);
    const QString fromName = QStringLiteral("infoPage_") + InfoPageCatalogue::nameOf(from);
    QWidget* link = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                QWidget* shown = RunningApp::find(fromName);
                if (!shown)
                    return false;
                for (QWidget* w : shown->findChildren<QWidget*>())
                    if (w->isVisible() && w->property(InfoBlockViews::targetProperty).toString() == target &&
                        w->property(InfoBlockViews::targetKindProperty).toInt() ==
                            static_cast<int>(InfoTarget::Kind::page))
                        return (link = w) != nullptr;
                return false;
            },
            waitCeilingMs))
        return ::testing::AssertionFailure() << fromName.toStdString() << " shows no link to " << target.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (int notch = 0; notch < 100; ++notch) {
        const auto [area, down] = scrolledAwayIn(link);
        if (!area)
            break;
        wheelNotch(area, down);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    if (auto clicked = userClick(link); !clicked)
        return clicked;
    return shows(page);
}

} // namespace userpages

// Opens `page` in the main window by the user's own route.
inline ::testing::AssertionResult userOpenPage(RunningApp& app, sidebarMenuItems page)
{
    if (userpages::inSidebar(page))
        return userpages::clickRow(page);
    switch (page) {
    case sidebarMenuItems::addToken:
        if (auto command = userMenuCommand(app.mainWindow(), QStringLiteral("newTokenAction")); !command)
            return command;
        return userpages::shows(page);
    case sidebarMenuItems::editToken:
        return userpages::editSelected(app);
    default:
        if (const auto from = userpages::linkedFrom(page)) {
            if (auto opened = userOpenPage(app, *from); !opened)
                return opened;
            return userpages::followLink(*from, page);
        }
        return ::testing::AssertionFailure() << "no user route to page " << SidebarMenuItems::rawValue(page) << " here";
    }
}

// Import/Export opened from the sidebar and its tab `index` (0 Import, 1 Export) clicked.
inline ::testing::AssertionResult userOpenInExportTab(RunningApp& app, int index)
{
    if (auto opened = userOpenPage(app, sidebarMenuItems::inExport); !opened)
        return opened;
    QTabWidget* tabs = nullptr;
    if (!QTest::qWaitFor([&] { return (tabs = RunningApp::find<QTabWidget>(QStringLiteral("inExportTabs"))); },
                         waitCeilingMs))
        return ::testing::AssertionFailure() << "Import/Export shows no tabs";
    return userPickTab(tabs, index);
}

// The token's tile clicked in the main window's list, the tokens page opened first: a click there selects (in the
// drop-down it may copy), as the edit page and the looks of a selected tile need.
inline ::testing::AssertionResult userSelectToken(RunningApp& app, const QUuid& id)
{
    if (SidebarMenu::shared().selectedMenu() != sidebarMenuItems::tokens)
        if (auto opened = userOpenPage(app, sidebarMenuItems::tokens); !opened)
            return opened;
    TokenTile* tile = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                auto* list = RunningApp::find<TokenListView>(QStringLiteral("tokenList"));
                return list && (tile = list->tile(id)) && tile->isVisible();
            },
            waitCeilingMs))
        return ::testing::AssertionFailure() << "the token has no tile on screen";
    if (auto clicked = userClick(tile); !clicked)
        return clicked;
    if (!QTest::qWaitFor([&] { return app.device().tokens().SelectedToken() == id; }, waitCeilingMs))
        return ::testing::AssertionFailure() << "the click did not select the token";
    return ::testing::AssertionSuccess();
}
