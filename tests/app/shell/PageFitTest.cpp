// Pages and the drop-down at the sizes a small screen leaves them, in the program as it is assembled: each scrolls in
// one place only. Move Tokens keeps its header, select row and Move button in view at the main window's opening and
// least size with a long list, which alone scrolls; every page of the main window, in each state the keychain and the
// export lock give it, each tab of Import/Export and the review of long names, About and Preferences is no wider than
// its view at the least size, nor shown moved sideways, its texts wrapping or cut with "…", and scrolls in one place;
// the drop-down without
// tokens shows its welcome texts whole, nothing laid over another, scrolling them where the screen is too low for them.
#include "app/info/AboutWindow.h"
#include "app/navigation/PageRouter.h"
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/SidebarMenuItems.h"
#include "app/navigation/WelcomePage.h"
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/LaunchRequest.h"
#include "app/shell/MainWindow.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/InfoBlocks.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/Settled.h"
#include "tests/support/UserPick.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

// Lays out what changed since the last turn, as the screen does before it draws.
void laidOut()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QString nameOf(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The scroll areas under `root` that have something to scroll up or down.
QStringList scrollingAreas(const QWidget* root)
{
    QStringList scrolling;
    for (const QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>())
        if (area->isVisible() && area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum())
            scrolling << nameOf(area);
    return scrolling;
}

// Empty when the whole of `widget` shows: neither the window's edge nor the view of a scroll area it lies in cuts it.
QString cutFromView(const QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return QStringLiteral("not on show");
    for (const QWidget* around = widget->parentWidget(); around; around = around->parentWidget()) {
        const QRect place(widget->mapTo(around, QPoint(0, 0)), widget->size());
        if (!around->rect().contains(place))
            return QStringLiteral("%1 at %2,%3 %4×%5 reaches out of %6 %7×%8")
                .arg(nameOf(widget))
                .arg(place.x())
                .arg(place.y())
                .arg(place.width())
                .arg(place.height())
                .arg(nameOf(around))
                .arg(around->width())
                .arg(around->height());
        if (around->isWindow())
            break;
    }
    return {};
}

// What keeps the Move Tokens tab on show from fitting: a row around the list out of view, or a scroll area other than
// the list's scrolling (the list has to when it holds more than the view).
QStringList moveTabProblems(const QWidget* router, const QWidget* tab, bool listScrolls)
{
    laidOut();
    QStringList problems;
    const QWidget* rows[] = {tab->findChild<InfoPageHeader*>(), tab->findChild<QWidget*>(QStringLiteral("selectItems")),
                             tab->findChild<QWidget*>(QStringLiteral("moveButton"))};
    for (const QWidget* row : rows)
        if (const QString cut = cutFromView(row); !cut.isEmpty())
            problems << cut;
    const QStringList scrolling = scrollingAreas(router);
    const QStringList expected = listScrolls ? QStringList{QStringLiteral("tokenScroll")} : QStringList{};
    if (scrolling != expected)
        problems << QStringLiteral("scrolling: ") + scrolling.join(u", ");
    return problems;
}

TEST(MoveTokensOnASmallScreen, OnlyTheListScrollsAndItsRowsStayInViewAtTheOpeningAndLeastSize)
{
    RunningApp app({.cloudAccount = true, .localTokens = 200});
    MainWindow* main = app.mainWindow();
    WAIT_UNTIL(main && main->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, waitCeilingMs));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    const QSize opening = main->size();
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::migrator));
    auto* router = main->findChild<PageRouter*>();
    QTabWidget* tabs = nullptr;
    WAIT_UNTIL((tabs = RunningApp::find<QTabWidget>(QStringLiteral("keychainTabs"))));
    // The Cloud Keychain's tab holds nothing, the Local one 200 tokens.
    for (const int index : {0, 1}) {
        ASSERT_TRUE(userPickTab(tabs, index));
        const QWidget* tab = tabs->currentWidget();
        const bool listScrolls = index == 1;
        for (const QSize size : {opening, main->minimumSize()}) {
            main->resize(size);
            ASSERT_TRUE(settled(router));
            EXPECT_EQ(moveTabProblems(router, tab, listScrolls).join(QStringLiteral("; ")), QString())
                << nameOf(tab).toStdString() << " at " << main->width() << "×" << main->height();
        }
        main->resize(opening);
    }
}

