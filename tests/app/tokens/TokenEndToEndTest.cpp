// A user's day on a throw-away profile: add a token through the form, see its code (checked against liboath),
// copy it with Return, be refused in the last seconds, edit it, reorder it and delete it.
#include "app/tokens/AddTokenView.h"
#include "app/tokens/DragMoveRule.h"
#include "app/tokens/EditTokenView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenActions.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/token/Base32.h"
#include "platform/pasteboard/ClipboardPasteboard.h"
#include "tests/app/tokens/TokenViewFixture.h"
#include "tests/support/OathCode.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserDrop.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// The main window as the navigation hosts the token pages: one page at a time, built on entry.
class EndToEndTest : public TokenViewFixture
{
protected:
    EndToEndTest()
    {
        list.setPasteboard(&clipboard); // the desktop's clipboard, as the application copies
        clock.advanceTo(Clock::system().now());
        services.showTokensPage = [this] { open(QStringLiteral("tokens")); };
        services.showEditPage = [this] { open(QStringLiteral("editToken")); };
        layout = new QVBoxLayout(&window);
        window.resize(460, 560);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, waitCeilingMs));
    }

    void open(const QString& name)
    {
        delete page;
        if (name == QLatin1String("tokens"))
            page = new TokenListView(services, TokenPlace::mainWindow, &window);
        else if (name == QLatin1String("editToken"))
            page = new EditTokenView(services, &window);
        else
            page = new AddTokenView(services, &window);
        layout->addWidget(page);
        page->show();
        currentPage = name;
    }

    template <typename Page> Page* current() const { return qobject_cast<Page*>(page.data()); }

    ClipboardPasteboard clipboard;
    QWidget window;
    QVBoxLayout* layout = nullptr;
    QPointer<QWidget> page;
    QString currentPage;
};

TEST_F(EndToEndTest, AddCopyEditReorderDelete)
{
    const QString secret = QStringLiteral("JBSWY3DPEHPK3PXP");
    open(QStringLiteral("addToken"));
    auto* add = current<AddTokenView>();
    ASSERT_TRUE(userTypeInField(add->issuerField()->edit(), QStringLiteral("Example")));
    ASSERT_TRUE(userTypeInField(add->usernameField()->edit(), QStringLiteral("alice@example.com")));
    ASSERT_TRUE(userTypeInField(add->secretField()->edit(), QStringLiteral("jbsw y3dp ehpk 3pxp")));
    ASSERT_TRUE(userKey(add->secretField()->edit(), Qt::Key_Return));
    WAIT_UNTIL(currentPage == QStringLiteral("tokens"));
    ASSERT_EQ(list.tokenListIds().size(), 1);
    const QUuid id = list.tokenListIds().first();
    EXPECT_EQ(list.tokenList().value(id)->Secret, secret);

    // The shown code is liboath's for this secret at the second the countdown shows: while it is stopped, the clock's,
    // or the coming one in the last milliseconds before it.
    auto* tokens = current<TokenListView>();
    ASSERT_NE(tokens, nullptr);
    TokenTile* tile = tokens->tile(id);
    EXPECT_EQ(tile->codeText().remove(u' '), oathCode(secret, time_t(timer.shownSecond())));

    // The countdown runs, so that the tile follows the clock when it is moved past a code change below.
    timer.start();

    // Return copies the code the tile shows, liboath's for the second the countdown shows, marked for password
    // managers. Until its first update after the start that is the second it started in, though the clock, brought
    // up to the real one, may be in the next (in a new period, after the old one's protected last second).
    clock.advanceTo(Clock::system().now());
    if (TileRules::inGrace(timer.shownSecond(), 30))
        clock.advanceTo(std::ceil(clock.now() / 30.0) * 30.0 + 1.0); // out of the protected seconds
    const qint64 shown = timer.shownSecond();
    ASSERT_TRUE(userKeyIn(&window, Qt::Key_Return));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), oathCode(secret, time_t(shown)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), tile->codeText().remove(u' '));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(ClipboardPasteboard::secretHintType), ClipboardPasteboard::secretHintValue);
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Example"));

    // In the last 5 s the copy is refused and the clipboard is emptied: the code copied above must not be pasted.
    // Taken from the second copied above: the clock may stand in the last milliseconds before the next period.
    clock.advanceTo(double((shown / 30 + 1) * 30) - 3.0);
    ASSERT_TRUE(userKeyIn(&window, Qt::Key_Return));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("forbidden"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());

    // Edit it.
    TokenActions(services, id).edit();
    WAIT_UNTIL(currentPage == QStringLiteral("editToken"));
    auto* edit = current<EditTokenView>();
    ASSERT_TRUE(userRetypeField(edit->issuerField()->edit(), QStringLiteral("Example Corp")));
    ASSERT_TRUE(userKey(edit->issuerField()->edit(), Qt::Key_Return));
    WAIT_UNTIL(currentPage == QStringLiteral("tokens"));
    EXPECT_EQ(list.tokenList().value(id)->Issuer, QStringLiteral("Example Corp"));
    EXPECT_EQ(list.tokenList().value(id)->Secret, secret);

    // Reorder it below a second token.
    open(QStringLiteral("addToken"));
    add = current<AddTokenView>();
    ASSERT_TRUE(userTypeInField(add->issuerField()->edit(), QStringLiteral("Second")));
    ASSERT_TRUE(userTypeInField(add->usernameField()->edit(), QStringLiteral("bob")));
    ASSERT_TRUE(userTypeInField(add->secretField()->edit(), QStringLiteral("GEZDGNBVGY3TQOJQ")));
    ASSERT_TRUE(userKey(add->secretField()->edit(), Qt::Key_Return));
    WAIT_UNTIL(currentPage == QStringLiteral("tokens"));
    ASSERT_EQ(list.tokenListIds().size(), 2);
    const QUuid second = list.tokenListIds().last();
    tokens = current<TokenListView>();
    QMimeData dragged;
    dragged.setData(DragMoveRule::mimeType, id.toByteArray(QUuid::WithoutBraces));
    ASSERT_TRUE(userDrop(tokens->tile(second), dragged));
    list.loadTokens();
    EXPECT_EQ(list.tokenListIds(), QList<QUuid>({second, id}));

    // Delete it.
    ASSERT_TRUE(userClick(tokens->tile(id)));
    ASSERT_EQ(list.SelectedToken(), id);
    ASSERT_TRUE(userKeyIn(&window, Qt::Key_Delete, Qt::ControlModifier));
    ASSERT_TRUE(press(NativeAlert::Button::buttonType::destructive));
    EXPECT_EQ(list.tokenListIds(), QList<QUuid>({second}));
    EXPECT_EQ(list.SelectedToken(), second);
    timer.stop();
}

} // namespace
