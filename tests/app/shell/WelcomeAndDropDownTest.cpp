// What the welcome page and the drop-down tell the user, in the program as it is assembled: the keychain the user
// chose, the shortcut that opens the drop-down, the keys the drop-down's buttons name, and its list answering keys
// typed the moment it opens.
#include "app/navigation/WelcomePage.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/MainWindow.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenModel.h"
#include "framework/info/InfoSettings.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "platform/defaults/UserDefaults.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/FakeClock.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString labelText(const char* name)
{
    auto* label = RunningApp::find<QLabel>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

TEST(WelcomePage, NamesTheKeychainChosenOnTheFirstRun)
{
    // A first run with a cloud account: the first-run sheet over the welcome page.
    RunningApp app({{{QStringLiteral("isFirstRun"), QJsonValue()}, {QStringLiteral("iCloudEnabled"), true}}, true});
    WAIT_UNTIL(RunningApp::find<QRadioButton>(QStringLiteral("chooseLocal")) != nullptr);
    WAIT_UNTIL(labelText("welcomeNotice") == QStringLiteral("No tokens found in the Cloud Keychain."));
    ASSERT_TRUE(userClick(RunningApp::find<QRadioButton>(QStringLiteral("chooseLocal"))));
    ASSERT_TRUE(userClick(RunningApp::find<QAbstractButton>(QStringLiteral("getStarted"))));
    WAIT_UNTIL(RunningApp::find(QStringLiteral("firstRunSheet")) == nullptr);
    ASSERT_FALSE(app.device().preferences().iCloudEnabled());
    WAIT_UNTIL(labelText("welcomeNotice") == QStringLiteral("No tokens found in the Local Keychain."));
}

struct KeychainWords
{
    ORVANE_ROW_NAME(KeychainWords)
    const char* name;
    bool cloudAccount;
    const char* notice;
    const char* speaksOf;
    const char* neverSays;
};

constexpr KeychainWords kKeychainWords[] = {
    {"LocalOnlyProfile", false, "No tokens found in the Local Keychain.", "Local Keychain", "cloud account"},
    {"CloudProfile", true, "No tokens found in the Cloud Keychain.", "cloud account", "Local Keychain"},
};

class WelcomeWords : public ::testing::TestWithParam<KeychainWords>
{
};

// The hints speak of the keychain the notice names, and the version line carries the build.
TEST_P(WelcomeWords, SpeakOfTheKeychainInUseAndTheBuild)
{
    const KeychainWords& c = GetParam();
    RunningApp app({{{QStringLiteral("iCloudEnabled"), c.cloudAccount}}, c.cloudAccount});
    WAIT_UNTIL(labelText("welcomeNotice") == QString::fromUtf8(c.notice));
    for (const char* hint : {"welcomeSharingHint", "welcomeSyncHint"}) {
        EXPECT_TRUE(labelText(hint).contains(QString::fromUtf8(c.speaksOf))) << labelText(hint).toStdString();
        EXPECT_FALSE(labelText(hint).contains(QString::fromUtf8(c.neverSays), Qt::CaseInsensitive))
            << labelText(hint).toStdString();
    }
    const InfoSettings build = InfoSettings::current();
    EXPECT_EQ(labelText("versionLine"), QStringLiteral("Version: %1 Build: (%2)").arg(build.version, build.build));
}

INSTANTIATE_TEST_SUITE_P(Profiles, WelcomeWords, ::testing::ValuesIn(kKeychainWords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WelcomePage, WithoutAKeyGrabItNamesTheCommandToBind)
{
    // Offscreen, like Wayland, lets no program take a key of its own.
    RunningApp app;
    WAIT_UNTIL(!labelText("welcomeShortcutHint").isEmpty());
    EXPECT_TRUE(labelText("welcomeShortcutHint").contains(QStringLiteral("orvane --toggle")))
        << labelText("welcomeShortcutHint").toStdString();
}

TEST(WelcomePage, ShortcutHintFollowsTheUsersShortcut)
{
    const QKeySequence chosen(Qt::CTRL | Qt::ALT | Qt::Key_K);
    EXPECT_EQ(WelcomePage::shortcutHint(chosen),
              QStringLiteral("Use the Global shortcut \"%1\" to open the tray window. You can adjust it in the "
                             "Settings.")
                  .arg(chosen.toString(QKeySequence::NativeText)));
    EXPECT_TRUE(WelcomePage::shortcutHint(std::nullopt).contains(QStringLiteral("\"orvane --toggle\"")));
}

TEST(WelcomePage, ShowsItsTextsWholeInTheDropDown)
{
    RunningApp app({{{QStringLiteral("launchAsToolbar"), true}}, false, true});
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    WAIT_UNTIL(dropDown->isVisible() && dropDown->findChild<WelcomePage*>() != nullptr);
    QCoreApplication::processEvents();
    const QList<QLabel*> labels = dropDown->findChild<WelcomePage*>()->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    for (const QLabel* label : labels) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // Narrow as the drop-down is, every wrapped line must still fit its label.
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << label->text().toStdString();
    }
}

struct KeyCase
{
    const char* button;
    QKeyCombination keys;
    const char* shortcut;
    const char* name() const { return button; }
    ORVANE_ROW_NAME(KeyCase)
};

constexpr KeyCase kDropDownKeys[] = {
    {"openWindowButton", Qt::CTRL | Qt::Key_O, "Ctrl+O"},
    {"settingsButton", Qt::CTRL | Qt::Key_Comma, "Ctrl+,"},
    {"quitButton", Qt::CTRL | Qt::Key_Q, "Ctrl+Q"},
};

class DropDownKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(DropDownKeys, TheKeyATooltipNamesDoesWhatTheButtonDoes)
{
    RunningApp app({{{QStringLiteral("launchAsToolbar"), true}}, false, true});
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    WAIT_UNTIL(dropDown->isVisible());
    auto* button = dropDown->findChild<QAbstractButton*>(QString::fromLatin1(GetParam().button));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->toolTip().contains(QString::fromLatin1(GetParam().shortcut)))
        << button->toolTip().toStdString();

    const QString name = QString::fromLatin1(GetParam().button);
    auto outcome = [&] {
        if (name == u"openWindowButton")
            return app.mainWindow() && app.mainWindow()->isVisible();
        if (name == u"settingsButton")
            return RunningApp::find(QStringLiteral("prefsWindow")) != nullptr;
        return false;
    };
    dropDown->activateWindow();
    WAIT_UNTIL(dropDown->isActiveWindow());
    if (name == u"quitButton") {
        // Quitting ends the test's program too: the menu's tests press it. Here: the key is the menu's quit.
        QAction* quit = nullptr;
        for (QAction* action : dropDown->actions())
            if (action->objectName() == u"quitAction")
                quit = action;
        ASSERT_NE(quit, nullptr);
        EXPECT_EQ(quit->shortcut(), QKeySequence(GetParam().keys));
        return;
    }
    ASSERT_TRUE(userKeyIn(dropDown, GetParam().keys.key(), GetParam().keys.keyboardModifiers()));
    WAIT_UNTIL(outcome());
}