// What keeps `root` from fitting the room it shows in: a scroll area's content wider than its view with no bar to
// reach the rest, or shown moved sideways, a label on one line cut without "…", more than one place that scrolls.
QStringList roomProblems(const QWidget* root)
{
    laidOut();
    QStringList problems;
    if (const QStringList scrolling = scrollingAreas(root); scrolling.size() > 1)
        problems << QStringLiteral("scrolls in %1").arg(scrolling.join(QStringLiteral(" and ")));
    for (const QScrollArea* area : root->findChildren<QScrollArea*>()) {
        const QWidget* content = area->widget();
        if (area->isVisible() && content && content->width() > area->viewport()->width() &&
            !area->horizontalScrollBar()->isVisible())
            problems << QStringLiteral("%1's content is %2 wide in a view of %3")
                            .arg(nameOf(area))
                            .arg(content->width())
                            .arg(area->viewport()->width());
    }
    for (const QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>()) {
        const QScrollBar* bar = area->horizontalScrollBar();
        if (area->isVisible() && !bar->isVisible() && bar->value() != bar->minimum())
            problems << QStringLiteral("%1 shows its content moved %2 sideways").arg(nameOf(area)).arg(bar->value());
    }
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        if (label->fontMetrics().size(0, label->text()).width() > label->contentsRect().width() + 1)
            problems << QStringLiteral("\"%1\" cut at %2").arg(label->text()).arg(label->contentsRect().width());
    }
    return problems;
}

// Judged once the page has settled: a page that does not fit then is red at once, not at the ceiling.
::testing::AssertionResult fitsItsRoom(const QString& screen, const QWidget* root)
{
    if (!settled(root))
        return ::testing::AssertionFailure() << screen.toStdString() << ": still moving at the ceiling";
    const QStringList problems = roomProblems(root);
    if (problems.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << screen.toStdString() << ": "
                                         << problems.join(QStringLiteral("; ")).toStdString();
}

const QString kLongIssuer = QStringLiteral("Initech Global Holdings and Partners International");
const QString kLongAccount = QStringLiteral("accounts.payable.department@initech-global-holdings.example");

// What the keychain holds and how Export is set, each a state the pages show differently in: without tokens Export
// offers an example file, with tokens it is locked until the user unlocks it, or it offers the formats.
struct StoreState
{
    ORVANE_ROW_NAME(StoreState)
    const char* name;
    RunningAppOptions options;
};

const std::vector<StoreState>& storeStates()
{
    static const std::vector<StoreState> states = {
        {"WithoutTokens", {}},
        {"TokensWithExportLocked", {.localTokens = 2}},
        {"LongNamedTokensWithExportOpen",
         {.defaults = {{QStringLiteral("protectExport"), false}},
          .localTokens = 2,
          .localNames = {{kLongIssuer, kLongAccount}, {kLongIssuer + QStringLiteral(" Bank"), kLongAccount}}}},
    };
    return states;
}

// Links of long names, as a second start hands them on: where the long-named tokens are stored, one is theirs (a
// duplicate), one has another secret (a replacement), the others are new.
QStringList longNamedLinks()
{
    const auto link = [](const QString& issuer, int secret) {
        const auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
        return QStringLiteral("otpauth://totp/%1:%2?secret=%3&issuer=%1")
            .arg(encoded(issuer), encoded(kLongAccount), RunningApp::secret(secret));
    };
    return {link(kLongIssuer, 0), link(kLongIssuer + QStringLiteral(" Bank"), 7),
            link(kLongIssuer + QStringLiteral(" Europe"), 8), link(kLongIssuer + QStringLiteral(" Asia"), 9)};
}

class PagesOnASmallScreen : public ::testing::TestWithParam<StoreState>
{
};

// The main window at its least size on every page, each tab of Import/Export and the review of links with long
// names; the About window, and Preferences on each of its pages.
TEST_P(PagesOnASmallScreen, EveryPageFitsTheLeastWidthAndScrollsInOnePlace)
{
    RunningApp app(GetParam().options);
    MainWindow* main = app.mainWindow();
    WAIT_UNTIL(main && main->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, waitCeilingMs));
    // Its first page shown: the tokens, or without any the page that leads to adding one.
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading &&
               SidebarMenu::shared().selectedMenu() != sidebarMenuItems::none);
    const QSize least = main->minimumSize();
    main->resize(least);
    auto* router = main->findChild<PageRouter*>();
    ASSERT_NE(router, nullptr);
    const auto expectFits = [&](const QString& what) {
        const QString screen = QStringLiteral("%1 at %2×%3").arg(what).arg(main->width()).arg(main->height());
        EXPECT_TRUE(fitsItsRoom(screen, router));
        // A page wider than that would widen the window instead.
        EXPECT_EQ(main->minimumSize(), least) << screen.toStdString();
        EXPECT_EQ(main->size(), least) << screen.toStdString();
    };
    // The edit page shows the selected token.
    app.device().tokens().setSelectedToken(app.device().tokens().tokenListIds().value(0));
    for (const sidebarMenuItems page : SidebarMenuItems::allCases()) {
        // The developer page lists the raw entries of the process's first store.
        if (page == sidebarMenuItems::none || page == sidebarMenuItems::loading || page == sidebarMenuItems::test)
            continue;
        // The edit page edits a stored token.
        if (page == sidebarMenuItems::editToken && app.device().tokens().tokenListIds().isEmpty())
            continue;
        SidebarMenu::shared().navigate(page);
        WAIT_UNTIL(router->shownPage() == page && router->currentPageWidget() &&
                   router->currentPageWidget()->isVisible());
        const QString name = QStringLiteral("page %1").arg(SidebarMenuItems::rawValue(page));
        if (page != sidebarMenuItems::inExport) {
            expectFits(name);
            continue;
        }
        QTabWidget* tabs = nullptr;
        WAIT_UNTIL((tabs = RunningApp::find<QTabWidget>(QStringLiteral("inExportTabs"))));
        // As it opens, then with its other tab clicked.
        expectFits(name + QStringLiteral(" tab %1").arg(tabs->currentIndex()));
        ASSERT_TRUE(userPickTab(tabs, 1 - tabs->currentIndex()));
        expectFits(name + QStringLiteral(" tab %1").arg(tabs->currentIndex()));
    }

    app.delegate().handleRequest(LaunchRequest{false, longNamedLinks()});
    WAIT_UNTIL(RunningApp::find(QStringLiteral("importReviewScroll")));
    expectFits(QStringLiteral("the review of long-named links"));

    app.delegate().showAboutWindow();
    WAIT_UNTIL(app.delegate().aboutWindow() && app.delegate().aboutWindow()->isVisible());
    EXPECT_TRUE(fitsItsRoom(QStringLiteral("About"), app.delegate().aboutWindow()));
    app.delegate().aboutWindow()->hide();

    app.delegate().showPreferencesWindow();
    QWidget* prefs = nullptr;
    WAIT_UNTIL((prefs = RunningApp::find(QStringLiteral("prefsWindow"))));
    for (const prefsSwitcher tab : {prefsSwitcher::general, prefsSwitcher::energy, prefsSwitcher::token,
                                    prefsSwitcher::messages, prefsSwitcher::security, prefsSwitcher::icloud}) {
        app.device().preferences().setSelectedMenu(tab);
        EXPECT_TRUE(fitsItsRoom(QStringLiteral("preferences page %1").arg(int(tab)), prefs));
    }
}

