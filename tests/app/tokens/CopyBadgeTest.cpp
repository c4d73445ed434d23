// The badge that confirms a copy shows whole, also over the short list of a drop-down with two tokens, normal or
// compact: copied by the keys in the program as main() assembles it, its rectangle lies within what the list and the
// window around it leave visible. Inside it the symbol, the word and the copied name each keep a box of their own and
// show whole in it, or, for a name too long for its lines, cut with "…".
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownWindow.h"
#include "app/tokens/CopyOverlay.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "framework/ui/Elide.h"
#include "framework/ui/ElidedLabel.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/StoppedClock.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// What of `widget` its parents up to the window leave on screen, in the window's coordinates.
QRect shownPart(const QWidget* widget)
{
    const QWidget* window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return shown;
}

struct BadgeCase
{
    const char* name;
    ORVANE_ROW_NAME(BadgeCase)
    bool compactTiles;
};

const BadgeCase kCases[] = {{"NormalTiles", false}, {"CompactTiles", true}};

class CopyBadge : public ::testing::TestWithParam<BadgeCase>
{
};

TEST_P(CopyBadge, ShowsWholeInADropDownOfTwoTokens)
{
    RunningApp app({.defaults = {{QStringLiteral("launchAsToolbar"), true},
                                 {QStringLiteral("toolbarSmallTokens"), GetParam().compactTiles}},
                    .trayAvailable = true,
                    .localTokens = 2});
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    ASSERT_NE(dropDown, nullptr);
    dropDown->activateWindow();
    WAIT_UNTIL(dropDown->isActiveWindow());
    TokenListView* list = nullptr;
    WAIT_UNTIL((list = RunningApp::find<TokenListView>(QStringLiteral("dropDownTokenList"))));
    WAIT_UNTIL(QApplication::focusWidget() == list);

    ASSERT_TRUE(userKey(list, Qt::Key_Down));
    ASSERT_TRUE(userKey(list, Qt::Key_C, Qt::ControlModifier));
    CopyOverlay* badge = list->overlay();
    WAIT_UNTIL(badge->isVisible());
    const QRect whole(badge->mapTo(dropDown, QPoint(0, 0)), badge->size());
    const QRect shown = shownPart(badge);
    EXPECT_TRUE(shown == whole) << "shows " << shown.height() << " of its " << whole.height() << " px in a list "
                                << list->height() << " px high";
}

INSTANTIATE_TEST_SUITE_P(Tiles, CopyBadge, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The drop-down, open as the tray icon opens it, with the keyboard on its list.
TokenListView* openDropDown(RunningApp& app)
{
    app.delegate().togglePopupWindow(DropDownController::Sender::trayIcon);
    DropDownWindow* dropDown = app.delegate().dropDownWindow();
    if (!dropDown)
        return nullptr;
    dropDown->activateWindow();
    TokenListView* list = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                return dropDown->isActiveWindow() &&
                       (list = RunningApp::find<TokenListView>(QStringLiteral("dropDownTokenList"))) &&
                       QApplication::focusWidget() == list;
            },
            waitCeilingMs))
        return nullptr;
    return list;
}

// The drop-down over two tokens of these issuers, open with the keyboard on its list (`list`, null when it did not
// take it). The clock stands mid-period: a copy in a code's last seconds would be refused with a picture of its own.
struct TwoTokenDropDown
{
    TwoTokenDropDown(const QString& first, const QString& second)
        : app({.defaults = {{QStringLiteral("launchAsToolbar"), true}},
               .trayAvailable = true,
               .localTokens = 2,
               .clock = &clock,
               .localNames = {{first, QStringLiteral("carol@example.com")},
                              {second, QStringLiteral("dave@example.com")}}}),
          list(openDropDown(app))
    {
    }