// Alpha, Bravo and Charlie, in that order, each with a secret of its own.
void storeAlphaBravoCharlie(TokenUIModel& tokens)
{
    const char* const rows[][3] = {{"Alpha", "alice", "JBSWY3DPEHPK3PXP"},
                                   {"Bravo", "bob", "GEZDGNBVGY3TQOJQ"},
                                   {"Charlie", "carol", "MFRGGZDFMZTWQ2LK"}};
    for (const auto& [issuer, user, secret] : rows)
        tokens.saveToken(TokenModel::make(QString::fromLatin1(user), QString::fromLatin1(issuer),
                                          tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, 0,
                                          QString::fromLatin1(secret), 0));
    WAIT_UNTIL(tokens.tokenListIds().size() == 3);
}

TEST(DropDown, ItsListTakesTheKeysTypedTheMomentItOpens)
{
    // On the real clock: without copy protection a copy in a code's last seconds is not refused.
    RunningApp app({.defaults = {{QStringLiteral("enableCopyProtection"), false}}, .trayAvailable = true});
    TokenUIModel& tokens = app.device().tokens();
    storeAlphaBravoCharlie(tokens);
    MainWindow* main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    main->activateWindow();
    WAIT_UNTIL(main->isActiveWindow());
    const QList<QUuid> ids = tokens.tokenListIds();
    // The first token chosen in the main window's list, where a click selects.
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::tokens));
    TokenListView* list = nullptr;
    TokenTile* first = nullptr;
    WAIT_UNTIL((list = main->findChild<TokenListView*>(QStringLiteral("tokenList"))) &&
               (first = list->tile(ids.first())) && first->isVisible());
    ASSERT_TRUE(userClick(first));
    ASSERT_EQ(tokens.SelectedToken(), ids.first());

    // Opening closes the main window; the window system hands the drop-down the keyboard before Qt has heard that
    // it is active.
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    ASSERT_TRUE(dropDown->isVisible());
    ASSERT_NE(QApplication::activeWindow(), dropDown);
    ASSERT_EQ(tokens.SelectedToken(), ids.first());
    // Sent to the drop-down itself: Qt does not yet count it active, which is the state under test.
    QTest::keyClick(dropDown, Qt::Key_Down);
    EXPECT_EQ(tokens.SelectedToken(), ids.at(1));
    QTest::keyClick(dropDown, Qt::Key_Return);
    EXPECT_EQ(tokens.copiedTokenIssuer(), QStringLiteral("Bravo"));
}