INSTANTIATE_TEST_SUITE_P(States, PagesOnASmallScreen, ::testing::ValuesIn(storeStates()),
                         [](const ::testing::TestParamInfo<StoreState>& info) { return std::string(info.param.name); });

// Whether `layout`, or a layout inside it, places `widget`.
bool places(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && places(item->layout(), widget)))
            return true;
    }
    return false;
}

// Pairs of widgets under `root` that one layout places side by side and that lie over each other.
QStringList overlaps(const QWidget* root)
{
    QStringList found;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    const auto inLayout = [](const QWidget* w) {
        return w->isVisible() && w->parentWidget()->layout() && places(w->parentWidget()->layout(), w);
    };
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!inLayout(all.at(i)))
            continue;
        for (qsizetype j = i + 1; j < all.size(); ++j)
            if (all.at(j)->parentWidget() == all.at(i)->parentWidget() && inLayout(all.at(j)) &&
                all.at(i)->geometry().intersects(all.at(j)->geometry()))
                found << nameOf(all.at(i)) + QStringLiteral(" and ") + nameOf(all.at(j));
    }
    return found;
}

TEST(DropDownOnASmallScreen, WithoutTokensItShowsItsTextsWholeOrScrollsThemInOnePlace)
{
    RunningApp app({.trayAvailable = true});
    WAIT_UNTIL(app.mainWindow());
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    WelcomePage* welcome = nullptr;
    WAIT_UNTIL(dropDown->isVisible() && (welcome = dropDown->findChild<WelcomePage*>()) && welcome->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dropDown, waitCeilingMs));
    ASSERT_TRUE(settled(dropDown));

    const QRect area = dropDown->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(dropDown->frameGeometry()))
        << dropDown->width() << "×" << dropDown->height() << " on " << area.width() << "×" << area.height();
    const auto listed = [](const QStringList& found) { return found.join(QStringLiteral("; ")).toStdString(); };
    EXPECT_EQ(listed(clippedTexts(dropDown)), "") << "outside the welcome page";
    // Inside the page, laid out whole where it scrolls.
    EXPECT_EQ(listed(clippedTexts(welcome)), "") << "on the welcome page";
    EXPECT_EQ(listed(overlaps(welcome)), "") << "lie over each other";
    EXPECT_LE(scrollingAreas(dropDown).size(), 1) << scrollingAreas(dropDown).join(u", ").toStdString();
}

} // namespace
