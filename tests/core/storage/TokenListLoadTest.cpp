/*
 * Tests how the token list model loads tokens from the keychain, orders them, keeps a selection,
 * copies codes and hashes the list. Each test works on the fixture's `list`, filled through
 * `store` (a token with an optional row index and sync flag) or `storeItem` (raw JSON text and
 * password). The fixture records every published property name in `published`, and records alerts,
 * the root object's error state and the pasteboard. Most tests call `loadTokens` before selecting
 * or copying, because those operations only see ids from the last load.
 */
#include "core/common/NativeAlert.h"
#include "core/common/StringExt.h"
#include "tests/core/storage/TokenListFixture.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/OathCode.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Decodes leniently only: its last character carries stray bits, so no repair can save it.
const QString undecodable = QStringLiteral("JBSWY3DPEHPK3PXPAB");

// Adds nothing to the fixture; it only groups the loading tests, and the list-hash test at the end
// of the file.
class TokenListLoad : public TokenListFixture
{
};

TEST_F(TokenListLoad, EmptyKeychainPublishesZeroAndNoAlert)
{
    list.loadTokens();
    EXPECT_EQ(list.tokensLoaded(), 0);
    EXPECT_TRUE(list.tokenList().isEmpty());
    EXPECT_TRUE(list.tokenListIds().isEmpty());
    // Without tokens the order is tokenList, tokenListIds, tokensLoaded, and no SelectedToken is
    // published because there is nothing to select; compare the non-empty order checked below.
    EXPECT_EQ(published, (QStringList{u"tokenList"_s, u"tokenListIds"_s, u"tokensLoaded"_s}));
    EXPECT_FALSE(alert.isPresented());
    EXPECT_EQ(root.appStateError, appStateErrors::ok);
}

TEST_F(TokenListLoad, ListsByRowIndexKeepingKeychainOrderForTiesAndSelectsTheFirst)
{
    // Before any load the count is -1, which differs from the 0 that an empty keychain gives.
    EXPECT_EQ(list.tokensLoaded(), -1);
    // The last argument is the row index. Stored as C, B1, A, B2, the list is sorted to A, B1, B2,
    // C, and B1 and B2 share index 1 so their keychain order decides between them.
    store(QStringLiteral("C"), QStringLiteral("u"), secretC, 2);
    store(QStringLiteral("B1"), QStringLiteral("u"), secretB, 1);
    store(QStringLiteral("A"), QStringLiteral("u"), secretA, 0);
    store(QStringLiteral("B2"), QStringLiteral("u"), QStringLiteral("ONSWG4TFOQ======"), 1);

    list.loadTokens();

    EXPECT_EQ(listedIssuers(), (QList<QString>{u"A"_s, u"B1"_s, u"B2"_s, u"C"_s}));
    EXPECT_EQ(list.tokensLoaded(), 4);
    EXPECT_EQ(list.tokenList().size(), 4);
    // After a load with no earlier selection, the first listed id becomes the selection.
    EXPECT_EQ(list.SelectedToken(), list.tokenListIds().first());
    // Published once, as read: no empty list first.
    EXPECT_EQ(published, (QStringList{u"tokenListIds"_s, u"tokenList"_s, u"tokensLoaded"_s, u"SelectedToken"_s}));
}

TEST_F(TokenListLoad, ReadsOnlyTheKeychainTheRootObjectNames)
{
    store(QStringLiteral("Cloud"), QStringLiteral("u"), secretA, 0, 1);
    store(QStringLiteral("Local"), QStringLiteral("u"), secretB, 0, 0);

    list.loadTokens();
    EXPECT_EQ(listedIssuers(), QList<QString>{u"Cloud"_s});
    EXPECT_EQ(list.tokenList().value(list.tokenListIds().first())->Synchronizable, 1);

    // Switching sync off makes the next load read only the other keychain, and its result replaces
    // the list instead of adding to it.
    root.setICloudEnabled(false);
    list.loadTokens();
    EXPECT_EQ(listedIssuers(), QList<QString>{u"Local"_s});
    EXPECT_EQ(list.tokenList().value(list.tokenListIds().first())->Synchronizable, 0);
}