// Return copies the tile the drop-down shows selected, and nothing when it shows none: a tile the pointer comes over
// is the one chosen, text that matches nothing leaves the last match chosen, and a selection no tile shows is none.
enum class Chosen { byPointer, noMatchAfterMatch, staleSelection };

struct ChosenCase
{
    ORVANE_ROW_NAME(ChosenCase)
    const char* name;
    Chosen how;
    const char* copied; // the issuer Return copies; empty: nothing
};

constexpr ChosenCase kChosen[] = {
    {"PointerOverATile", Chosen::byPointer, "Charlie"},
    {"TextMatchingNothing", Chosen::noMatchAfterMatch, "Bravo"},
    {"SelectionNoTileShows", Chosen::staleSelection, ""},
};

class DropDownChoice : public ::testing::TestWithParam<ChosenCase>
{
};

TEST_P(DropDownChoice, ReturnCopiesWhatIsShownSelected)
{
    // Typed letters make one search only within a short while of each other, on the device's clock: on the wall clock
    // a busy machine can hold the test between two keystrokes long enough to start the search over.
    FakeClock clock;
    RunningApp app(
        {.defaults = {{QStringLiteral("enableCopyProtection"), false}}, .trayAvailable = true, .clock = &clock});
    TokenUIModel& tokens = app.device().tokens();
    storeAlphaBravoCharlie(tokens);
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    WAIT_UNTIL(dropDown->isVisible() && dropDown->findChildren<TokenTile*>().size() == 3);
    const auto tileOf = [&](const QString& issuer) -> TokenTile* {
        for (TokenTile* tile : dropDown->findChildren<TokenTile*>())
            if (tokens.tokenList().value(tile->id())->Issuer == issuer)
                return tile;
        return nullptr;
    };

    ASSERT_TRUE(userType(dropDown->focusWidget() ? dropDown->focusWidget() : dropDown, QStringLiteral("br")));
    ASSERT_EQ(tokens.SelectedToken(), tileOf(QStringLiteral("Bravo"))->id());
    switch (GetParam().how) {
    case Chosen::byPointer: {
        // Across the tile to its centre: only a pointer that moved chooses, and where the pointer rests as the
        // drop-down opens (the last test's centre, say) is no move.
        TokenTile* charlie = tileOf(QStringLiteral("Charlie"));
        QTest::mouseMove(dropDown->windowHandle(), charlie->mapTo(dropDown, charlie->rect().topLeft() + QPoint(2, 2)));
        QTest::mouseMove(dropDown->windowHandle(), charlie->mapTo(dropDown, charlie->rect().center()));
        break;
    }
    case Chosen::noMatchAfterMatch:
        ASSERT_TRUE(userType(dropDown->focusWidget() ? dropDown->focusWidget() : dropDown, QStringLiteral("zq")));
        break;
    case Chosen::staleSelection:
        // A selection whose token is gone comes from the rest of the program (a sync, a removal), never by hand.
        tokens.setSelectedToken(QUuid::createUuid());
        break;
    }
    ASSERT_TRUE(userKeyIn(dropDown, Qt::Key_Return));
    EXPECT_EQ(tokens.copiedTokenIssuer(), QString::fromLatin1(GetParam().copied));
}

