// The token list on screen (offscreen): keys with two lists alive, the copy overlay, drag reordering on every tile,
// the delete confirmation, and the tiles' codes and colours.
#include "app/tokens/TokenListView.h"

#include "app/tokens/CopyOverlay.h"
#include "app/tokens/CountdownBar.h"
#include "app/tokens/DragMoveRule.h"
#include "app/tokens/TokenActions.h"
#include "app/tokens/TokenTile.h"
#include "framework/ui/Palette.h"
#include "tests/app/tokens/TokenViewFixture.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string_view>

namespace {

class TokenListViewTest : public TokenViewFixture
{
protected:
    TokenListViewTest()
    {
        a = store(QStringLiteral("Alpha"), QStringLiteral("alice"), QStringLiteral("GEZDGNBV"), 0);
        b = store(QStringLiteral("Bravo"), QStringLiteral("bob"), QStringLiteral("MFRGGZDF"), 1);
        c = store(QStringLiteral("Charlie"), QStringLiteral("carol"), QStringLiteral("ONSWG4TF"), 2);
        d = store(QStringLiteral("Delta"), QStringLiteral("dave"), QStringLiteral("GEYTEMZU"), 3);
        list.loadTokens();
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setObjectName(QStringLiteral("mainWindow"));
        auto* layout = new QVBoxLayout(mainWindow.get());
        mainList = new TokenListView(services, TokenPlace::mainWindow, mainWindow.get());
        layout->addWidget(mainList);
        mainWindow->resize(420, 500);
    }

    void showMain()
    {
        mainWindow->show();
        QApplication::setActiveWindow(mainWindow.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get(), waitCeilingMs));
    }

    // A text field in the main window with the keyboard, as when the user is typing there.
    QLineEdit* focusTextField()
    {
        auto* field = new QLineEdit(mainWindow.get());
        mainWindow->layout()->addWidget(field);
        field->show();
        EXPECT_TRUE(userClick(field));
        EXPECT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }, waitCeilingMs))
            << "the text field never took the keyboard";
        return field;
    }

    // The drop-down, a second window with its own list.
    QWidget* makeDropDown()
    {
        dropDown = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(dropDown.get());
        dropList = new TokenListView(services, TokenPlace::dropDown, dropDown.get());
        layout->addWidget(dropList);
        dropDown->resize(360, 400);
        return dropDown.get();
    }

    // The tile clicked in the main window's list, which selects it there.
    void clickTile(const TokenModelPtr& token)
    {
        ASSERT_TRUE(userClick(mainList->tile(token->id)));
        ASSERT_EQ(list.SelectedToken(), token->id);
    }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_TRUE(userKeyIn(QApplication::activeWindow(), static_cast<Qt::Key>(k), modifiers));
    }

    QList<QString> issuersOnScreen() const
    {
        QList<QString> issuers;
        for (TokenTile* tile : mainList->tiles())
            issuers.append(tile->findChild<QLabel*>(QStringLiteral("tokenIssuer"))->text());
        return issuers;
    }

    TokenModelPtr a, b, c, d;
    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<QWidget> dropDown;
    TokenListView* mainList = nullptr;
    TokenListView* dropList = nullptr;
};

TEST_F(TokenListViewTest, DownMovesTheSelectionByOneWithBothListsAlive)
{
    makeDropDown()->show();
    dropDownShown = true;
    showMain();
    ASSERT_NO_FATAL_FAILURE(clickTile(a));
    key(Qt::Key_Down);
    EXPECT_EQ(list.SelectedToken(), b->id);
    key(Qt::Key_End);
    EXPECT_EQ(list.SelectedToken(), d->id);
    key(Qt::Key_Home);
    EXPECT_EQ(list.SelectedToken(), a->id);
    key(Qt::Key_Up);
    EXPECT_EQ(list.SelectedToken(), d->id) << "wraps to the last";
}