TEST_F(TokenListLoad, SkipsItemsThatAreNoTokenAndKeepsTheFirstOfAnId)
{
    const TokenModelPtr padded = makeToken(QStringLiteral("Padded"), QStringLiteral("u"), secretA, 0);
    storeItem(padded->TokenID, QStringLiteral(" \n") + padded->jsonText(false) + QStringLiteral("\n\t "),
              QStringLiteral("jbswy3dpehpk3pxp\n"));
    // A JSON array wrapping a valid token is not an object, so the item is skipped.
    storeItem(QStringLiteral("array"), QStringLiteral("[") + padded->jsonText(false) + QStringLiteral("]"), secretB);
    storeItem(QStringLiteral("text"), QStringLiteral("not json"), secretB);
    storeItem(QStringLiteral("empty"), QString(), secretB);
    QString missingMember = padded->jsonText(false);
    // Renaming the warningLine member leaves a member missing, so this item is skipped too.
    missingMember.replace(QStringLiteral("\"warningLine\""), QStringLiteral("\"note\""));
    storeItem(QStringLiteral("missing"), missingMember, secretB);
    // A second item under another account that carries the same id.
    storeItem(QStringLiteral("same id"),
              padded->jsonText(false).replace(QStringLiteral("Padded"), QStringLiteral("Twin")), secretC);

    list.loadTokens();

    ASSERT_EQ(listedIssuers(), QList<QString>{u"Padded"_s});
    const TokenModelPtr listed = list.tokenList().value(padded->id);
    EXPECT_EQ(listed->Secret, secretA) << "upper-cased and trimmed";
    EXPECT_EQ(list.tokensLoaded(), 1);
    EXPECT_EQ(root.appStateError, appStateErrors::ok);
}

TEST_F(TokenListLoad, ASecretWithASuperfluousLastCharacterIsRepairedInTheKeychain)
{
    const TokenModelPtr token = store(QStringLiteral("Long"), QStringLiteral("u"), secretA + u'A');
    list.loadTokens();
    ASSERT_EQ(listedIssuers(), QList<QString>{u"Long"_s});
    EXPECT_EQ(list.tokenList().value(token->id)->Secret, secretA);
    EXPECT_EQ(readItem(token->TokenID)->password, secretA);

    // A whole padding is stored repaired by the first load, so no later load repairs it again.
    const TokenModelPtr padded = store(QStringLiteral("Foo"), QStringLiteral("u"), QStringLiteral("MZXW6YTBOI======"));
    list.loadTokens();
    EXPECT_EQ(readItem(padded->TokenID)->password, QStringLiteral("MZXW6YTBOI"));
    EXPECT_EQ(list.tokenList().value(padded->id)->Secret, QStringLiteral("MZXW6YTBOI"));
}

TEST_F(TokenListLoad, OneBadSecretIsLeftOutWithASingularAlertAndNoSecretInTheLog)
{
    store(QStringLiteral("Good1"), QStringLiteral("u"), secretA, 0);
    store(QStringLiteral("Bad"), QStringLiteral("mallory"), undecodable, 1);
    store(QStringLiteral("Good2"), QStringLiteral("u"), secretB, 2);

    // The variable is static so the lambda can reach it without a capture; only a capture-free
    // lambda converts to the function pointer that qInstallMessageHandler takes.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged.append(text); });
    list.loadTokens();
    // The previous handler is restored before any assertion runs, so later test output is not
    // collected into `logged`.
    qInstallMessageHandler(previous);

    EXPECT_EQ(listedIssuers(), (QList<QString>{u"Good1"_s, u"Good2"_s}));
    EXPECT_EQ(root.appStateError, appStateErrors::error);
    const QString log = logged.join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("Bad (mallory)"))) << log.toStdString();
    // The log names the token by issuer and account, and must not contain the secret in any letter
    // case.
    EXPECT_FALSE(log.contains(undecodable, Qt::CaseInsensitive)) << log.toStdString();

    ASSERT_TRUE(alert.isPresented());
    EXPECT_EQ(alert.title, QStringLiteral("Error decoding Secret"));
    EXPECT_EQ(alert.text,
              QStringLiteral("Secret for token:\n - Bad (mallory)\n is not a valid base32 Uppercased String."));
    EXPECT_TRUE(alert.explain.startsWith(QStringLiteral("Add this token again with its secret ")));
    EXPECT_TRUE(alert.explain.endsWith(QStringLiteral("\n\nCloud synchronisation is halted until no unreadable "
                                                      "token is left.")));
}

