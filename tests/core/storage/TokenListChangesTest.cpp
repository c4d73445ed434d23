/*
 * Tests how TokenUIModel saves, deletes and reorders tokens, on top of TokenListFixture. Each test
 * starts with Alpha at row 0 and Beta at row 1 stored in the keychain and loaded into the list.
 * The tests check the keychain items written, the list order after reloads, and the OTPError each
 * failing call throws. They also check the one ListChangeMessage a change sends to other devices:
 * its type, text, list hash, count and sender. Some tests corrupt the cloud keychain file to make
 * writes fail, or run without the cloud or without a message sender.
 */
#include "core/common/AppErrors.h"
#include "tests/core/storage/TokenListFixture.h"
#include "tests/support/KeychainSetup.h"

#include <QFile>
#include <filesystem>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

class TokenListChanges : public TokenListFixture
{
protected:
    void SetUp() override
    {
        // store writes items directly, and loadTokens reads both into the list. published is
        // cleared so that each test sees only the notifications its own action causes.
        alpha = store(QStringLiteral("Alpha"), QStringLiteral("al"), secretA, 0);
        beta = store(QStringLiteral("Beta"), QStringLiteral("be"), secretB, 1);
        list.loadTokens();
        published.clear();
    }

    // Every message checked here counts one token and carries this app's UUID and the fixture's
    // device name.
    void expectMessage(const ListChangeMessage& m, const QString& type, const QString& text, const QString& hash)
    {
        EXPECT_EQ(m.type, type);
        EXPECT_EQ(m.text, text);
        EXPECT_EQ(m.hashCheck, hash);
        EXPECT_EQ(m.count, 1);
        EXPECT_EQ(m.senderID, root.appUUID);
        EXPECT_EQ(m.deviceName, QStringLiteral("Test Desk"));
    }

    [[nodiscard]] QString storedSecret(const TokenModelPtr& token) const
    {
        // Reads in the scope that the token's Synchronizable selects; returns an empty string when
        // no item exists.
        const auto item = readItem(token->TokenID, token->Synchronizable == 1);
        return item ? item->password : QString();
    }

    // The account's keychain file is replaced underneath by one that does not open.
    void spoilCloudKeychain()
    {
        // Writes 8192 bytes of 'x' to a side file and removes the database's -wal and -shm files
        // so no journal can restore the old data. The rename then puts the garbage in place of the
        // database in one step.
        const QString db = device.cloud() + QStringLiteral("/keychain.db");
        QFile garbage(db + QStringLiteral(".new"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(8192, 'x'));
        garbage.close();
        QFile::remove(db + QStringLiteral("-wal"));
        QFile::remove(db + QStringLiteral("-shm"));
        std::filesystem::rename(garbage.fileName().toStdString(), db.toStdString());
    }

    TokenModelPtr alpha;
    TokenModelPtr beta;
};

TEST_F(TokenListChanges, AddPlacesTheTokenLastReloadsAndAnnouncesWithTheHash)
{
    const TokenModelPtr gamma = makeToken(QStringLiteral("Gamma"), QStringLiteral("ga"), secretC, 0);
    // Gamma asks for row 0 but is placed last: RowIndex 2, after Alpha 0 and Beta 1.
    list.saveToken(gamma);

    EXPECT_EQ(listedIssuers(), (QList<QString>{u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));
    EXPECT_EQ(gamma->RowIndex, 2);
    EXPECT_EQ(list.lastInsertID(), gamma->id);
    // lastInsertID is published first; the reload then publishes the id list and the list.
    EXPECT_EQ(published.first(), QStringLiteral("lastInsertID")) << "then the reload";
    EXPECT_EQ(published.mid(1, 2), (QStringList{u"tokenListIds"_s, u"tokenList"_s}));
    ASSERT_EQ(sent.size(), 1u);
    // The hash is taken after the reload, so it matches the list now shown.
    expectMessage(sent[0], QStringLiteral("new"), QStringLiteral("Gamma (ga)"), list.listHash());
}

// Other devices show the message's text as it comes; the copy overlay shows the copied token's name.
TEST_F(TokenListChanges, ANewTokenIsAnnouncedAndCopiedUnderItsName)
{
    // Traced: " Echo " and "  eo" trim to "Echo (eo)". A blank issuer leaves only the account, and
    // both blank give "Unnamed token". The overlay shows the issuer alone when there is one.
    const std::tuple<const char*, const char*, const char*, const char*> rows[] = {
        // issuer, account, message text, overlay text
        {"Delta", "", "Delta", "Delta"},
        {" Echo ", "  eo", "Echo (eo)", "Echo"},
        {"  ", "solo", "solo", "solo"},
        {"", "", "Unnamed token", "Unnamed token"},
    };
    // A different secret for each row, so no save is refused as a duplicate of an earlier one.
    const QStringList secrets{secretC, u"ONSWG4TFOQ======"_s, u"MZXW6YTBOI======"_s, u"NBYRY1PRA0PHK9UD"_s};
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const auto& [issuer, account, text, overlay] = rows[i];
        SCOPED_TRACE(text);
        sent.clear();
        const TokenModelPtr token = makeToken(QString::fromUtf8(issuer), QString::fromUtf8(account), secrets.at(i), 0);
        list.saveToken(token);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].text, QString::fromUtf8(text));
        // Copying at a fixed second sets the overlay's issuer text checked next.
        list.copyToken(token->id, false, 1'700'000'000);
        EXPECT_EQ(list.copiedTokenIssuer(), QString::fromUtf8(overlay));
    }
}