TEST_F(TokenListViewTest, AHiddenOrUnfocusedListIgnoresKeys)
{
    makeDropDown(); // built, never shown
    showMain();
    ASSERT_NO_FATAL_FAILURE(clickTile(a));
    ASSERT_NE(focusTextField(), nullptr);
    pasteboard.setSecretString(QStringLiteral("kept"));
    key(Qt::Key_Return);
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(pasteboard.string(), QStringLiteral("kept")) << "Return in a text field copied a code";
    EXPECT_FALSE(alert.isPresented()) << "Ctrl+Delete in a text field asked to delete a token";
    ASSERT_NO_FATAL_FAILURE(clickTile(a));
    key(Qt::Key_Down);
    EXPECT_EQ(list.SelectedToken(), b->id) << "exactly one list acted";
}

TEST_F(TokenListViewTest, TheDropDownsListTakesItsKeysBeforeQtCountsItActive)
{
    // The user was typing in the main window; the drop-down opens and the window system hands it the keyboard while
    // Qt still counts the main window active.
    showMain();
    ASSERT_NO_FATAL_FAILURE(clickTile(a));
    QLineEdit* field = focusTextField();
    makeDropDown()->show();
    dropDownShown = true;
    ASSERT_EQ(QApplication::activeWindow(), mainWindow.get());

    // Sent to the drop-down itself: the window system gives it the keys before Qt counts it active.
    QTest::keyClick(dropDown.get(), Qt::Key_Down);
    EXPECT_EQ(list.SelectedToken(), b->id) << "exactly one list acted";
    QTest::keyClicks(dropDown.get(), QStringLiteral("ch"));
    EXPECT_EQ(list.SelectedToken(), c->id);
    QTest::keyClick(dropDown.get(), Qt::Key_Return);
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Charlie"));
    EXPECT_EQ(pasteboard.string().size(), 6);
    clock.advance(0.6);
    EXPECT_EQ(dropDownCloses, 1);
    EXPECT_EQ(field->text(), QString());
}

TEST_F(TokenListViewTest, KeysForAnotherWindowAreNotTheDropDownsList)
{
    // The drop-down is up and active; each key is addressed to another window.
    struct Case
    {
        const char* window;
        bool mainListActs;
    };
    for (const Case& row : {Case{"main window", true}, Case{"other window", false}, Case{"modal dialog", false}}) {
        SCOPED_TRACE(row.window);
        showMain();
        makeDropDown()->show();
        dropDownShown = true;
        QApplication::setActiveWindow(dropDown.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dropDown.get(), waitCeilingMs));
        QDialog other;
        other.setModal(std::string_view(row.window) == "modal dialog");
        QWidget* target = mainWindow.get();
        if (std::string_view(row.window) != "main window") {
            other.show();
            target = &other;
        }
        // From the model: a click would make the main window the active one, and which is active is the case.
        list.selectToken(a->id);
        pasteboard.setSecretString(QStringLiteral("kept"));

        // Addressed to a window that is not the active one, which is the routing under test.
        QTest::keyClick(target, Qt::Key_Down);
        EXPECT_EQ(list.SelectedToken(), row.mainListActs ? b->id : a->id);
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(pasteboard.string() != QStringLiteral("kept"), row.mainListActs);
        clock.advance(0.6);
        EXPECT_EQ(dropDownCloses, 0) << "the drop-down's list copied";
    }
}

TEST_F(TokenListViewTest, ReturnCopiesAndASecondCopyDoesNotExtendTheOverlay)
{
    showMain();
    ASSERT_NO_FATAL_FAILURE(clickTile(b));
    key(Qt::Key_Return);
    EXPECT_EQ(pasteboard.string().size(), 6);
    EXPECT_EQ(mainList->overlay()->message(), QStringLiteral("Copied\nBravo"));
    clock.advance(1.0);
    key(Qt::Key_Down); // to Charlie, under the overlay
    ASSERT_EQ(list.SelectedToken(), c->id);
    key(Qt::Key_Return);
    EXPECT_EQ(mainList->overlay()->message(), QStringLiteral("Copied\nCharlie")) << "the picture changes at once";
    clock.advance(0.31);
    EXPECT_EQ(list.copiedTokenIssuer(), QString()) << "still gone 1.3 s after it first came up";
    EXPECT_FALSE(mainList->overlay()->isVisible());
}

