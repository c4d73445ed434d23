// Alerts that hold a user's text, with a 138-character issuer, on the small screens this group's runs set: each stands
// inside the screen's available area, its texts wrap (and scroll, when they name more tokens than the screen's height
// holds), and a name on a button too wide for the screen is cut with "…" as names are cut everywhere, its closing
// quote kept and the whole label in its tooltip.
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/SidebarMenuItems.h"
#include "app/shell/LaunchRequest.h"
#include "core/storage/TokenUIModel.h"
#include "tests/app/shell/OtherDevice.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/ShownOnButton.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kLongIssuer =
    QStringLiteral("The Extremely Long Issuer Name & Holding Company of International Banking Services and Trust "
                   "Associates & Partners Limited Worldwide Group");

// The alert titled `title`, once it shows.
QDialog* longNameAlertTitled(const QString& title)
{
    QDialog* alert = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            alert = RunningApp::shownAlert();
            return alert && alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text() == title;
        },
        waitCeilingMs);
    EXPECT_TRUE(shown) << "no alert \"" << title.toStdString() << "\", but "
                       << (alert
                               ? alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text().toStdString() + ": " +
                                     alert->findChild<QLabel*>(QStringLiteral("alertMessage"))->text().toStdString()
                               : std::string("none"))
                       << "; page " << SidebarMenuItems::rawValue(SidebarMenu::shared().selectedMenu());
    return shown ? alert : nullptr;
}

// The tile clicked and the Delete key pressed.
void deleteTheLongToken(RunningApp& app, std::unique_ptr<OtherDevice>&, QDialog*& alert)
{
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    ASSERT_TRUE(userSelectToken(app, app.device().tokens().tokenListIds().value(0)));
    app.mainWindow()->activateWindow();
    WAIT_UNTIL(app.mainWindow()->isActiveWindow());
    ASSERT_TRUE(userKeyIn(app.mainWindow(), Qt::Key_Delete));
    alert = longNameAlertTitled(QStringLiteral("Delete Token?"));
}

// The name typed again into the add form, with another secret.
void addTheLongNameAgain(RunningApp& app, std::unique_ptr<OtherDevice>&, QDialog*& alert)
{
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    app.mainWindow()->activateWindow();
    WAIT_UNTIL(app.mainWindow()->isActiveWindow());
    ASSERT_TRUE(userKeyIn(app.mainWindow(), Qt::Key_N, Qt::ControlModifier));
    QLineEdit* issuer = nullptr;
    WAIT_UNTIL((issuer = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"))) && hasKeyboard(issuer));
    ASSERT_TRUE(userType(issuer, kLongIssuer));
    for (const auto& [field, text] :
         {std::pair{"usernameField", QStringLiteral("jo@x.com")}, std::pair{"secretField", RunningApp::secret(40)}}) {
        ASSERT_TRUE(userKeyIn(app.mainWindow(), Qt::Key_Tab));
        ASSERT_TRUE(userType(RunningApp::find<QLineEdit>(QString::fromLatin1(field)), text));
    }
    auto* add = RunningApp::find<QAbstractButton>(QStringLiteral("addTokenButton"));
    WAIT_UNTIL(add && add->isEnabled());
    ASSERT_TRUE(scrollIntoView(add));
    ASSERT_TRUE(userClick(add));
    alert = longNameAlertTitled(QStringLiteral("Replace Token?"));
}

// A link of the long name reviewed; the laptop stores a token of the name before "Import tokens".
void importTheLongNameTakenMeanwhile(RunningApp& app, std::unique_ptr<OtherDevice>& laptop, QDialog*& alert)
{
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    laptop = std::make_unique<OtherDevice>(app.profile());
    const QString issuer = QString::fromLatin1(QUrl::toPercentEncoding(kLongIssuer));
    app.delegate().handleRequest(LaunchRequest{
        false, {QStringLiteral("otpauth://totp/%1:jo@x.com?secret=%2&issuer=%1").arg(issuer, RunningApp::secret(40))}});
    QAbstractButton* import = nullptr;
    WAIT_UNTIL((import = RunningApp::find<QAbstractButton>(QStringLiteral("importTokensButton"))) &&
               import->isEnabled());
    laptop->addToken(kLongIssuer, QStringLiteral("jo@x.com"), RunningApp::secret(12));
    app.device().tokens().loadTokens(); // as the sync does once the laptop's message merged
    ASSERT_TRUE(scrollIntoView(import));
    ASSERT_TRUE(userClick(import));
    alert = longNameAlertTitled(QStringLiteral("Token not imported"));
}

// The laptop's long-named token moved to the local keychain; the laptop changes it while the question is open.
void moveTheLongNameChangedMeanwhile(RunningApp& app, std::unique_ptr<OtherDevice>& laptop, QDialog*& alert)
{
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading);
    laptop = std::make_unique<OtherDevice>(app.profile());
    laptop->addToken(kLongIssuer, QStringLiteral("jo@x.com"), RunningApp::secret(20));
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::migrator));
    QWidget* tab = nullptr;
    QCheckBox* box = nullptr;
    WAIT_UNTIL((tab = RunningApp::find(QStringLiteral("cloudKeychainTab"))) &&
               (box = tab->findChild<QCheckBox*>(QStringLiteral("tokenToggle"))) && box->isVisible());
    if (!box->isChecked()) {
        ASSERT_TRUE(userClick(box));
    }
    auto* move = tab->findChild<QAbstractButton*>(QStringLiteral("moveButton"));
    WAIT_UNTIL(move && move->isEnabled());
    ASSERT_TRUE(scrollIntoView(move));
    ASSERT_TRUE(userClick(move));
    QDialog* confirm = nullptr;
    WAIT_UNTIL((confirm = RunningApp::shownAlert()));
    ASSERT_NO_FATAL_FAILURE(laptop->setDigits(laptop->idOf(kLongIssuer), tokenDigits::large));
    ASSERT_TRUE(userClick(confirm->findChild<QAbstractButton*>(QStringLiteral("alertButton0"))));
    alert = longNameAlertTitled(QStringLiteral("Token not moved"));
}

