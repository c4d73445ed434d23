// The drop-down's token content: compact tiles by preference, its bar only while the shell shows it, copying by
// click and Return that closes the drop-down, and the empty view in place of an empty list.
#include "app/tokens/DropDownTokenList.h"

#include "app/tokens/CountdownBar.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "tests/app/tokens/TokenViewFixture.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// Two tokens are stored and loaded into the model before each test, and build() runs separately so
// a test can set preferences before any view exists.
class DropDownTokenListTest : public TokenViewFixture
{
protected:
    DropDownTokenListTest()
    {
        a = store(QStringLiteral("Alpha"), QStringLiteral("alice"), QStringLiteral("GEZDGNBV"), 0);
        b = store(QStringLiteral("Bravo"), QStringLiteral("bob"), QStringLiteral("MFRGGZDF"), 1);
        // The model holds both tokens before any view is built, so the list's first fill already
        // has two tiles.
        list.loadTokens();
        dropDownShown = true;
    }

    void build()
    {
        // The window is a frameless tool window like a drop-down. Calling build() again replaces
        // the unique_ptr, which deletes the previous window and the list inside it.
        window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        auto* layout = new QVBoxLayout(window.get());
        tokens = new DropDownTokenList(
            services,
            [this](QWidget* parent) {
                // The count lets tests tell whether an empty view was built, and how many times.
                ++emptyViewsBuilt;
                auto* welcome = new QLabel(QStringLiteral("welcome"), parent);
                welcome->setObjectName(QStringLiteral("welcomePage"));
                return welcome;
            },
            window.get());
        layout->addWidget(tokens);
        window->resize(280, 400);
    }

    void showAndFocus()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        // The window must be active so that the keys sent by userKeyIn reach the list.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), waitCeilingMs));
    }

    TokenModelPtr a, b;
    std::unique_ptr<QWidget> window;
    DropDownTokenList* tokens = nullptr;
    int emptyViewsBuilt = 0;
};

TEST_F(DropDownTokenListTest, TilesAreCompactByPreferenceWhenTheDropDownOpens)
{
    for (const bool small : {true, false}) {
        prefs.insert(QStringLiteral("toolbarSmallTokens"), small);
        // Each pass builds a fresh window after setting the preference, so the first showing reads
        // the new value.
        build();
        showAndFocus();
        ASSERT_EQ(tokens->list()->tiles().size(), 2);
        for (TokenTile* tile : tokens->list()->tiles())
            EXPECT_EQ(tile->isCompact(), small) << tile->codeText().toStdString();
        // The preference is read again at every opening.
        window->hide();
        // The preference is flipped while the window is hidden; only the first tile is checked
        // after it shows again.
        prefs.insert(QStringLiteral("toolbarSmallTokens"), !small);
        window->show();
        EXPECT_EQ(tokens->list()->tiles().first()->isCompact(), !small);
    }
}

TEST_F(DropDownTokenListTest, TheBarShowsOnlyWhileTheShellSaysSo)
{
    build();
    showAndFocus();
    EXPECT_FALSE(tokens->bar()->isVisible());
    tokens->setProgressShown(true);
    EXPECT_TRUE(tokens->bar()->isVisible());
    tokens->setProgressShown(false);
    EXPECT_FALSE(tokens->bar()->isVisible());
}

TEST_F(DropDownTokenListTest, ClickAndReturnCopyThenCloseTheDropDown)
{
    build();
    showAndFocus();
    ASSERT_TRUE(userClick(tokens->list()->tile(b->id)));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Bravo"));
    // The pasteboard holds the copied code of six characters, not the issuer.
    EXPECT_EQ(pasteboard.string().size(), 6);
    EXPECT_EQ(dropDownCloses, 0) << "the result shows before the drop-down goes";
    // The close waits on the fixture's clock, so advancing it 0.6 s lets the pending close fire;
    // before that the count stays at 0.
    clock.advance(0.6);
    EXPECT_EQ(dropDownCloses, 1);

    // A known string lets the next check prove that Return replaced it.
    pasteboard.setSecretString(QStringLiteral("kept"));
    // Up moves the selection from Bravo, the token clicked last, to Alpha.
    ASSERT_TRUE(userKeyIn(window.get(), Qt::Key_Up));
    ASSERT_EQ(list.SelectedToken(), a->id);
    ASSERT_TRUE(userKeyIn(window.get(), Qt::Key_Return));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Alpha"));
    EXPECT_NE(pasteboard.string(), QStringLiteral("kept"));
    clock.advance(0.6);
    EXPECT_EQ(dropDownCloses, 2);
}

TEST_F(DropDownTokenListTest, AHiddenDropDownLeavesReturnToTheWindowWithFocus)
{
    build(); // built, never shown: the shell keeps it across openings
    auto main = std::make_unique<QWidget>();
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), waitCeilingMs));
    pasteboard.setSecretString(QStringLiteral("kept"));
    // From the model: the main window's list, where a user selects, is not built here.
    list.selectToken(a->id);
    // Return sent to another window must neither copy from the hidden drop-down nor close it.
    ASSERT_TRUE(userKeyIn(main.get(), Qt::Key_Return));
    EXPECT_EQ(pasteboard.string(), QStringLiteral("kept"));
    EXPECT_EQ(dropDownCloses, 0);
}

TEST_F(DropDownTokenListTest, AnEmptyListShowsTheEmptyViewUntilATokenComes)
{
    build();
    showAndFocus();
    EXPECT_TRUE(tokens->list()->isVisible());
    list.loadTokens(); // a reload passes through an empty list
    // processEvents lets any queued switch to the empty view happen before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(emptyViewsBuilt, 0) << "a reload flashed the empty view";
    list.deleteToken(a->id);
    list.deleteToken(b->id);
    // Deleting both tokens empties the list for real, so the factory runs exactly once.
    WAIT_UNTIL(tokens->emptyView() != nullptr);
    EXPECT_TRUE(tokens->emptyView()->isVisible());
    EXPECT_FALSE(tokens->list()->isVisible());
    EXPECT_EQ(emptyViewsBuilt, 1);

    // A QPointer becomes null when its widget is deleted. This shows the empty view is destroyed,
    // not just hidden, once a token arrives.
    const QPointer<QWidget> welcome = tokens->emptyView();
    list.saveToken(makeToken(QStringLiteral("Charlie"), QStringLiteral("carol"), QStringLiteral("ONSWG4TF")));
    WAIT_UNTIL(tokens->emptyView() == nullptr);
    EXPECT_TRUE(tokens->list()->isVisible());
    EXPECT_EQ(tokens->list()->tiles().size(), 1);
    WAIT_UNTIL(welcome.isNull()); // built afresh the next time the list empties
}

} // namespace
