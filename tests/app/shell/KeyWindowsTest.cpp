// Each window of the running program that answers keys answers only the keys addressed to it: also those typed the
// moment it opens, before Qt counts it active, and never one typed into another window or a dialog over it.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/DropDownWindow.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/ui/CustomTextField.h"
#include "framework/ui/InputField.h"
#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserPick.h"
#include "tests/support/WaitUntil.h"

#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts each login check asked for, whether the system can run one or not.
struct LoginAsks
{
    explicit LoginAsks(RunningApp& app)
    {
        QObject::connect(&app.device().login(), &BiometricLogin::isCheckingChanged, &context, [this](bool checking) {
            if (checking)
                ++count;
        });
        NotificationCenter::instance().observe(Notification::loginFail, &context, [this](const QVariant&) { ++count; });
    }
    QObject context;
    int count = 0;
};

struct Taker
{
    const char* name;
    ORVANE_ROW_NAME(Taker)
    RunningAppOptions options;
    Qt::Key key;
    // Brings the taker up and gives the window it lives in.
    std::function<QWidget*(RunningApp&)> open;
    std::function<bool(RunningApp&, const LoginAsks&)> acted;
    Qt::KeyboardModifiers modifiers{};
};

QJsonObject locked()
{
    return {{QStringLiteral("protectApp"), true}};
}

bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, waitCeilingMs);
}

// The start-up lands on its first page, whose keys the shell then keeps.
bool landed()
{
    return waitFor([] {
        const auto page = SidebarMenu::shared().selectedMenu();
        return page == sidebarMenuItems::welcome || page == sidebarMenuItems::tokens;
    });
}

// The main window on `page`, once the start-up has landed.
QWidget* shownMainPage(RunningApp& app, sidebarMenuItems item, const QString& page)
{
    if (!landed())
        return nullptr;
    // A user already on the page opens it no further.
    if (SidebarMenu::shared().selectedMenu() != item) {
        if (auto opened = userOpenPage(app, item); !opened) {
            ADD_FAILURE() << opened.message();
            return nullptr;
        }
    }
    return waitFor([&] { return RunningApp::find(page) != nullptr; }) ? app.mainWindow() : nullptr;
}

// The tokens page with the first of its tokens selected.
QWidget* shownTokenPage(RunningApp& app)
{
    QWidget* window = shownMainPage(app, sidebarMenuItems::tokens, QStringLiteral("tokenList"));
    if (window)
        app.device().tokens().selectFirstToken();
    return window;
}

// The drop-down, open.
QWidget* shownDropDown(RunningApp& app)
{
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    return dropDown && waitFor([&] { return dropDown->isVisible(); }) ? dropDown : nullptr;
}

// A token's menu is open.
bool tokenMenuShown(RunningApp&, const LoginAsks&)
{
    return RunningApp::find(QStringLiteral("tokenActionsMenu")) != nullptr;
}

const RunningAppOptions twoTokens{.localTokens = 2};
const RunningAppOptions dropDownWithTwoTokens{
    .defaults = {{QStringLiteral("launchAsToolbar"), true}}, .trayAvailable = true, .localTokens = 2};

