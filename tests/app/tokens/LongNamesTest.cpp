// Names longer than their room, in the program as main() assembles it: on the tiles of the main window and of the
// drop-down, in the edit page's title, at the head of a tile's menu and in the rows of the import review and of Move
// Tokens, each shows as much as fits its width, ends in "…" before its closing quote or bracket, and the whole name is
// in a tooltip. A list never grows wider than its window for a name, and the edit form shows a name from its start.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownWindow.h"
#include "app/shell/LaunchRequest.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenKeychain.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenModel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/PaintedTexts.h"
#include "tests/support/ShownOnButton.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserHover.h"
#include "tests/support/UserPick.h"
#include "tests/support/WaitUntil.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString kIssuer = QStringLiteral("Very Long Issuer Name Corporation International Holdings");
const QString kAccount = QStringLiteral("müller.alice.verylongusername@example-enterprise-international.com");

// The text a label, or a check box beside its box, shows, and the width it has for it.
std::pair<QString, int> shownText(const QWidget* widget)
{
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return {shownOnButton(box->text()),
                box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width()};
    }
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label ? std::pair{label->text(), label->contentsRect().width()} : std::pair{QString(), 0};
}

// `widget` (a label or a check box) shows `frame` around `name` whole, or around as much of the name's beginning as
// fits followed by "…"; either way within its width. A cut name is reported in `cut`.
::testing::AssertionResult showsWithin(const QWidget* widget, const QString& frame, const QString& name, bool* cut)
{
    if (!widget)
        return ::testing::AssertionFailure() << "no label";
    const auto [text, room] = shownText(widget);
    const int wide = widget->fontMetrics().horizontalAdvance(text);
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

// `text` is `name` with its beginning kept and "…" in place of the rest, or `name` whole; `cut` tells which.
bool cutFrom(const QString& text, const QString& name, bool* cut)
{
    *cut = text != name;
    return !*cut || (text.endsWith(QChar(u'\u2026')) && name.startsWith(text.chopped(1)));
}

// `widget` shows a token's "Issuer (account)" within its width: whole, or cut in the issuer with the account whole,
// or, where not even that fits, with the issuer at its first letter and the account cut too. A cut name is reported
// in `cut`.
::testing::AssertionResult showsTokenWithin(const QWidget* widget, const QString& issuer, const QString& account,
                                            bool* cut)
{
    if (!widget)
        return ::testing::AssertionFailure() << "no row";
    const auto [text, room] = shownText(widget);
    const int wide = widget->fontMetrics().horizontalAdvance(text);
    if (wide > room)
        return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" takes " << wide << " px of " << room;
    const qsizetype open = text.lastIndexOf(QStringLiteral(" ("));
    bool issuerCut = false;
    bool accountCut = false;
    if (open < 0 || !text.endsWith(u')') || !cutFrom(text.left(open), issuer, &issuerCut) ||
        !cutFrom(text.mid(open + 2).chopped(1), account, &accountCut))
        return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" is not \"" << issuer.toStdString()
                                             << " (" << account.toStdString() << ")\" cut in its parts";
    if (accountCut && text.left(open) != issuer.left(1) + QChar(u'\u2026'))
        return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" cuts the account while the issuer"
                                             << " could give way";
    *cut = issuerCut || accountCut;
    return ::testing::AssertionSuccess();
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
    const QString tip = userTooltip(tile);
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

// A tile on screen keeps its width when its token is renamed: the new name is cut in place, as at the start.
TEST(LongNames, ATileRenamedOnScreen)
{
    RunningApp app({.localTokens = 2});
    const QPointer<TokenTile> tile = tileOn(app, QStringLiteral("tokenList"));
    ASSERT_NE(tile, nullptr);
    TokenUIModel& tokens = app.device().tokens();
    const TokenModelPtr listed = tokens.tokenList().value(tokens.tokenListIds().value(0));
    const TokenModelPtr renamed =
        TokenModel::make(kAccount, kIssuer, tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard,
                         listed->RowIndex, listed->Secret, listed->Synchronizable);
    renamed->id = listed->id;
    tokens.saveToken(renamed, true); // as an edit saves it: stored, then the list is read again
    WAIT_UNTIL(!tile || tile->accessibleName().startsWith(kIssuer));
    ASSERT_TRUE(tile) << "the tile was built anew";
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
    EXPECT_EQ(userTooltip(title), QStringLiteral("Edit '%1'").arg(kIssuer));
    EXPECT_EQ(userTooltip(account), QStringLiteral("(%1)").arg(kAccount));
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
    EXPECT_EQ(userTooltip(heading), kIssuer);
    menu->close();
}

// The long-named token's link, with the secret of RunningApp::secret(`secret`).
QString longNameLink(int secret)
{
    const auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    return QStringLiteral("otpauth://totp/%1:%2?secret=%3&issuer=%1")
        .arg(encoded(kIssuer), encoded(kAccount), RunningApp::secret(secret));
}

// As a second `orvane '<link>'` hands the link to the running one.
void openLongNameLink(RunningApp& app, int secret)
{
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    // The user's window, where the pointer brings up tooltips.
    app.mainWindow()->activateWindow();
    WAIT_UNTIL(app.mainWindow()->isActiveWindow());
    app.delegate().handleRequest(LaunchRequest{false, {longNameLink(secret)}});
}

// Move Tokens opened from the sidebar, on the tab of the local keychain, where the long-named token is.
void openLocalMoveTokens(RunningApp& app)
{
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::migrator));
    QTabWidget* tabs = nullptr;
    WAIT_UNTIL((tabs = RunningApp::find<QTabWidget>(QStringLiteral("keychainTabs"))));
    ASSERT_TRUE(userPickTab(tabs, 1));
}