TEST_F(TokenListViewTest, ClickSelectsAndCopiesOnlyWhereItShould)
{
    showMain();
    pasteboard.setSecretString(QStringLiteral("kept"));
    ASSERT_TRUE(userClick(mainList->tile(c->id)));
    EXPECT_EQ(list.SelectedToken(), c->id);
    EXPECT_EQ(pasteboard.string(), QStringLiteral("kept"));
    prefs.insert(QStringLiteral("oneClickTokenSelect"), true);
    ASSERT_TRUE(userClick(mainList->tile(d->id)));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Delta"));
    EXPECT_NE(pasteboard.string(), QStringLiteral("kept"));
}

TEST_F(TokenListViewTest, ACopyInTheLastSecondsIsRefusedAndEmptiesTheClipboard)
{
    showMain();
    pasteboard.setSecretString(QStringLiteral("123456"));
    clock.advanceTo(1'700'000'037.0); // 3 s left in the cycle
    ASSERT_TRUE(userDoubleClick(mainList->tile(a->id)));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("forbidden"));
    EXPECT_EQ(pasteboard.string(), QString()) << "an older code stayed ready to paste";
    prefs.insert(QStringLiteral("enableCopyProtection"), false);
    ASSERT_TRUE(userDoubleClick(mainList->tile(a->id)));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Alpha"));
}