const Taker kTakers[] = {
    {"lockScreenReturn",
     {.defaults = locked()},
     Qt::Key_Return,
     [](RunningApp& app) -> QWidget* {
         return waitFor([&] { return app.mainWindow() && app.mainWindow()->isVisible(); }) &&
                        app.mainWindow()->lockScreenShown()
                    ? app.mainWindow()
                    : nullptr;
     },
     [](RunningApp&, const LoginAsks& asks) { return asks.count > 0; }},
    {"addFormReturn",
     {},
     Qt::Key_Return,
     [](RunningApp& app) {
         // On screen first: the start-up's own landing would otherwise take down the form the fields are typed into.
         if (!waitFor([&] { return app.mainWindow() && app.mainWindow()->isVisible(); }) ||
             !QTest::qWaitForWindowExposed(app.mainWindow(), waitCeilingMs))
             return static_cast<QWidget*>(nullptr);
         QWidget* window = shownMainPage(app, sidebarMenuItems::addToken, QStringLiteral("addTokenPage"));
         auto* issuer = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"));
         auto* user = RunningApp::find<QLineEdit>(QStringLiteral("usernameField"));
         auto* secret = RunningApp::find<QLineEdit>(QStringLiteral("secretField"));
         if (!window || !issuer || !user || !secret)
             return static_cast<QWidget*>(nullptr);
         const std::pair<QLineEdit*, QString> entries[] = {{issuer, QStringLiteral("Acme")},
                                                           {user, QStringLiteral("joe")},
                                                           {secret, QStringLiteral("JBSWY3DPEHPK3PXP")}};
         for (const auto& [field, text] : entries) {
             if (auto typed = userTypeInField(field, text); !typed) {
                 ADD_FAILURE() << typed.message();
                 return static_cast<QWidget*>(nullptr);
             }
         }
         return window;
     },
     [](RunningApp& app, const LoginAsks&) { return app.device().tokens().tokenListIds().size() == 1; }},
    {"lockedExportReturn",
     {.localTokens = 1},
     Qt::Key_Return,
     [](RunningApp& app) -> QWidget* {
         QWidget* window = shownMainPage(app, sidebarMenuItems::inExport, QStringLiteral("inExportPage"));
         // The tabs as the user sees them, once the window is on screen.
         if (!window || !QTest::qWaitForWindowExposed(window, waitCeilingMs)) {
             ADD_FAILURE() << "the main window is not on screen";
             return nullptr;
         }
         QTabWidget* tabs = nullptr;
         // The landing page can still replace the page just opened; the user goes back to it.
         if (!waitFor([&tabs, &app] {
                 tabs = RunningApp::find<QTabWidget>(QStringLiteral("inExportTabs"));
                 if (tabs && tabs->isVisible())
                     return true;
                 if (SidebarMenu::shared().selectedMenu() != sidebarMenuItems::inExport)
                     (void)userOpenPage(app, sidebarMenuItems::inExport);
                 return false;
             })) {
             ADD_FAILURE() << "no export tabs on screen";
             return nullptr;
         }
         if (auto picked = userPickTab(tabs, 1); !picked) {
             ADD_FAILURE() << picked.message();
             return nullptr;
         }
         return waitFor([] { return RunningApp::find(QStringLiteral("exportLocked")) != nullptr; }) ? window : nullptr;
     },
     [](RunningApp&, const LoginAsks& asks) { return asks.count > 0; }},
    {"preferencesEscape",
     {},
     Qt::Key_Escape,
     [](RunningApp& app) {
         app.delegate().run(CommandTable::Command::preferences);
         waitFor([] { return RunningApp::find(QStringLiteral("prefsWindow")) != nullptr; });
         return RunningApp::find(QStringLiteral("prefsWindow"));
     },
     [](RunningApp&, const LoginAsks&) { return RunningApp::find(QStringLiteral("prefsWindow")) == nullptr; }},
    {"aboutEscape",
     {},
     Qt::Key_Escape,
     [](RunningApp& app) {
         app.delegate().run(CommandTable::Command::about);
         waitFor([] { return RunningApp::find(QStringLiteral("aboutWindow")) != nullptr; });
         return RunningApp::find(QStringLiteral("aboutWindow"));
     },
     [](RunningApp&, const LoginAsks&) { return RunningApp::find(QStringLiteral("aboutWindow")) == nullptr; }},
    {"dropDownEscape",
     {.defaults = {{QStringLiteral("launchAsToolbar"), true}}, .trayAvailable = true},
     Qt::Key_Escape,
     shownDropDown,
     [](RunningApp& app, const LoginAsks&) { return !app.delegate().menuBarItemShown(); }},
    {"tokenListMenuKey", twoTokens, Qt::Key_Menu, shownTokenPage, tokenMenuShown},
    {"tokenListShiftF10", twoTokens, Qt::Key_F10, shownTokenPage, tokenMenuShown, Qt::ShiftModifier},
    {"dropDownMenuKey", dropDownWithTwoTokens, Qt::Key_Menu, shownDropDown, tokenMenuShown},
    {"dropDownShiftF10", dropDownWithTwoTokens, Qt::Key_F10, shownDropDown, tokenMenuShown, Qt::ShiftModifier},
};