// The issuer of the tile that lies at a place on screen, if any.
QString issuerAt(TokenUIModel& tokens, QPoint global)
{
    for (QWidget* widget = QApplication::widgetAt(global); widget; widget = widget->parentWidget())
        if (auto* tile = qobject_cast<TokenTile*>(widget))
            return tokens.tokenList().value(tile->id())->Issuer;
    return {};
}

// The drop-down opening under a pointer left where it opens does not take the keyboard's choice: the Enter that the
// window system sends for a window mapped under the pointer carries the place the pointer had all along. Moving the
// pointer onto a tile chooses it.
TEST(DropDown, OpeningUnderARestingPointerKeepsTheKeyboardsChoice)
{
    RunningApp app({.defaults = {{QStringLiteral("enableCopyProtection"), false}}, .trayAvailable = true});
    TokenUIModel& tokens = app.device().tokens();
    storeAlphaBravoCharlie(tokens);
    // Where the drop-down shows Alpha and Bravo.
    app.delegate().togglePopupWindow(DropDownController::Sender::shortcut);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    WAIT_UNTIL(dropDown->isVisible() && dropDown->findChildren<TokenTile*>().size() == 3);
    QPoint overAlpha;
    QPoint overBravo;
    for (TokenTile* tile : dropDown->findChildren<TokenTile*>()) {
        const QString issuer = tokens.tokenList().value(tile->id())->Issuer;
        const QPoint centre = tile->mapToGlobal(tile->rect().center());
        if (issuer == u"Alpha")
            overAlpha = centre;
        else if (issuer == u"Bravo")
            overBravo = centre;
    }
    app.delegate().togglePopupWindow(DropDownController::Sender::shortcut);
    // The user leaves the pointer there and chooses Charlie by typing in the main window.
    QCursor::setPos(overAlpha);
    app.delegate().showMainWindow();
    MainWindow* main = app.mainWindow();
    WAIT_UNTIL(main->isActiveWindow());
    ASSERT_TRUE(userType(main->focusWidget() ? main->focusWidget() : main, QStringLiteral("ch")));
    ASSERT_EQ(tokens.tokenList().value(tokens.SelectedToken().value_or(QUuid()))->Issuer, QStringLiteral("Charlie"));

    app.delegate().togglePopupWindow(DropDownController::Sender::shortcut);
    WAIT_UNTIL(dropDown->isVisible() && issuerAt(tokens, overAlpha) == u"Alpha");
    const QPointF local = dropDown->mapFromGlobal(overAlpha);
    // The window system's own Enter on mapping, delivered to the window as it comes: the edge under test.
    QEnterEvent mapped(local, local, overAlpha);
    QCoreApplication::sendEvent(dropDown->windowHandle(), &mapped);
    EXPECT_EQ(tokens.tokenList().value(tokens.SelectedToken().value_or(QUuid()))->Issuer, QStringLiteral("Charlie"))
        << "the tile under the resting pointer took the selection";

    QTest::mouseMove(dropDown, dropDown->mapFromGlobal(overBravo));
    WAIT_UNTIL(tokens.SelectedToken() && tokens.tokenList().value(*tokens.SelectedToken())->Issuer == u"Bravo");
    ASSERT_TRUE(userKeyIn(dropDown, Qt::Key_Return));
    EXPECT_EQ(tokens.copiedTokenIssuer(), QStringLiteral("Bravo"));
}

INSTANTIATE_TEST_SUITE_P(Ways, DropDownChoice, ::testing::ValuesIn(kChosen),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Buttons, DropDownKeys, ::testing::ValuesIn(kDropDownKeys),
                         [](const auto& info) { return std::string(info.param.button); });

} // namespace