TEST_F(TokenListChanges, TheFirstTokenKeepsItsRowIndex)
{
    TempDevice fresh;
    // On an empty list the first token keeps the RowIndex 3 it was made with, since there is no
    // row for it to follow.
    TokenUIModel empty(partsOn(fresh.keychain()));
    const TokenModelPtr first = makeToken(QStringLiteral("First"), QStringLiteral("u"), secretA, 3);
    empty.saveToken(first);
    EXPECT_EQ(empty.tokenList().value(first->id)->RowIndex, 3);
}

TEST_F(TokenListChanges, ANewTokenComesAfterTheHighestRowIndexInUse)
{
    // Alpha 0 and Beta 1; after Alpha goes, the count (1) would be Beta's index.
    list.deleteToken(alpha->id);
    // Gamma gets 2, one past Beta's 1, the highest index in use, rather than the count of tokens.
    const TokenModelPtr gamma = makeToken(QStringLiteral("Gamma"), QStringLiteral("ga"), secretC);
    list.saveToken(gamma);
    EXPECT_EQ(list.tokenList().value(gamma->id)->RowIndex, 2);

    // Added one after another without a reload, as an import of several does.
    const QStringList secrets{u"ONSWG4TFOQ======"_s, u"MZXW6YTBOI======"_s, u"NBYRY1PRA0PHK9UD"_s};
    for (const QString& secret : secrets)
        list.saveToken(makeToken(QStringLiteral("Batch"), secret.left(4), secret), false, true, true);
    list.loadTokens();
    QList<qint64> rows;
    for (const QUuid& id : list.tokenListIds())
        rows.append(list.tokenList().value(id)->RowIndex);
    // Each batch token still lands one past the previous write: Beta 1, Gamma 2, then 3, 4 and 5.
    EXPECT_EQ(rows, (QList<qint64>{1, 2, 3, 4, 5}));
}

TEST_F(TokenListChanges, ASaveLoadsANeverLoadedListFirst)
{
    TokenUIModel fresh(partsOn(device.keychain()));
    // A list that was never loaded loads itself before saving, so it finds Alpha's secret, refuses
    // the save, and reports two tokens loaded.
    EXPECT_EQ(thrownBy([&] { fresh.saveToken(makeToken(QStringLiteral("Copy"), QStringLiteral("c"), secretA)); }),
              OTPError::DuplicateToken);
    EXPECT_EQ(fresh.tokensLoaded(), 2);
}

