// A name the user typed with an "&" in it, in the program as main() assembles it: wherever it goes into a button or
// a menu entry it shows as typed, and no letter of it becomes a shortcut that a key would set off.
#include "app/shell/LaunchRequest.h"
#include "app/tokens/TokenListView.h"
#include "core/storage/TokenUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/ShownOnButton.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString kIssuer = QStringLiteral("Smith & Wesson");
const QString kDevice = QStringLiteral("Tom & Jerry's computer");

// What a place gave the name: the text the widget holds and the shortcut Qt took from it.
struct Seen
{
    QString text;
    QKeySequence shortcut;
    // What a screen reader reads, where the place names itself.
    QString accessibleName;
};

Seen seenOn(const QAbstractButton* button)
{
    return button ? Seen{button->text(), button->shortcut(), button->accessibleName()} : Seen{};
}

// The main window's tile of the "&" token, once the tokens page shows it.
QWidget* issuerTile(RunningApp& app)
{
    QWidget* tile = nullptr;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            auto* list = RunningApp::find<TokenListView>(QStringLiteral("tokenList"));
            tile = list ? list->tile(app.device().tokens().tokenListIds().value(0)) : nullptr;
            return tile && tile->isVisible();
        },
        waitCeilingMs));
    return tile;
}

// A click on the tile and the Delete key, as a user removes a token.
void deleteQuestion(RunningApp& app, Seen& seen)
{
    QWidget* tile = issuerTile(app);
    EXPECT_TRUE(tile && userClick(tile));
    app.mainWindow()->activateWindow();
    WAIT_UNTIL(app.mainWindow()->isActiveWindow());
    QWidget* focus = app.mainWindow()->focusWidget();
    QTest::keyClick(focus ? focus : app.mainWindow(), Qt::Key_Delete);
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    seen = seenOn(alert->findChild<QAbstractButton*>(QStringLiteral("alertButton0")));
    alert->reject();
}

// The heading of the tile's menu, as an entry of the menu.
void menuHeading(RunningApp& app, Seen& seen)
{
    QWidget* tile = issuerTile(app);
    EXPECT_TRUE(tile && userClick(tile, Qt::RightButton));
    QMenu* menu = nullptr;
    WAIT_UNTIL((menu = RunningApp::find<QMenu>(QStringLiteral("tokenActionsMenu"))));
    const QAction* heading = menu->actions().value(0);
    if (heading)
        seen = {heading->text(), QKeySequence::mnemonic(heading->text()), QString()};
    menu->close();
}

// The About window's line with the device's name and the installation id, a button the user clicks to copy the id.
void aboutIdLine(RunningApp& app, Seen& seen)
{
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    EXPECT_TRUE(userOpenAbout(app));
    const auto* text = RunningApp::find<QLabel>(QStringLiteral("installationIdText"));
    EXPECT_TRUE(text && text->text().startsWith(kDevice + QStringLiteral(": "))) << "the line reads otherwise";
    seen = seenOn(RunningApp::find<QAbstractButton>(QStringLiteral("installationIdLine")));
    // The device's name, before the id.
    seen.text = seen.text.left(seen.text.indexOf(QStringLiteral(": ")));
    seen.accessibleName.clear();
}

// The row of the review a link opens, with the token's name beside its box.
void reviewRow(RunningApp& app, Seen& seen)
{
    WAIT_UNTIL(app.mainWindow() && app.mainWindow()->isVisible());
    const QString issuer = QString::fromLatin1(QUrl::toPercentEncoding(kIssuer));
    app.delegate().handleRequest(LaunchRequest{
        false, {QStringLiteral("otpauth://totp/%1:jo?secret=%2&issuer=%1").arg(issuer, RunningApp::secret(7))}});
    QCheckBox* row = nullptr;
    WAIT_UNTIL(RunningApp::find(QStringLiteral("importReview")) &&
               (row = RunningApp::find(QStringLiteral("importReview"))->findChild<QCheckBox*>()));
    seen = seenOn(row);
}

struct PlaceCase
{
    ORVANE_ROW_NAME(PlaceCase)
    const char* name;
    void (*open)(RunningApp&, Seen&);
    // What it shows, as the user typed it; "%1" is the issuer, "%2" the device's name.
    const char* shows;
};

const PlaceCase kPlaces[] = {
    {"TheDeleteQuestionsButton", deleteQuestion, "Delete '%1'"},
    {"TheMenusHeading", menuHeading, "%1"},
    {"AboutsInstallationIdLine", aboutIdLine, "%2"},
    {"TheImportReviewsRow", reviewRow, "%1 (jo)"},
};

class TypedNames : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(TypedNames, ShowAsTypedWithoutAShortcut)
{
    RunningApp app({.defaults = {{QStringLiteral("displayName"), kDevice}},
                    .localTokens = 1,
                    .localNames = {{kIssuer, QStringLiteral("me")}}});
    Seen seen;
    ASSERT_NO_FATAL_FAILURE(GetParam().open(app, seen));
    const QString expected = QString::fromUtf8(GetParam().shows)
                                 .replace(QStringLiteral("%1"), kIssuer)
                                 .replace(QStringLiteral("%2"), kDevice);
    EXPECT_EQ(shownOnButton(seen.text).toStdString(), expected.toStdString());
    EXPECT_TRUE(seen.shortcut.isEmpty()) << "the name gave the shortcut "
                                         << seen.shortcut.toString(QKeySequence::NativeText).toStdString();
    if (!seen.accessibleName.isEmpty()) {
        EXPECT_EQ(seen.accessibleName.toStdString(), expected.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Places, TypedNames, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