TEST_F(TokenListLoad, OnlyBadSecretsEndFatalWithAPluralAlertAndKeepTheSelection)
{
    // A selection of nilID is set before loading, to show that a load listing nothing leaves it as
    // it was.
    list.setSelectedToken(nilID);
    store(QStringLiteral("Bad1"), QStringLiteral("u1"), undecodable, 0);
    store(QStringLiteral("Bad2"), QStringLiteral("u2"), QStringLiteral("JBSWY3DPEHPK3PX1"), 1);

    list.loadTokens();

    EXPECT_EQ(list.tokensLoaded(), 0);
    EXPECT_TRUE(list.tokenListIds().isEmpty());
    EXPECT_EQ(list.SelectedToken(), nilID);
    EXPECT_EQ(root.appStateError, appStateErrors::fatal);
    EXPECT_EQ(alert.title, QStringLiteral("Error decoding Secrets"));
    EXPECT_EQ(
        alert.text,
        QStringLiteral("Secrets for tokens:\n - Bad1 (u1)\n- Bad2 (u2)\n are not a valid base32 Uppercased String."));
    EXPECT_TRUE(alert.explain.startsWith(QStringLiteral("Add these tokens again with their secrets ")));

    // Sync stays halted while a bad item is left, whatever else the keychain holds.
    store(QStringLiteral("Good"), QStringLiteral("u"), secretA, 2);
    // Once a good token is present the state drops from fatal to error, not to ok, while a bad
    // item remains.
    list.loadTokens();
    EXPECT_EQ(root.appStateError, appStateErrors::error);
}

TEST_F(TokenListLoad, ReloadKeepsAListedSelection)
{
    store(QStringLiteral("A"), QStringLiteral("u"), secretA, 0);
    const TokenModelPtr b = store(QStringLiteral("B"), QStringLiteral("u"), secretB, 1);
    list.loadTokens();
    list.selectToken(b->id);

    list.loadTokens();
    EXPECT_EQ(list.SelectedToken(), b->id);

    // The token is deleted straight from the keychain, not through the list, so only the next load
    // notices it is gone.
    ASSERT_TRUE(keychainSetup::deleteFromKeychain(list.tokenKeychain(), *b));
    list.loadTokens();
    // When the selected id is no longer listed, the reload falls back to the first listed token.
    EXPECT_EQ(issuerOf(list.SelectedToken()), QStringLiteral("A"));
}

// ---- Selection

class TokenListSelection : public TokenListFixture
{
protected:
    // Stores A, B and C with row indices 0, 1 and 2, since ids.size() is read before each append,
    // so `ids` matches the listed order. It then clears `published` so each test sees only its own
    // publications.
    void SetUp() override
    {
        for (const auto& [issuer, secret] : {std::pair{"A", secretA}, {"B", secretB}, {"C", secretC}})
            ids.append(store(QLatin1String(issuer), QStringLiteral("u"), secret, ids.size())->id);
        list.loadTokens();
        published.clear();
    }
    QList<QUuid> ids;
};

TEST_F(TokenListSelection, NextAndPreviousWrapAround)
{
    // Selecting the last token and then the next one wraps around to the first.
    list.selectLastToken();
    list.selectNextToken();
    EXPECT_EQ(list.SelectedToken(), ids[0]);
    list.selectPreviousToken();
    EXPECT_EQ(list.SelectedToken(), ids[2]);
    list.selectPreviousToken();
    EXPECT_EQ(list.SelectedToken(), ids[1]);

    list.setSelectedToken(std::nullopt);
    list.selectNextToken();
    EXPECT_EQ(list.SelectedToken(), ids[1]) << "no selection counts as the first";
    list.setSelectedToken(QUuid::createUuid());
    list.selectPreviousToken();
    EXPECT_EQ(list.SelectedToken(), ids[2]) << "an unlisted selection counts as the first";
}

TEST_F(TokenListSelection, SelectTokenIgnoresUnlistedIds)
{
    list.selectToken(ids[2]);
    published.clear();
    // An id that is not listed is ignored, and nothing is published.
    list.selectToken(QUuid::createUuid());
    EXPECT_EQ(list.SelectedToken(), ids[2]);
    EXPECT_TRUE(published.isEmpty());
}