enum class Address { ownWindowBeforeActive, anotherWindow, dialogOverIt };
ORVANE_ENUM_NAMES(Address, ownWindowBeforeActive, anotherWindow, dialogOverIt)

// Counts the presses of one key that reach a widget past the application's key filter.
class Arrivals : public QObject
{
public:
    explicit Arrivals(Qt::Key key) : m_key(key) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == m_key)
            ++count;
        return false;
    }
    int count = 0;

private:
    Qt::Key m_key;
};

class KeyWindows : public ::testing::TestWithParam<std::tuple<Taker, Address>>
{
};

TEST_P(KeyWindows, ATakerAnswersOnlyTheKeysAddressedToItsWindow)
{
    const Taker& taker = std::get<0>(GetParam());
    const Address address = std::get<1>(GetParam());
    RunningApp app(taker.options);
    LoginAsks asks(app);
    QWidget* own = taker.open(app);
    ASSERT_NE(own, nullptr);
    own->activateWindow();
    WAIT_UNTIL(own->isActiveWindow());

    QDialog other;
    other.setObjectName(QStringLiteral("otherWindow"));
    std::unique_ptr<QDialog> over;
    QWidget* target = nullptr;
    switch (address) {
    case Address::ownWindowBeforeActive:
        // The window system has handed the keyboard back to the taker's window; Qt still counts another active.
        other.show();
        other.activateWindow();
        WAIT_UNTIL(other.isActiveWindow());
        target = own->focusWidget() ? own->focusWidget() : own;
        break;
    case Address::anotherWindow:
        // Just opened, it has the keyboard; Qt still counts the taker's window active.
        other.show();
        ASSERT_TRUE(own->isActiveWindow());
        target = &other;
        break;
    case Address::dialogOverIt:
        over = std::make_unique<QDialog>(own);
        over->setModal(true);
        over->show();
        target = over.get();
        break;
    }
    Arrivals arrivals(taker.key);
    target->installEventFilter(&arrivals);
    // Sent to the target itself: each address is a window the application does not count as the keyboard's.
    QTest::keyClick(target, taker.key, taker.modifiers);

    if (address == Address::ownWindowBeforeActive) {
        WAIT_UNTIL(taker.acted(app, asks));
        EXPECT_EQ(arrivals.count, 0) << "the window's focused widget answered the key too";
    } else {
        QCoreApplication::processEvents();
        EXPECT_FALSE(taker.acted(app, asks));
    }
}

INSTANTIATE_TEST_SUITE_P(Takers, KeyWindows,
                         ::testing::Combine(::testing::ValuesIn(kTakers),
                                            ::testing::Values(Address::ownWindowBeforeActive, Address::anotherWindow,
                                                              Address::dialogOverIt)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + '_' +
                                    enumName::of(std::get<1>(info.param));
                         });

} // namespace

namespace {

// The drop-down keeps Return from its focused header button, whatever the main window's page is and when that
// window changes page meanwhile: the button would open the main window on top of the copy.
TEST(DropDownKeys, StayTheDropDownsWhateverTheMainWindowsPage)
{
    struct Case
    {
        const char* name;
        // Done with the drop-down up.
        std::function<void(RunningApp&)> meanwhile;
    };
    const auto mainWindowUp = [](RunningApp& app) {
        app.delegate().handleRequest({});
        return waitFor([&] { return app.mainWindow() && app.mainWindow()->isActiveWindow(); });
    };
    const Case cases[] = {
        {"the main window was on the FAQ when the drop-down took its place",
         [&](RunningApp& app) {
             // The main window coming up closes the drop-down; it opens again over the FAQ.
             ASSERT_TRUE(mainWindowUp(app) && landed());
             EXPECT_FALSE(app.delegate().menuBarItemShown());
             ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::faq));
             app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
         }},
        // Not the user's doing: a page change another part of the program asks for while the drop-down is up.
        {"the main window's page changes", [](RunningApp&) { SidebarMenu::shared().navigate(sidebarMenuItems::faq); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RunningApp app(
            {.defaults = {{QStringLiteral("launchAsToolbar"), true}}, .trayAvailable = true, .localTokens = 1});
        app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
        DropDownWindow* dropDown = app.delegate().dropDownWindow();
        ASSERT_TRUE(dropDown && waitFor([&] { return dropDown->isActiveWindow(); }));
        row.meanwhile(app);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        QCoreApplication::processEvents(); // what an activation leaves for the next turn
        dropDown->activateWindow();
        WAIT_UNTIL(dropDown->isActiveWindow());
        QWidget* focus = dropDown->focusWidget();
        ASSERT_NE(focus, nullptr);
        const bool mainShown = app.mainWindow() && app.mainWindow()->isVisible();

        Arrivals arrivals(Qt::Key_Return);
        focus->installEventFilter(&arrivals);
        ASSERT_TRUE(userKey(focus, Qt::Key_Return));
        QCoreApplication::processEvents();
        EXPECT_EQ(arrivals.count, 0) << focus->objectName().toStdString() << " had Return too";
        EXPECT_EQ(app.mainWindow() && app.mainWindow()->isVisible(), mainShown);
    }
}

} // namespace