// The profile holds the long-named token with a secret that does not decode; the start-up load says so.
void loadTheLongNameUnreadable(RunningApp&, std::unique_ptr<OtherDevice>&, QDialog*& alert)
{
    alert = longNameAlertTitled(QStringLiteral("Error decoding Secret"));
}

void storeUndecodableLongName(const QString& home)
{
    Keychain keychain(home, std::nullopt, KeychainKey::Policy::fileOnly);
    const TokenKeychain store{KeychainWrapper(keychain)};
    const TokenModelPtr token =
        TokenModel::make(QStringLiteral("jo@x.com"), kLongIssuer, tokenPeriods::standard, tokenDigits::standard,
                         tokenAlgorithms::standard, 0, QStringLiteral("NOT1VALID8BASE32"), 0);
    if (!keychainSetup::addToKeychain(store, *token, 0))
        ADD_FAILURE() << "could not store the undecodable token";
}

// Thirty tokens of the long name, each with a secret that does not decode: the start-up load names them all.
void storeManyUndecodableLongNames(const QString& home)
{
    Keychain keychain(home, std::nullopt, KeychainKey::Policy::fileOnly);
    const TokenKeychain store{KeychainWrapper(keychain)};
    for (int i = 0; i < 30; ++i) {
        const TokenModelPtr token = TokenModel::make(
            QStringLiteral("jo%1@x.com").arg(i), kLongIssuer, tokenPeriods::standard, tokenDigits::standard,
            tokenAlgorithms::standard, i, QStringLiteral("NOT1VALID8BASE32"), 0);
        if (!keychainSetup::addToKeychain(store, *token, i))
            ADD_FAILURE() << "could not store undecodable token " << i;
    }
}

void loadTheLongNamesUnreadable(RunningApp&, std::unique_ptr<OtherDevice>&, QDialog*& alert)
{
    alert = longNameAlertTitled(QStringLiteral("Error decoding Secrets"));
}

struct LongNameAlertCase
{
    ORVANE_ROW_NAME(LongNameAlertCase)
    const char* name;
    RunningAppOptions options;
    void (*raise)(RunningApp&, std::unique_ptr<OtherDevice>&, QDialog*&);
};

const LongNameAlertCase kLongNameAlerts[] = {
    {"DeleteToken", {.localTokens = 1, .localNames = {{kLongIssuer, QStringLiteral("jo@x.com")}}}, deleteTheLongToken},
    {"ReplaceToken",
     {.localTokens = 1, .localNames = {{kLongIssuer, QStringLiteral("jo@x.com")}}},
     addTheLongNameAgain},
    // No banner about the laptop's token slides in to move the review's button away under the click.
    {"ImportRefused",
     {.defaults = {{QStringLiteral("iCloudEnabled"), true}, {QStringLiteral("hideNotifications"), true}},
      .cloudAccount = true},
     importTheLongNameTakenMeanwhile},
    {"MoveRefused", {.cloudAccount = true}, moveTheLongNameChangedMeanwhile},
    {"UnreadableSecret", {.damage = storeUndecodableLongName}, loadTheLongNameUnreadable},
    {"ManyUnreadableSecrets", {.damage = storeManyUndecodableLongNames}, loadTheLongNamesUnreadable},
};