TEST_F(TokenListSelection, RepairPrefersTheLastInsertedThenTheSelectionThenTheFirst)
{
    const TokenModelPtr d = makeToken(QStringLiteral("D"), QStringLiteral("u"), QStringLiteral("ONSWG4TFOQ======"));
    // Saving D records it as the last inserted id; repairSelection then selects it and clears that
    // record, publishing SelectedToken before lastInsertID.
    list.saveToken(d);
    list.selectToken(ids[1]);
    published.clear();
    list.repairSelection();
    EXPECT_EQ(list.SelectedToken(), d->id);
    EXPECT_EQ(list.lastInsertID(), std::nullopt);
    EXPECT_EQ(published, (QStringList{u"SelectedToken"_s, u"lastInsertID"_s}));

    list.selectToken(ids[1]);
    // With no insert pending, repair keeps a selection that is listed.
    list.repairSelection();
    EXPECT_EQ(list.SelectedToken(), ids[1]);

    // An unlisted selection with no pending insert is repaired to the first token.
    list.setSelectedToken(QUuid::createUuid());
    list.repairSelection();
    EXPECT_EQ(list.SelectedToken(), ids[0]);
}

TEST_F(TokenListSelection, RepairLeavesAnUnlistedInsertIdSet)
{
    const TokenModelPtr d = makeToken(QStringLiteral("D"), QStringLiteral("u"), QStringLiteral("ONSWG4TFOQ======"));
    list.saveToken(d);
    // D is deleted after saving, so the recorded insert id is no longer listed. Repair leaves that
    // id set and keeps the current selection.
    list.deleteToken(d->id);
    list.selectToken(ids[2]);
    list.repairSelection();
    EXPECT_EQ(list.lastInsertID(), d->id);
    EXPECT_EQ(list.SelectedToken(), ids[2]);
}

class TokenListEmpty : public TokenListFixture
{
};

TEST_F(TokenListEmpty, SelectionOperationsDoNothing)
{
    int selections = 0;
    // Counts SelectedTokenChanged signals; with nothing loaded none of the calls below may emit
    // one.
    QObject::connect(&list, &TokenUIModel::SelectedTokenChanged, &list, [&] { ++selections; });
    list.selectFirstToken();
    list.selectLastToken();
    list.selectNextToken();
    list.selectPreviousToken();
    list.selectToken(nilID);
    list.repairSelection();
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(list.SelectedToken(), std::nullopt);
}

// ---- Copy

class TokenListCopy : public TokenListFixture
{
protected:
    void SetUp() override
    {
        a = store(QStringLiteral("Alpha"), QStringLiteral("u"), secretA, 0);
        b = store(QStringLiteral("Beta"), QStringLiteral("u"), secretB, 1);
        list.loadTokens();
        // The pasteboard starts as "before", so each test can tell whether a copy left it
        // untouched or cleared it.
        pasteboard.text = QStringLiteral("before");
        published.clear();
    }
    [[nodiscard]] QString clipboardText() const { return pasteboard.string(); }
    void expectCodeOf(const QString& secret, const std::function<void()>& copy)
    {
        copy();
        // oathCode computes the expected code for the secret at the fixed second passed to the
        // copy.
        EXPECT_EQ(clipboardText(), oathCode(secret, time_t(second)));
    }
    // Not the clock's: the copy takes the second it is given.
    static constexpr qint64 second = 1'234'567'890;
    TokenModelPtr a;
    TokenModelPtr b;
};

TEST_F(TokenListCopy, CopiesTheGivenTheSelectedOrTheFirstTokenMarkedAsSecret)
{
    expectCodeOf(secretB, [&] { EXPECT_TRUE(list.copyToken(b->id, false, second)); });
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Beta"));

    list.selectToken(b->id);
    expectCodeOf(secretB, [&] { EXPECT_TRUE(list.copySelectedToken(false, second)); });

    list.setSelectedToken(std::nullopt);
    // With no selection, the first token (Alpha) is copied. The true flag alone does not refuse
    // the copy outside grace.
    expectCodeOf(secretA, [&] { EXPECT_TRUE(list.copySelectedToken(true, second)); });
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Alpha"));
}