TEST_F(TokenListChanges, SameSecretWithoutReplaceIsADuplicateAndChangesNothing)
{
    EXPECT_EQ(thrownBy([&] { list.saveToken(makeToken(QStringLiteral("Copy"), QStringLiteral("c"), secretA)); }),
              OTPError::DuplicateToken);
    EXPECT_TRUE(published.isEmpty());
    EXPECT_TRUE(sent.empty());
    // No item was written under the new token's name either.
    EXPECT_FALSE(readItem(QStringLiteral("Orvane:c_Copy")));
}

// An add whose TokenID another token already uses would overwrite that token's secret.
struct SameAccountRow
{
    const char* name;
    const char16_t* storedUser;
    const char16_t* storedIssuer;
    const char16_t* newUser;
    const char16_t* newIssuer;
    ORVANE_ROW_NAME(SameAccountRow)
};
// In the second row, user and issuer differ but join into the same TokenID, as the assertion in
// the test confirms.
constexpr SameAccountRow sameAccountRows[] = {
    {"SameIssuerAndAccount", u"alice", u"Example", u"alice", u"Example"},
    {"TokenIdCollision", u"a_b", u"c", u"a", u"b_c"}, // both Orvane:a_b_c
};

class TokenListSameAccount : public TokenListFixture, public ::testing::WithParamInterface<SameAccountRow>
{
};