    StoppedClock clock{1'700'000'012.0};
    RunningApp app;
    TokenListView* list;
};

// Every line of `label` lies within its box, and all of them together too.
::testing::AssertionResult linesFit(const QLabel* label)
{
    const QRect box = label->contentsRect();
    const QSize taken = label->fontMetrics().size(0, label->text());
    if (taken.width() > box.width() || taken.height() > box.height())
        return ::testing::AssertionFailure()
               << '"' << label->text().toStdString() << "\" takes " << taken.width() << " x " << taken.height()
               << " px of " << box.width() << " x " << box.height();
    return ::testing::AssertionSuccess();
}

// The name's lines, broken at blanks or inside a word too long for a line, read the beginning of `whole` and "…".
::testing::AssertionResult cutWithAnEllipsis(const QLabel* name, const QString& whole)
{
    QString shown = name->text();
    shown.remove(u'\n').remove(u' ');
    if (!shown.endsWith(QChar(Elide::ellipsis)))
        return ::testing::AssertionFailure() << '"' << name->text().toStdString() << "\" is cut without \"…\"";
    shown.chop(1);
    if (!QString(whole).remove(u' ').startsWith(shown))
        return ::testing::AssertionFailure() << '"' << name->text().toStdString() << "\" is not the name's beginning";
    return ::testing::AssertionSuccess();
}

struct NameCase
{
    const char* name;
    ORVANE_ROW_NAME(NameCase)
    const char* issuer;
    bool cut; // too long for the badge's lines
};

const NameCase kNames[] = {
    {"Short", "Example", false},
    {"ManyWords", "Very Long Issuer Name Corporation International", true},
    {"OneLongWord", "VeryLongIssuerNameCorporationInternational", true},
};

class CopyBadgeParts : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(CopyBadgeParts, ShowWholeOrCutWithAnEllipsisWithoutOverlapping)
{
    const NameCase& row = GetParam();
    const QString issuer = QString::fromUtf8(row.issuer);
    // Both of the issuer: Down goes to either, as the drop-down opens on the first or none.
    TwoTokenDropDown dropDown(issuer, issuer);
    TokenListView* list = dropDown.list;
    ASSERT_NE(list, nullptr) << "the drop-down's list did not take the keyboard";
    ASSERT_TRUE(userKey(list, Qt::Key_Down));
    ASSERT_TRUE(userKey(list, Qt::Key_C, Qt::ControlModifier));
    CopyOverlay* badge = list->overlay();
    WAIT_UNTIL(badge->isVisible());
    ASSERT_EQ(badge->message(), QStringLiteral("Copied\n") + issuer);

    const QStringList clipped = clippedTexts(badge);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u"; ").toStdString();
    const auto* symbol = badge->findChild<QWidget*>(QStringLiteral("copyOverlaySymbol"));
    const auto* word = badge->findChild<QLabel*>(QStringLiteral("copyOverlayWord"));
    const auto* name = badge->findChild<QLabel*>(QStringLiteral("copyOverlayName"));
    ASSERT_TRUE(symbol && word && name) << "the badge shows no symbol, word and name of their own";
    const QList<const QWidget*> parts{symbol, word, name};
    for (const QWidget* part : parts) {
        EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
        EXPECT_TRUE(badge->rect().contains(part->geometry()))
            << part->objectName().toStdString() << " reaches past the badge";
    }
    for (qsizetype i = 0; i < parts.size(); ++i)
        for (qsizetype j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                << parts[i]->objectName().toStdString() << " overlaps " << parts[j]->objectName().toStdString();

    EXPECT_EQ(word->text(), QStringLiteral("Copied"));
    EXPECT_TRUE(linesFit(word));
    EXPECT_TRUE(linesFit(name));
    // Broken at blanks or inside a word too long for a line, the lines read the name, or its beginning and "…".
    if (row.cut) {
        EXPECT_TRUE(cutWithAnEllipsis(name, issuer));
        EXPECT_GT(name->text().count(u'\n'), 0) << "the name takes one line where it has room for more";
    } else {
        EXPECT_EQ(QString(name->text()).remove(u'\n').remove(u' '), QString(issuer).remove(u' '));
    }
    EXPECT_EQ(name->accessibleName(), issuer);
}

INSTANTIATE_TEST_SUITE_P(Names, CopyBadgeParts, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

// The badge names the copied token while it is away and comes back the same size for a name as long as the last: the
// new name shows cut to the badge's lines, not whole past them.
TEST(CopyBadgeAgain, ANameGivenWhileTheBadgeIsAwayIsCutWhenItComesBack)
{
    const QString first = QStringLiteral("Very Long Issuer Name Corporation International");
    const QString second = QStringLiteral("Another Lengthy Issuer Name Consortium Worldwide");
    TwoTokenDropDown dropDown(first, second);
    TokenListView* list = dropDown.list;
    ASSERT_NE(list, nullptr) << "the drop-down's list did not take the keyboard";
    ASSERT_EQ(list->tiles().size(), 2);
    const auto* top = list->tiles().front()->findChild<ElidedLabel*>(QStringLiteral("tokenIssuer"));
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(userKey(list, Qt::Key_Down));
    ASSERT_TRUE(userKey(list, Qt::Key_C, Qt::ControlModifier));
    CopyOverlay* badge = list->overlay();
    WAIT_UNTIL(badge->isVisible());
    const QString copied = badge->message().section(u'\n', 1);
    WAIT_UNTIL(!badge->isVisible());

    // The other token: below the top one, or above the bottom one.
    ASSERT_TRUE(userKey(list, copied == top->fullText() ? Qt::Key_Down : Qt::Key_Up));
    ASSERT_TRUE(userKey(list, Qt::Key_C, Qt::ControlModifier));
    const QString other = copied == first ? second : first;
    WAIT_UNTIL(badge->isVisible() && badge->message() == QStringLiteral("Copied\n") + other);
    const auto* name = badge->findChild<QLabel*>(QStringLiteral("copyOverlayName"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(linesFit(name));
    EXPECT_TRUE(cutWithAnEllipsis(name, other));
}

} // namespace