TEST_F(TokenListCopy, GraceRefusesOnlyWhenProtectionIsOn)
{
    // In grace with the flag true, the copy is refused. The clipboard is emptied, the issuer
    // becomes "forbidden", and that property is the only one published.
    list.setTokenInGrace(true);
    published.clear();
    EXPECT_FALSE(list.copyToken(a->id, true, second));
    EXPECT_TRUE(clipboardText().isEmpty());
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("forbidden"));
    EXPECT_EQ(published, QStringList{u"copiedTokenIssuer"_s});

    // With the flag false, the same token copies even in grace.
    expectCodeOf(secretA, [&] { EXPECT_TRUE(list.copyToken(a->id, false, second)); });
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("Alpha"));
}

TEST_F(TokenListCopy, FailuresLeaveTheClipboardEmptyAndSayError)
{
    // A stored period of 0 yields no code.
    list.tokenList().value(a->id)->Period = 0;
    // The code cannot be computed, so the clipboard is emptied and the issuer reads "ERROR".
    EXPECT_FALSE(list.copyToken(a->id, false, second));
    EXPECT_TRUE(clipboardText().isEmpty());
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("ERROR"));

    pasteboard.text = QStringLiteral("before");
    list.setCopiedTokenIssuer(QString());
    // An id that is not listed fails the same way.
    EXPECT_FALSE(list.copyToken(QUuid::createUuid(), false, second));
    EXPECT_TRUE(clipboardText().isEmpty());
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("ERROR"));

    // A model built without a pasteboard argument cannot copy and also reports "ERROR".
    TokenUIModel withoutClipboard({keychainStore, root, alert, Clock::system()});
    withoutClipboard.loadTokens();
    EXPECT_FALSE(withoutClipboard.copyToken(b->id, false, second));
    EXPECT_EQ(withoutClipboard.copiedTokenIssuer(), QStringLiteral("ERROR"));

    // A pasteboard marked unavailable fails the same way.
    pasteboard.available = false;
    EXPECT_FALSE(list.copyToken(b->id, false, second));
    EXPECT_EQ(list.copiedTokenIssuer(), QStringLiteral("ERROR"));
}

TEST_F(TokenListCopy, EmptyListTouchesNothing)
{
    // A model that was never loaded has no tokens. Unlike the failures above, copying leaves both
    // the clipboard and the issuer untouched.
    TokenUIModel empty({keychainStore, root, alert, Clock::system(), &pasteboard});
    empty.setCopiedTokenIssuer(QStringLiteral("kept"));
    EXPECT_FALSE(empty.copySelectedToken(false, second));
    EXPECT_EQ(clipboardText(), QStringLiteral("before"));
    EXPECT_EQ(empty.copiedTokenIssuer(), QStringLiteral("kept"));
}

// ---- List hash

TEST_F(TokenListLoad, ListHashIsOrderFreeAndSeesRowIndices)
{
    EXPECT_EQ(list.listHash(), QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709")) << "SHA-1 of nothing";

    auto bob = makeToken(QStringLiteral("Other/Co"), QStringLiteral("bob"), secretB, 1);
    bob->Period = 60;
    bob->Digits = 8;
    bob->Algorithm = QStringLiteral("HMAC-SHA256");
    // bob also differs from the other token in period, digits and algorithm, and is added with row
    // index 1 directly through keychainSetup.
    ASSERT_TRUE(keychainSetup::addToKeychain(list.tokenKeychain(), *bob, 1));
    store(QStringLiteral("Example"), QStringLiteral("alice"), secretA, 0);
    list.loadTokens();
    // SHA-1 over the two sorted content hashes; other devices compute the same text.
    EXPECT_EQ(list.listHash(), QStringLiteral("2cbf522037a718607054249c1c2570a2581c4a0e"));

    // Swapping the ids in memory leaves the hash unchanged, because the hash is taken over sorted
    // content hashes.
    list.setTokenListIds({list.tokenListIds().at(1), list.tokenListIds().at(0)});
    EXPECT_EQ(list.listHash(), QStringLiteral("2cbf522037a718607054249c1c2570a2581c4a0e"));

    // saveOrder stores the swapped row indices, and since those indices enter the hash, the hash
    // now changes.
    list.saveOrder();
    EXPECT_NE(list.listHash(), QStringLiteral("2cbf522037a718607054249c1c2570a2581c4a0e"));
}

} // namespace