// A 60-second code has 33 s left when the shared 30-second cycle has 3: it stays in its colour and is copied, by a
// double-click and by Return on the tile a click selected alike; in its own last seconds it turns red and is refused.
TEST_F(TokenListViewTest, ASixtySecondCodeFollowsItsOwnPeriod)
{
    const TokenModelPtr sixty =
        TokenModel::make(QStringLiteral("u"), QStringLiteral("Minute"), tokenPeriods::extended, tokenDigits::standard,
                         tokenAlgorithms::standard, 9, QStringLiteral("GEZDGNBVGY3TQOJQ"), 1);
    ASSERT_TRUE(keychainSetup::addToKeychain(list.tokenKeychain(), *sixty, 9));
    list.loadTokens();
    showMain();
    timer.start();
    TokenTile* tile = mainList->tile(sixty->id);
    ASSERT_TRUE(tile);
    const auto codeColour = [tile] {
        return tile->findChild<QLabel*>(QStringLiteral("tokenCode"))->palette().color(QPalette::WindowText);
    };

    // Unselected, so that the code shows its countdown colour.
    clock.advanceTo(1'700'000'067.0); // 3 s left of the shared cycle, 33 s of the minute
    clock.advance(1.0);
    EXPECT_NE(codeColour(), Palette::color(u"red.token", tile));
    clock.advanceTo(1'700'000'097.0); // 3 s left of the minute
    clock.advance(1.0);
    EXPECT_EQ(codeColour(), Palette::color(u"red.token", tile));

    pasteboard.setSecretString(QStringLiteral("kept"));
    ASSERT_TRUE(userDoubleClick(tile));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("forbidden"));
    ASSERT_TRUE(userClick(tile));
    ASSERT_EQ(list.SelectedToken(), sixty->id);
    ASSERT_TRUE(userKeyIn(mainWindow.get(), Qt::Key_Return));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("forbidden"));
    EXPECT_EQ(pasteboard.string(), QString());

    clock.advanceTo(1'700'000'127.0); // again 3 s left of the shared cycle, 33 s of the minute
    ASSERT_TRUE(userDoubleClick(tile));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Minute"));
    list.setCopiedTokenIssuer(QString());
    ASSERT_TRUE(userKeyIn(mainWindow.get(), Qt::Key_Return));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Minute"));
    timer.stop();
}

TEST_F(TokenListViewTest, EveryTileTakesTheDragRuleAndOnlyOurDragType)
{
    showMain();
    // Each tile entered in turn without letting go, which a drop through the window does not give: the view's own
    // drag rule, on this list alone.
    const auto enter = [](QWidget* target, QMimeData& data) {
        QDragEnterEvent event(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    QMimeData text;
    text.setText(a->id.toString(QUuid::WithoutBraces));
    for (TokenTile* tile : mainList->tiles())
        EXPECT_FALSE(enter(tile, text)) << "plain text from another program reorders nothing";
    EXPECT_EQ(issuersOnScreen(), QList<QString>({QStringLiteral("Alpha"), QStringLiteral("Bravo"),
                                                 QStringLiteral("Charlie"), QStringLiteral("Delta")}));

    // Alpha dragged over every other tile in turn moves one place each time.
    QMimeData ours;
    ours.setData(DragMoveRule::mimeType, a->id.toByteArray(QUuid::WithoutBraces));
    for (const TokenModelPtr& over : {b, c, d}) {
        const qsizetype before = list.tokenListIds().indexOf(a->id);
        EXPECT_TRUE(enter(mainList->tile(over->id), ours));
        EXPECT_EQ(list.tokenListIds().indexOf(a->id), before + 1);
    }
    EXPECT_EQ(issuersOnScreen(), QList<QString>({QStringLiteral("Bravo"), QStringLiteral("Charlie"),
                                                 QStringLiteral("Delta"), QStringLiteral("Alpha")}));

    // Let go over the dragged tile, where the enters above left it, as the drag that entered them would.
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &ours, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mainList->tile(a->id), &drop);
    list.loadTokens();
    EXPECT_EQ(listedIssuers(), QList<QString>({QStringLiteral("Bravo"), QStringLiteral("Charlie"),
                                               QStringLiteral("Delta"), QStringLiteral("Alpha")}))
        << "the order is stored";
    for (TokenTile* tile : mainList->tiles())
        EXPECT_TRUE(tile->findChild<QLabel*>(QStringLiteral("tokenCode"))->isVisible()) << "no tile left empty";
}

TEST_F(TokenListViewTest, TheDeleteConfirmationDeletesTheTokenItWasAskedFor)
{
    showMain();
    ASSERT_NO_FATAL_FAILURE(clickTile(b));
    key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_TRUE(alert.isPresented());
    EXPECT_EQ(alert.primaryButton->label, QStringLiteral("Delete 'Bravo'"));
    list.selectToken(d->id); // a reload moved the selection while the question was up
    ASSERT_TRUE(press(NativeAlert::Button::buttonType::destructive));
    EXPECT_EQ(listedIssuers(),
              QList<QString>({QStringLiteral("Alpha"), QStringLiteral("Charlie"), QStringLiteral("Delta")}));
    EXPECT_EQ(list.SelectedToken(), d->id);
    EXPECT_EQ(mainList->tile(b->id), nullptr);
}

TEST_F(TokenListViewTest, CancellingTheDeleteChangesNothing)
{
    showMain();
    ASSERT_NO_FATAL_FAILURE(clickTile(c));
    key(Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(press(NativeAlert::Button::buttonType::cancel));
    EXPECT_EQ(list.tokenListIds().size(), 4);
    EXPECT_EQ(list.SelectedToken(), c->id);
}

TEST_F(TokenListViewTest, TypingSelectsAndFindsARenamedToken)
{
    showMain();
    for (const char* keys : {"ch"})
        ASSERT_TRUE(userType(mainList, QString::fromLatin1(keys)));
    EXPECT_EQ(list.SelectedToken(), c->id);
    clock.advance(1);
    // An edit that keeps the number of tokens.
    auto renamed = TokenModel::make(QStringLiteral("dave"), QStringLiteral("Zulu"), tokenPeriods::standard,
                                    tokenDigits::standard, tokenAlgorithms::standard, 3, d->Secret, 1);
    list.saveToken(renamed, true);
    ASSERT_TRUE(userType(mainList, QStringLiteral("ZU")));
    EXPECT_EQ(issuerOf(list.SelectedToken()), QStringLiteral("Zulu"));
}

TEST_F(TokenListViewTest, TilesShowTheCodeOfTheMomentEvenAfterMissedPings)
{
    showMain();
    timer.start();
    ASSERT_NO_FATAL_FAILURE(clickTile(a));
    TokenTile* tile = mainList->tile(b->id); // not selected: a selected tile shows its code in the selection colour
    const auto codeAt = [&](double moment) {
        return TileRules::codeText(list.tokenList().value(b->id).get(), 2, TokenTimer::shownSecond(moment));
    };
    clock.advance(1.0);
    EXPECT_EQ(tile->codeText(), codeAt(clock.now()));
    // The loop was blocked across a code change (sleep and wake): no ping came. The next update shows the new code.
    timer.stop();
    clock.advanceTo(1'700'000'062.5);
    timer.start();
    clock.advance(1.5); // its first update came at 63.99: 6 s left
    EXPECT_EQ(tile->codeText(), codeAt(clock.now()));
    EXPECT_NE(codeAt(calmMoment), codeAt(clock.now()));
    const auto codeColour = [tile] {
        return tile->findChild<QLabel*>(QStringLiteral("tokenCode"))->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(codeColour(), Palette::color(u"grace.token", tile));
    clock.advance(3.0); // 3 s left
    EXPECT_EQ(codeColour(), Palette::color(u"red.token", tile));
    timer.stop();
}

// The selected tile is the one about to be copied: it follows a new selection colour while on screen, and shows
// its code in red in the last seconds like every other tile, in the red that reads on the selection.
TEST_F(TokenListViewTest, TheSelectedTileFollowsTheColourSettingAndWarnsInTheLastSeconds)
{
    showMain();
    timer.start();
    ASSERT_NO_FATAL_FAILURE(clickTile(a));
    TokenTile* tile = mainList->tile(a->id);
    const auto fill = [tile] { return tile->grab().toImage().pixelColor(4, tile->height() / 2); };
    const auto codeColour = [tile] {
        return tile->findChild<QLabel*>(QStringLiteral("tokenCode"))->palette().color(QPalette::WindowText);
    };
    clock.advance(1.0);
    EXPECT_EQ(fill(), Palette::color(u"token.selected.default", tile));

    prefs.insert(QStringLiteral("tokenSelectColor"), QStringLiteral("token.selected.grayblue"));
    clock.advance(1.0);
    EXPECT_EQ(fill(), Palette::color(u"token.selected.grayblue", tile));
    EXPECT_EQ(codeColour(), Palette::color(u"token.selected.grayblue.label", tile));

    timer.stop();
    clock.advanceTo(1'700'000'066.5);
    timer.start();
    clock.advance(2.0); // its first update at 67.99: 2 s left
    EXPECT_EQ(codeColour(), Palette::color(u"red.token.selected", tile));
    timer.stop();
}

// The bar follows "useProgressAnimation" whatever happens to its window, and grows with its track.
using CountdownBarTest = TokenViewFixture;

TEST_F(CountdownBarTest, AnimatesOnlyWithTheSettingAndGrowsFromWidthZero)
{
    prefs.insert(QStringLiteral("useProgressAnimation"), false);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new CountdownBar(services, TokenPlace::mainWindow, &window);
    layout->addWidget(bar);
    bar->setMaximumWidth(0);
    timer.start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, waitCeilingMs));
    EXPECT_EQ(bar->barWidth(), CountdownBarRules::minimumWidth);

    bar->setMaximumWidth(QWIDGETSIZE_MAX);
    window.resize(300, 40);
    WAIT_UNTIL(bar->width() > 200);
    clock.advance(2.0); // the countdown's first update
    EXPECT_FALSE(bar->isAnimating()) << "a resize or a ping switched the animation on";
    EXPECT_GT(bar->barWidth(), bar->width() / 4.0) << "stuck at the width of its first layout";

    prefs.insert(QStringLiteral("useProgressAnimation"), true);
    clock.advance(1.0);
    EXPECT_TRUE(bar->isAnimating());
    window.hide();
    EXPECT_FALSE(bar->isAnimating()) << "nothing ticks off screen";
    timer.stop();
}

} // namespace