TEST_P(TokenListSameAccount, IsADuplicateWithoutReplaceAndKeepsTheStoredSecret)
{
    const SameAccountRow row = GetParam();
    const TokenModelPtr stored =
        store(QString::fromUtf16(row.storedIssuer), QString::fromUtf16(row.storedUser), secretA);
    list.loadTokens();
    const TokenModelPtr incoming =
        makeToken(QString::fromUtf16(row.newIssuer), QString::fromUtf16(row.newUser), secretB);
    ASSERT_EQ(incoming->TokenID, stored->TokenID);

    EXPECT_EQ(thrownBy([&] { list.saveToken(incoming); }), OTPError::DuplicateToken);
    // The batch form, with skipReload and silent, refuses the add too.
    EXPECT_EQ(thrownBy([&] { list.saveToken(incoming, false, true, true); }), OTPError::DuplicateToken);
    EXPECT_EQ(readItem(stored->TokenID)->password, secretA);
    EXPECT_EQ(list.tokenList().value(stored->id)->Issuer, stored->Issuer);
    EXPECT_TRUE(sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Adds, TokenListSameAccount, ::testing::ValuesIn(sameAccountRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TokenListChanges, AnAddNeverOverwritesAnItemTheListDoesNotShow)
{
    const QString secretD = QStringLiteral("ONSWG4TFOQ======");
    // An item the list skipped as unreadable.
    storeItem(QStringLiteral("Orvane:ga_Gamma"), QStringLiteral("{ unreadable }"), secretC);
    list.loadTokens();
    // The keychain already holds an item under this TokenID even though the list skipped it, so
    // the save is refused and that item keeps its secret.
    EXPECT_EQ(thrownBy([&] { list.saveToken(makeToken(QStringLiteral("Gamma"), QStringLiteral("ga"), secretD)); }),
              OTPError::DuplicateToken);
    EXPECT_EQ(readItem(QStringLiteral("Orvane:ga_Gamma"))->password, secretC);

    // A token added without a reload, as an import of several does.
    list.saveToken(makeToken(QStringLiteral("Delta"), QStringLiteral("de"), secretC), false, true, true);
    // The second Delta is refused although the list was never reloaded after the first, so the
    // check goes by what the keychain holds.
    EXPECT_EQ(thrownBy([&] {
                  list.saveToken(makeToken(QStringLiteral("Delta"), QStringLiteral("de"), secretD), false, true, true);
              }),
              OTPError::DuplicateToken);
    EXPECT_EQ(readItem(QStringLiteral("Orvane:de_Delta"))->password, secretC);
}

TEST_F(TokenListChanges, EditWithTheSameSecretReplacesTheItemAndNamesTheOldToken)
{
    // The edit form renames Alpha; its token carries a new id.
    const TokenModelPtr renamed = makeToken(QStringLiteral("Alpha Bank"), QStringLiteral("al"), secretA, 0);
    // Replacing with Alpha's secret: the renamed token takes Alpha's place and Alpha's old item is
    // deleted.
    list.saveToken(renamed, true);

    EXPECT_FALSE(readItem(alpha->TokenID)) << "the old item is gone";
    EXPECT_EQ(storedSecret(renamed), secretA);
    EXPECT_EQ(listedIssuers(), (QList<QString>{u"Alpha Bank"_s, u"Beta"_s}));
    EXPECT_EQ(list.lastInsertID(), renamed->id);
    ASSERT_EQ(sent.size(), 1u);
    // The edit message names the token that was replaced, not its new name.
    expectMessage(sent[0], QStringLiteral("edit"), QStringLiteral("Alpha (al)"), list.listHash());
}

TEST_F(TokenListChanges, EditOntoAnotherTokensNamesIsADuplicateAndKeepsBoth)
{
    const TokenModelPtr renamed = makeToken(QStringLiteral("Beta"), QStringLiteral("be"), secretA, 0);
    // The renamed token would take Beta's names, so replacing Alpha would overwrite Beta; the save
    // is refused and both secrets stay.
    EXPECT_EQ(thrownBy([&] { list.saveToken(renamed, true); }), OTPError::DuplicateToken);
    EXPECT_EQ(storedSecret(alpha), secretA);
    EXPECT_EQ(storedSecret(beta), secretB);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TokenListChanges, EditWithANewSecretUpdatesTheItemUnderTheListedId)
{
    const TokenModelPtr edited = makeToken(QStringLiteral("Alpha"), QStringLiteral("al"), secretC, 0);
    edited->Digits = 8;
    // Same names with a new secret: the edit takes Alpha's listed id and updates that item in
    // place.
    list.saveToken(edited, true);

    EXPECT_EQ(edited->id, alpha->id);
    EXPECT_EQ(storedSecret(alpha), secretC);
    EXPECT_EQ(list.tokenList().value(alpha->id)->Digits, 8);
    EXPECT_EQ(list.lastInsertID(), alpha->id);
    ASSERT_EQ(sent.size(), 1u);
    expectMessage(sent[0], QStringLiteral("edit"), QStringLiteral("Alpha (al)"), list.listHash());
}

TEST_F(TokenListChanges, AFailedReplaceLeavesTheOldToken)
{
    // Without a cloud account a synchronizable item cannot be added, so the replacement fails.
    TempDevice noCloud(false);
    // The local item is added first. Its replacement asks to be synced, which a device with no
    // cloud account cannot store, so the save throws TokenCreateFailed. The local item keeps its
    // secret.
    root.setICloudEnabled(false);
    TokenUIModel offline(partsOn(noCloud.keychain()));
    offline.setChangeMessageSender([this](const ListChangeMessage& message) { sent.push_back(message); });
    const TokenModelPtr local = makeToken(QStringLiteral("Local"), QStringLiteral("lo"), secretC, 0, 0);
    ASSERT_TRUE(keychainSetup::addToKeychain(offline.tokenKeychain(), *local, 0));
    offline.loadTokens();

    const TokenModelPtr replacement = makeToken(QStringLiteral("Local"), QStringLiteral("lo"), secretC, 0, 1);
    EXPECT_EQ(thrownBy([&] { offline.saveToken(replacement, true); }), OTPError::TokenCreateFailed);
    const auto item = KeychainWrapper(noCloud.keychain()).scoped(false).readItem(local->TokenID);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->password, secretC);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TokenListChanges, AddWithSkipReloadAnnouncesNoHashAndSilentNothing)
{
    // skipReload without silent: a message is sent, but with an empty hash because the list was
    // not reread, and Gamma is not listed yet.
    list.saveToken(makeToken(QStringLiteral("Gamma"), QStringLiteral("ga"), secretC), false, true, false);
    EXPECT_EQ(listedIssuers(), (QList<QString>{u"Alpha"_s, u"Beta"_s}));
    ASSERT_EQ(sent.size(), 1u);
    expectMessage(sent[0], QStringLiteral("new"), QStringLiteral("Gamma (ga)"), QString());

    list.saveToken(makeToken(QStringLiteral("Delta"), QStringLiteral("de"), QStringLiteral("ONSWG4TFOQ======")), false,
                   true, true);
    // A silent save sends nothing; the later load shows all four tokens.
    EXPECT_EQ(sent.size(), 1u);
    list.loadTokens();
    EXPECT_EQ(list.tokensLoaded(), 4);
}

// A batch saves each token with skipReload and silent, then reads the list and announces once for all: a save that
// replaces a listed token, by its secret or its name, leaves both to the batch as an add does. Alpha is the token
// replaced either way, and stays in its place.
struct QuietReplaceCase
{
    ORVANE_ROW_NAME(QuietReplaceCase)
    const char* name;
    bool sameSecret; // else the same name with a new secret
    bool skipReload;
    bool silent;
};

class TokenListQuietReplace : public TokenListChanges, public ::testing::WithParamInterface<QuietReplaceCase>
{
};

TEST_P(TokenListQuietReplace, LeavesTheReloadAndTheMessageToTheCaller)
{
    const QuietReplaceCase& c = GetParam();
    const TokenModelPtr incoming = c.sameSecret ? makeToken(QStringLiteral("Alpha Bank"), QStringLiteral("al"), secretA)
                                                : makeToken(QStringLiteral("Alpha"), QStringLiteral("al"), secretC);
    list.saveToken(incoming, true, c.skipReload, c.silent);
    // The issuer and secret of the first listed token, or an empty pair when the list is empty.
    const auto first = [this] {
        const TokenModelPtr token = list.tokenList().value(list.tokenListIds().value(0));
        return token ? std::pair(token->Issuer, token->Secret) : std::pair<QString, QString>();
    };
    const std::pair<QString, QString> before{QStringLiteral("Alpha"), secretA};
    const std::pair<QString, QString> after{incoming->Issuer, incoming->Secret};

    EXPECT_EQ(storedSecret(incoming), incoming->Secret) << "written at once";
    // With skipReload the list still shows Alpha's old issuer and secret until the caller reloads.
    EXPECT_EQ(first(), c.skipReload ? before : after) << "the list is read again only without skipReload";
    if (c.silent) {
        EXPECT_TRUE(sent.empty());
    } else {
        ASSERT_EQ(sent.size(), 1u);
        // The hash is empty when the list was not reread, because no current hash exists to send.
        expectMessage(sent[0], QStringLiteral("edit"), QStringLiteral("Alpha (al)"),
                      c.skipReload ? QString() : list.listHash());
    }
    // After the caller's own reload every case shows the replacement first with two tokens in all,
    // so the replaced token did not remain.
    list.loadTokens();
    EXPECT_EQ(first(), after);
    EXPECT_EQ(list.tokensLoaded(), 2);
}

INSTANTIATE_TEST_SUITE_P(TokenListChanges, TokenListQuietReplace,
                         ::testing::Values(QuietReplaceCase{"SameSecretInABatch", true, true, true},
                                           QuietReplaceCase{"SameNameInABatch", false, true, true},
                                           QuietReplaceCase{"SameSecretWithoutReload", true, true, false},
                                           QuietReplaceCase{"SameNameSilently", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TokenListChanges, DeleteReloadsAndAnnounces)
{
    list.deleteToken(alpha->id);
    EXPECT_EQ(listedIssuers(), QList<QString>{u"Beta"_s});
    EXPECT_FALSE(readItem(alpha->TokenID));
    ASSERT_EQ(sent.size(), 1u);
    // The delete message names the deleted token.
    expectMessage(sent[0], QStringLiteral("delete"), QStringLiteral("Alpha (al)"), list.listHash());
}

// Another device deleted or renamed it first: nothing was deleted here, so no device is told of a delete.
TEST_F(TokenListChanges, DeleteOfAnItemAlreadyGoneReadsTheListAgainAndAnnouncesNothing)
{
    // Removes Beta's item without the list knowing.
    ASSERT_TRUE(keychainSetup::deleteFromKeychain(list.tokenKeychain(), *beta));
    // The delete finds nothing to remove and returns false; with these arguments the list is not
    // reread.
    EXPECT_FALSE(list.deleteToken(beta->id, true, false));
    EXPECT_EQ(listedIssuers(), (QList<QString>{u"Alpha"_s, u"Beta"_s})) << "no reload asked for";
    // With the default arguments the list is reread and drops Beta, but no message goes out
    // because nothing was deleted here.
    EXPECT_FALSE(list.deleteToken(beta->id));
    EXPECT_EQ(listedIssuers(), QList<QString>{u"Alpha"_s});
    EXPECT_TRUE(sent.empty());
    // A real delete returns true and sends the one message.
    EXPECT_TRUE(list.deleteToken(alpha->id));
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(TokenListChanges, DeleteFailures)
{
    EXPECT_EQ(thrownBy([&] { list.deleteToken(QUuid::createUuid()); }), OTPError::TokenNotFound);

    ASSERT_NO_FATAL_FAILURE(spoilCloudKeychain());
    // When the keychain cannot be opened, the delete throws TokenDeleteFailed and sends no
    // message.
    EXPECT_EQ(thrownBy([&] { list.deleteToken(alpha->id); }), OTPError::TokenDeleteFailed);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TokenListChanges, SaveOrderWritesMovedRowsAndAnnouncesADrop)
{
    const TokenModelPtr gamma = store(QStringLiteral("Gamma"), QStringLiteral("ga"), secretC, 2);
    list.loadTokens();
    const QList<QUuid> ids = list.tokenListIds();
    // Moves Gamma to the front before saving the order.
    list.setTokenListIds({ids[2], ids[0], ids[1]});

    list.saveOrder();

    EXPECT_EQ(listedIssuers(), (QList<QString>{u"Gamma"_s, u"Alpha"_s, u"Beta"_s}));
    // A second model on the same keychain loads the same order, so saveOrder wrote the new rows
    // into the items.
    TokenUIModel other(partsOn(device.keychain()));
    other.loadTokens();
    EXPECT_EQ(other.tokenListIds(), list.tokenListIds()) << "the order is in the keychain";
    ASSERT_EQ(sent.size(), 1u);
    // A drop message carries no token name, only the hash of the new order.
    expectMessage(sent[0], QStringLiteral("drop"), QString(), list.listHash());

    sent.clear();
    // Saving again with nothing moved must send no message.
    list.saveOrder();
    EXPECT_TRUE(sent.empty()) << "nothing moved, yet announced";
}

TEST_F(TokenListChanges, AnOrderTheKeychainDidNotTakeIsNotAnnounced)
{
    list.setTokenListIds({beta->id, alpha->id});
    // The order changes, but the keychain cannot be written, so no drop is announced.
    ASSERT_NO_FATAL_FAILURE(spoilCloudKeychain());
    list.saveOrder();
    EXPECT_TRUE(sent.empty());
}

TEST_F(TokenListChanges, SaveOrderOfAnEmptyListDoesNothing)
{
    TempDevice fresh;
    TokenUIModel empty(partsOn(fresh.keychain()));
    bool called = false;
    empty.setChangeMessageSender([&](const ListChangeMessage&) { called = true; });
    empty.saveOrder();
    EXPECT_FALSE(called);
    // tokensLoaded stays -1: saving the order of an empty, never-loaded list does not even load
    // it.
    EXPECT_EQ(empty.tokensLoaded(), -1) << "not even a reload";
}

TEST_F(TokenListChanges, NothingIsAnnouncedWithoutTheCloudOrASender)
{
    // With the cloud off the save still happens and the reload lists only Gamma, but no message is
    // sent.
    root.setICloudEnabled(false);
    list.saveToken(makeToken(QStringLiteral("Gamma"), QStringLiteral("ga"), secretC, 0, 0));
    EXPECT_EQ(listedIssuers(), QList<QString>{u"Gamma"_s}) << "the change is made";
    EXPECT_TRUE(sent.empty());

    root.setICloudEnabled(true);
    list.loadTokens();
    // An empty sender: the delete still happens and reloads, but nothing is sent.
    list.setChangeMessageSender({});
    list.deleteToken(alpha->id);
    EXPECT_EQ(listedIssuers(), QList<QString>{u"Beta"_s});
    EXPECT_TRUE(sent.empty());
}

} // namespace