namespace {

// An alert on the main window keeps the keyboard from the windows it blocks, and from those only: the main window the
// window manager hands the keyboard back to loses it to the alert again, while Preferences, which the alert does not
// block, keeps the keys the user types into the field clicked there.
struct AlertNeighbour
{
    ORVANE_ROW_NAME(AlertNeighbour)
    const char* name;
    bool preferences; // the keyboard goes to Preferences; else to the main window below the alert
};

class AlertOnTheMainWindow : public ::testing::TestWithParam<AlertNeighbour>
{
};

TEST_P(AlertOnTheMainWindow, TakesTheKeyboardBackOnlyFromTheWindowsItBlocks)
{
    RunningApp app(twoTokens);
    ASSERT_TRUE(userOpenPrefsPage(app, prefsSwitcher::messages));
    QWidget* prefs = RunningApp::find(QStringLiteral("prefsWindow"));
    auto* field = RunningApp::find<InputField>(QStringLiteral("displayNameField"));
    ASSERT_TRUE(prefs && field);
    const QString before = field->text();

    QWidget* main = shownTokenPage(app);
    ASSERT_NE(main, nullptr);
    main->activateWindow();
    WAIT_UNTIL(main->isActiveWindow());
    ASSERT_TRUE(userKeyIn(main, Qt::Key_Delete));
    QWidget* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::find(QStringLiteral("alertDialog"))) && alert->isActiveWindow());
    ASSERT_EQ(alert->parentWidget(), main) << "the confirmation stands on the main window";

    // The window manager gives the keyboard to the window the user clicked, and the alert has its turn to answer.
    // The user has Preferences where the alert leaves its field in view.
    prefs->move(prefs->x(), alert->frameGeometry().bottom() + 10);
    WAIT_UNTIL(prefs->frameGeometry().top() > alert->frameGeometry().bottom());
    QWidget* clicked = GetParam().preferences ? prefs : main;
    clicked->activateWindow();
    WAIT_UNTIL(clicked->isActiveWindow() || alert->isActiveWindow());
    QCoreApplication::processEvents();
    if (GetParam().preferences) {
        ASSERT_TRUE(userTypeInField(field->editor(), QStringLiteral("Den")));
        WAIT_UNTIL(field->text() == before + QStringLiteral("Den"));
        EXPECT_TRUE(prefs->isActiveWindow()) << "the alert took the keyboard from Preferences";
        EXPECT_TRUE(RunningApp::find(QStringLiteral("alertDialog"))) << "the keys answered the alert";
    } else {
        WAIT_UNTIL(alert->isActiveWindow());
    }
    // The user goes back to the alert and cancels it.
    alert->activateWindow();
    WAIT_UNTIL(alert->isActiveWindow());
    ASSERT_TRUE(userKeyIn(alert, Qt::Key_Escape));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("alertDialog")) == nullptr);
    EXPECT_EQ(app.device().tokens().tokenListIds().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, AlertOnTheMainWindow,
                         ::testing::Values(AlertNeighbour{"PreferencesKeepsTheKeys", true},
                                           AlertNeighbour{"TheMainWindowLosesThemAgain", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