struct LongRowCase
{
    ORVANE_ROW_NAME(LongRowCase)
    const char* name;
    // Whether the long-named token is stored (local, with RunningApp::secret(0)) before the start, and the cloud
    // keychain holds its secret too.
    bool stored;
    bool alsoInTheCloud;
    void (*open)(RunningApp&);
    // The list's scroll area and, in it, the long-named token's row.
    const char* list;
    const char* row;
};

const LongRowCase kLongRows[] = {
    {"ReviewOfANewToken", false, false, [](RunningApp& app) { openLongNameLink(app, 5); }, "importReviewScroll",
     "importCheck_0"},
    // Same issuer and account, another secret: the review offers to replace the stored token, and explains it.
    {"ReviewReplacingAStoredToken", true, false, [](RunningApp& app) { openLongNameLink(app, 5); },
     "importReviewScroll", "importCheck_0"},
    {"ReviewOfATokenAlreadyStored", true, false, [](RunningApp& app) { openLongNameLink(app, 0); },
     "importReviewScroll", "importDuplicate_0"},
    {"MoveTokens", true, false, openLocalMoveTokens, "tokenScroll", "tokenToggle"},
    {"MoveTokensDuplicate", true, true, openLocalMoveTokens, "tokenScroll", "duplicateName"},
};

class LongRows : public ::testing::TestWithParam<LongRowCase>
{
};

// At the window's default size the list fits its width: it does not scroll sideways, and its buttons and texts show
// whole inside it. The long name's row ends in "…" and gives the whole name to the pointer and to a screen reader.
TEST_P(LongRows, FitTheWindowsWidth)
{
    const LongRowCase& c = GetParam();
    RunningApp app(c.stored ? withLongNames({.cloudAccount = c.alsoInTheCloud})
                            : RunningApp::Options{.localTokens = 1});
    if (c.alsoInTheCloud) {
        // Written before the event loop first runs, where the keychains are read.
        const TokenKeychain& store = app.device().tokens().tokenKeychain();
        ASSERT_TRUE(keychainSetup::addToKeychain(store,
                                                 *TokenModel::make(kAccount, kIssuer, tokenPeriods::standard,
                                                                   tokenDigits::standard, tokenAlgorithms::standard, 0,
                                                                   RunningApp::secret(0), 1),
                                                 0));
    }
    ASSERT_NO_FATAL_FAILURE(c.open(app));
    QScrollArea* list = nullptr;
    QWidget* row = nullptr;
    WAIT_UNTIL((list = RunningApp::find<QScrollArea>(QString::fromLatin1(c.list))) &&
               (row = list->widget()->findChild<QWidget*>(QString::fromLatin1(c.row))) && row->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()->windowHandle(), waitCeilingMs));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << "the list scrolls sideways";
    EXPECT_LE(list->widget()->width(), list->viewport()->width()) << "the list is wider than its view";
    EXPECT_EQ(clippedTexts(list->viewport()), QStringList());

    const QString name = QStringLiteral("%1 (%2)").arg(kIssuer, kAccount);
    bool cut = false;
    EXPECT_TRUE(showsTokenWithin(row, kIssuer, kAccount, &cut));
    EXPECT_TRUE(cut) << "the name is longer than the window";
    EXPECT_EQ(userTooltip(row), name);
    EXPECT_EQ(row->accessibleName(), name);
}

