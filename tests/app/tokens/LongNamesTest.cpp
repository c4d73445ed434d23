// Names longer than their room, in the program as main() assembles it: on the tiles of the main window and of the
// drop-down, in the edit page's title and at the head of a tile's menu, each shows as much as fits its width, ends in
// "…" before its closing quote or bracket, and the whole name is in a tooltip.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownWindow.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

const QString kIssuer = QStringLiteral("Very Long Issuer Name Corporation International Holdings");
const QString kAccount = QStringLiteral("müller.alice@example-enterprise-international.com");

// `label` shows `frame` around `name` whole, or around as much of the name's beginning as fits followed by "…"; either
// way within its width. A cut name is reported in `cut`.
::testing::AssertionResult showsWithin(const QLabel* label, const QString& frame, const QString& name, bool* cut)
{
    if (!label)
        return ::testing::AssertionFailure() << "no label";
    const QString text = label->text();
    const int wide = label->fontMetrics().horizontalAdvance(text);
    const int room = label->contentsRect().width();
    if (wide > room)
        return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" takes " << wide << " px of " << room;
    *cut = text != frame.arg(name);
    if (!*cut)
        return ::testing::AssertionSuccess();
    const qsizetype at = frame.indexOf(QStringLiteral("%1"));
    const QString opening = frame.left(at);
    const QString closing = QString(QChar(u'\u2026')) + frame.mid(at + 2);
    if (!text.startsWith(opening) || !text.endsWith(closing))
        return ::testing::AssertionFailure()
               << '"' << text.toStdString() << "\" is cut without \"" << closing.toStdString() << "\" at its end";
    const QString kept = text.mid(opening.size(), text.size() - opening.size() - closing.size());
    if (!name.startsWith(kept))
        return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" is not the beginning of the name";
    return ::testing::AssertionSuccess();
}

// The tooltip the pointer brings up, moved through the window to rest on the centre of `widget`; empty when none comes
// up by the ceiling.
QString tooltipOf(QWidget* widget)
{
    QToolTip::hideText();
    // A tip fades out: the next one is only told apart once the last is gone.
    static_cast<void>(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, waitCeilingMs));
    QWidget* window = widget->window();
    // A window the screen has not shown yet takes no pointer.
    if (!QTest::qWaitForWindowExposed(window->windowHandle(), waitCeilingMs))
        return {};
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, widget->rect().center()));
    QString text;
    static_cast<void>(
        QTest::qWaitFor([&] { return QToolTip::isVisible() && !(text = QToolTip::text()).isEmpty(); }, waitCeilingMs));
    QToolTip::hideText();
    return text;
}

// Both names of a tile show within its width; a cut one is whole in the tile's tooltip.
void expectTileFits(TokenTile* tile)
{
    bool issuerCut = false;
    bool accountCut = false;
    EXPECT_TRUE(showsWithin(tile->findChild<QLabel*>(QStringLiteral("tokenIssuer")), QStringLiteral("%1"), kIssuer,
                            &issuerCut));
    EXPECT_TRUE(showsWithin(tile->findChild<QLabel*>(QStringLiteral("tokenAccount")), QStringLiteral("%1"), kAccount,
                            &accountCut));
    EXPECT_TRUE(issuerCut) << "the issuer is longer than any tile";
    const QString tip = tooltipOf(tile);
    EXPECT_TRUE(tip.contains(kIssuer)) << tip.toStdString();
    if (accountCut) {
        EXPECT_TRUE(tip.contains(kAccount)) << tip.toStdString();
    }
}

RunningApp::Options withLongNames(RunningApp::Options options = {})
{
    options.localTokens = 2;
    options.localNames = {{kIssuer, kAccount}};
    return options;
}

// The long-named token's tile on the list of that name, once it shows; none at the ceiling.
TokenTile* tileOn(RunningApp& app, const QString& list)
{
    const auto shown = [&]() -> TokenTile* {
        auto* view = RunningApp::find<TokenListView>(list);
        TokenTile* tile = view ? view->tile(app.device().tokens().tokenListIds().value(0)) : nullptr;
        return tile && tile->isVisible() ? tile : nullptr;
    };
    static_cast<void>(QTest::qWaitFor([&] { return shown() != nullptr; }, waitCeilingMs));
    return shown();
}

TEST(LongNames, TheMainWindowsTile)
{
    RunningApp app(withLongNames());
    TokenTile* tile = tileOn(app, QStringLiteral("tokenList"));
    ASSERT_NE(tile, nullptr);
    expectTileFits(tile);
}

TEST(LongNames, TheDropDownsTile)
{
    RunningApp app(withLongNames({.defaults = {{QStringLiteral("launchAsToolbar"), true}}, .trayAvailable = true}));
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    TokenTile* tile = tileOn(app, QStringLiteral("dropDownTokenList"));
    ASSERT_NE(tile, nullptr);
    expectTileFits(tile);
}

TEST(LongNames, TheEditPagesTitleKeepsItsQuoteAndBracket)
{
    RunningApp app(withLongNames());
    TokenUIModel& tokens = app.device().tokens();
    TokenTile* tile = tileOn(app, QStringLiteral("tokenList"));
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(userClick(tile));
    WAIT_UNTIL(tokens.SelectedToken() == tokens.tokenListIds().first());
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::editToken));
    QLabel* title = nullptr;
    QLabel* account = nullptr;
    WAIT_UNTIL((title = RunningApp::find<QLabel>(QStringLiteral("editTitle"))));
    WAIT_UNTIL((account = RunningApp::find<QLabel>(QStringLiteral("editSubtitle"))));

    bool titleCut = false;
    bool accountCut = false;
    EXPECT_TRUE(showsWithin(title, QStringLiteral("Edit '%1'"), kIssuer, &titleCut));
    EXPECT_TRUE(showsWithin(account, QStringLiteral("(%1)"), kAccount, &accountCut));
    EXPECT_TRUE(titleCut && accountCut) << "both names are longer than the page";
    EXPECT_EQ(tooltipOf(title), QStringLiteral("Edit '%1'").arg(kIssuer));
    EXPECT_EQ(tooltipOf(account), QStringLiteral("(%1)").arg(kAccount));
    // A screen reader reads the whole title.
    EXPECT_EQ(title->accessibleName(), QStringLiteral("Edit '%1'").arg(kIssuer));
}

TEST(LongNames, TheMenusHeading)
{
    RunningApp app(withLongNames());
    TokenTile* tile = tileOn(app, QStringLiteral("tokenList"));
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(userClick(tile, Qt::RightButton));
    QMenu* menu = nullptr;
    WAIT_UNTIL((menu = RunningApp::find<QMenu>(QStringLiteral("tokenActionsMenu"))));
    auto* heading = menu->findChild<QLabel*>(QStringLiteral("tokenMenuTitle"));
    ASSERT_NE(heading, nullptr) << "the menu names its token";
    // Within the menu too: a label wider than the menu would be cut at the menu's edge.
    EXPECT_LE(heading->mapTo(menu, QPoint(heading->width(), 0)).x(), menu->width());

    bool cut = false;
    EXPECT_TRUE(showsWithin(heading, QStringLiteral("%1"), kIssuer, &cut));
    EXPECT_TRUE(cut) << "the issuer is longer than a menu";
    EXPECT_EQ(tooltipOf(heading), kIssuer);
    menu->close();
}

} // namespace