class LongNameAlertOnTheScreen : public ::testing::TestWithParam<LongNameAlertCase>
{
};

TEST_P(LongNameAlertOnTheScreen, StaysInsideWithItsNameCutOnlyByTheRule)
{
    RunningApp app(GetParam().options);
    std::unique_ptr<OtherDevice> laptop;
    QDialog* alert = nullptr;
    ASSERT_NO_FATAL_FAILURE(GetParam().raise(app, laptop, alert));
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert, waitCeilingMs));
    // What follows reads the alert where its layout and the window manager leave it: once it stands still.
    QRect last;
    int stillFor = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            stillFor = alert->frameGeometry() == last ? stillFor + 1 : 0;
            last = alert->frameGeometry();
            return stillFor >= 3;
        },
        waitCeilingMs))
        << "the alert kept moving";

    const QRect area = alert->screen()->availableGeometry();
    const QRect frame = alert->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.width() << "×" << frame.height() << " at " << frame.x() << ","
                                      << frame.y() << " on a screen of " << area.width() << "×" << area.height();
    // A window manager would not shrink the alert below the size it asks for.
    EXPECT_LE(alert->sizeHint().width(), area.width());
    EXPECT_LE(alert->sizeHint().height(), area.height());
    // Every text whole, where it stands or in the one place that scrolls.
    for (const QLabel* label : alert->findChildren<QLabel*>()) {
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->objectName().toStdString();
        }
    }

    // Texts that scroll are reached by Tab, and Page Down brings their last line.
    if (auto* scroll = alert->findChild<QScrollArea*>(QStringLiteral("alertScroll"))) {
        for (int tab = 0; tab < 4 && QApplication::focusWidget() != scroll; ++tab)
            ASSERT_TRUE(userKeyIn(alert, Qt::Key_Tab));
        ASSERT_EQ(QApplication::focusWidget(), scroll);
        const QScrollBar* bar = scroll->verticalScrollBar();
        EXPECT_GT(bar->maximum(), 0);
        for (int page = 0; page < 40 && bar->value() < bar->maximum(); ++page)
            ASSERT_TRUE(userKeyIn(alert, Qt::Key_PageDown));
        EXPECT_EQ(bar->value(), bar->maximum());
    }

    // The name is shown, in the texts or on a button.
    QString words;
    for (const QLabel* label : alert->findChildren<QLabel*>())
        words += label->text() + u'\n';
    for (const QAbstractButton* button : alert->findChildren<QAbstractButton*>())
        words += button->accessibleName() + u'\n';
    EXPECT_TRUE(words.contains(kLongIssuer)) << "the alert does not hold the name: " << words.toStdString();

    for (QAbstractButton* button : alert->findChildren<QAbstractButton*>()) {
        EXPECT_TRUE(reachableAtCentre(button));
        const QString shown = shownOnButton(button->text());
        EXPECT_LE(button->fontMetrics().horizontalAdvance(shown), button->width()) << shown.toStdString();
        const QString whole = button->accessibleName();
        if (shown == whole || whole.isEmpty())
            continue;
        // "Delete 'The Extremely Long…'": the name's first characters, "…", and the quote that closes it.
        const qsizetype cut = shown.indexOf(QChar(u'\u2026'));
        ASSERT_GT(cut, 0) << "\"" << shown.toStdString() << "\" is cut without \"…\"";
        EXPECT_TRUE(whole.startsWith(shown.left(cut)) && whole.endsWith(shown.mid(cut + 1)) &&
                    shown.endsWith(u'\'') == whole.endsWith(u'\''))
            << "\"" << shown.toStdString() << "\" is no cut of \"" << whole.toStdString() << "\"";
        EXPECT_EQ(button->toolTip(), whole);
    }
    alert->reject();
}

INSTANTIATE_TEST_SUITE_P(Alerts, LongNameAlertOnTheScreen, ::testing::ValuesIn(kLongNameAlerts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