INSTANTIATE_TEST_SUITE_P(Lists, LongRows, ::testing::ValuesIn(kLongRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Two tokens of one long issuer, told apart by their accounts.
const QString kSharedIssuer = QStringLiteral("Initech Global Holdings and Partners International Services");
const QString kAccounts[] = {QStringLiteral("alice@initech.example"), QStringLiteral("bob@initech.example")};

// The link of the shared issuer's token for `account`, with the secret of RunningApp::secret(`secret`).
QString sharedIssuerLink(const QString& account, int secret)
{
    const auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    return QStringLiteral("otpauth://totp/%1:%2?secret=%3&issuer=%1")
        .arg(encoded(kSharedIssuer), encoded(account), RunningApp::secret(secret));
}

// Both tokens' links opened at once; `secret` 0 and 1 are the secrets the stored ones have.
void openSharedIssuerLinks(RunningApp& app, int secret)
{
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    app.delegate().handleRequest(
        LaunchRequest{false, {sharedIssuerLink(kAccounts[0], secret), sharedIssuerLink(kAccounts[1], secret + 1)}});
}

struct SharedIssuerCase
{
    ORVANE_ROW_NAME(SharedIssuerCase)
    const char* name;
    // Whether both tokens are stored (local, with RunningApp::secret(0) and (1)) before the start, and the cloud
    // keychain holds them too.
    bool stored;
    bool alsoInTheCloud;
    void (*open)(RunningApp&);
    // The list's scroll area and, in it, the pattern of the two rows' names.
    const char* list;
    const char* rows;
};

const SharedIssuerCase kSharedIssuerRows[] = {
    {"ReviewOfNewTokens", false, false, [](RunningApp& app) { openSharedIssuerLinks(app, 5); }, "importReviewScroll",
     "importCheck_\\d+"},
    {"ReviewReplacingStoredTokens", true, false, [](RunningApp& app) { openSharedIssuerLinks(app, 5); },
     "importReviewScroll", "importCheck_\\d+"},
    {"ReviewOfTokensAlreadyStored", true, false, [](RunningApp& app) { openSharedIssuerLinks(app, 0); },
     "importReviewScroll", "importDuplicate_\\d+"},
    {"MoveTokens", true, false, openLocalMoveTokens, "tokenScroll", "tokenToggle"},
    {"MoveTokensDuplicates", true, true, openLocalMoveTokens, "tokenScroll", "duplicateName"},
};

class SharedIssuerRows : public ::testing::TestWithParam<SharedIssuerCase>
{
};

// At the window's least width the issuer gives way, not the accounts: the two rows paint two lines, each ending in
// its whole account, the issuer's beginning before it.
TEST_P(SharedIssuerRows, ReadApartAtTheLeastWidth)
{
    const SharedIssuerCase& c = GetParam();
    RunningApp::Options options{.cloudAccount = c.alsoInTheCloud, .localTokens = 1};
    if (c.stored) {
        options.localTokens = 2;
        options.localNames = {{kSharedIssuer, kAccounts[0]}, {kSharedIssuer, kAccounts[1]}};
    }
    RunningApp app(options);
    if (c.alsoInTheCloud) {
        // Written before the event loop first runs, where the keychains are read.
        const TokenKeychain& store = app.device().tokens().tokenKeychain();
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(keychainSetup::addToKeychain(
                store,
                *TokenModel::make(kAccounts[i], kSharedIssuer, tokenPeriods::standard, tokenDigits::standard,
                                  tokenAlgorithms::standard, i, RunningApp::secret(i), 1),
                i));
    }
    ASSERT_NO_FATAL_FAILURE(c.open(app));
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromLatin1(c.rows)));
    QScrollArea* list = nullptr;
    const auto rows = [&] {
        QList<QWidget*> shown;
        list = RunningApp::find<QScrollArea>(QString::fromLatin1(c.list));
        if (list && list->widget())
            for (QWidget* row : list->widget()->findChildren<QWidget*>(pattern))
                if (row->isVisible())
                    shown.append(row);
        return shown;
    };
    WAIT_UNTIL(rows().size() == 2);
    QWidget* window = list->window();
    window->resize(window->minimumSize());
    WAIT_UNTIL(window->width() == window->minimumWidth());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->windowHandle(), waitCeilingMs));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    // Each row's painted line and the room it had.
    QList<std::pair<QString, int>> lines;
    for (QWidget* row : rows()) {
        const QList<PaintedText> painted = paintedTexts(row);
        ASSERT_EQ(painted.size(), 1) << row->objectName().toStdString() << " paints one line";
        const PaintedText& line = painted.first();
        EXPECT_LE(line.box.right(), row->width() + 1) << '"' << line.text.toStdString() << "\" passes its row's edge";
        lines.append({line.text, shownText(row).second});
    }
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NE(lines.at(0).first, lines.at(1).first) << "the two rows read alike";
    const QFontMetrics metrics = rows().first()->fontMetrics();
    for (const QString& account : kAccounts) {
        const QString ending = QStringLiteral(" (%1)").arg(account);
        const auto at =
            std::find_if(lines.cbegin(), lines.cend(), [&](const auto& line) { return line.first.endsWith(ending); });
        ASSERT_NE(at, lines.cend()) << "no row ends in \"" << ending.toStdString() << "\": \""
                                    << lines.at(0).first.toStdString() << "\", \"" << lines.at(1).first.toStdString()
                                    << '"';
        const auto& [line, room] = *at;
        const QString issuer = line.chopped(ending.size());
        ASSERT_TRUE(issuer.endsWith(QChar(u'\u2026')) && kSharedIssuer.startsWith(issuer.chopped(1)))
            << '"' << line.toStdString() << "\" does not show the issuer's beginning cut with \"…\"";
        // The issuer gave way no more than the account needed: one word character more would not fit.
        qsizetype more = issuer.size() - 1;
        while (more < kSharedIssuer.size() && kSharedIssuer.at(more).isSpace())
            ++more;
        const QString longer = kSharedIssuer.left(more + 1) + QChar(u'\u2026') + ending;
        EXPECT_GT(metrics.horizontalAdvance(longer), room)
            << '"' << line.toStdString() << "\" cuts more of the issuer than " << room << " px need";
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, SharedIssuerRows, ::testing::ValuesIn(kSharedIssuerRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The edit form's Username, which the keyboard is not in, shows a long name from its first letter, as it reads, not
// scrolled to its end.
TEST(LongNames, TheEditFormShowsTheUsernameFromItsStart)
{
    RunningApp app(withLongNames());
    TokenUIModel& tokens = app.device().tokens();
    ASSERT_TRUE(userSelectToken(app, tokens.tokenListIds().first()));
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::editToken));
    QLineEdit* edit = nullptr;
    WAIT_UNTIL((edit = RunningApp::find<QLineEdit>(QStringLiteral("usernameField"))));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit->window()->windowHandle(), waitCeilingMs));
    ASSERT_EQ(edit->text(), kAccount);
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(kAccount), edit->width()) << "the field fits the whole name";
    ASSERT_FALSE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), 0);
    // The first letter stands whole at the field's start.
    EXPECT_LE(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(),
              edit->contentsRect().left() + edit->textMargins().left() + 4);
}

} // namespace
