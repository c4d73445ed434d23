// A damaged keychain is reported, never shown as an empty list, and loses no token that was still whole.
#include "core/common/AppErrors.h"
#include "tests/core/storage/TokenListFixture.h"
#include "tests/platform/keychain/KeychainQueries.h"
#include "tests/support/KeychainSetup.h"

#include <QDir>
#include <QFile>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Damage { keyMissing, foreignKey, truncatedDatabase, emptiedDatabase, deletedDatabase };
struct DamageRow
{
    const char* name;
    Damage damage;
    bool cloud; // the damaged keychain: the cloud account's, or this computer's
    ORVANE_ROW_NAME(DamageRow)
};
constexpr DamageRow damageRows[] = {
    {"KeyMissing", Damage::keyMissing, true},
    {"ForeignKey", Damage::foreignKey, true},
    {"TruncatedDatabase", Damage::truncatedDatabase, true},
    // The key is still there, so an empty database is not a new keychain but a lost one.
    {"EmptiedCloudDatabase", Damage::emptiedDatabase, true},
    {"EmptiedLocalDatabase", Damage::emptiedDatabase, false},
    {"DeletedCloudDatabase", Damage::deletedDatabase, true},
    {"DeletedLocalDatabase", Damage::deletedDatabase, false},
};

class TokenListUnopenableKeychain : public TokenListFixture, public ::testing::WithParamInterface<DamageRow>
{
};

// Each load is a start of the application: a keychain of its own over the same folders.
TEST_P(TokenListUnopenableKeychain, IsReportedAndLosesNothingOnceRepaired)
{
    const DamageRow row = GetParam();
    {
        // A run that quits before the damage, so no open connection keeps the old files alive.
        Keychain before(device.home(), device.cloud(), KeychainKey::Policy::fileOnly);
        const TokenKeychain writer{KeychainWrapper(before)};
        for (const auto& [issuer, secret, index, synchronizable] :
             {std::tuple{u"Alpha"_s, secretA, 0, 1}, std::tuple{u"Beta"_s, secretB, 1, 1},
              std::tuple{u"Local"_s, secretC, 0, 0}, std::tuple{u"Local 2"_s, u"KRSXG5CTMVRXEZLU"_s, 1, 0}}) {
            const TokenModelPtr token = makeToken(issuer, u"us"_s, secret, index, synchronizable);
            ASSERT_TRUE(keychainSetup::addToKeychain(writer, *token, index));
        }
    }
    const QString folder = row.cloud ? device.cloud() : device.home();
    const QString keyFile = folder + QStringLiteral("/keychain.key");
    const QString dbFile = folder + QStringLiteral("/keychain.db");
    // Everything in the database file itself, so the damage below is all there is.
    kq::rawExec(dbFile, "PRAGMA wal_checkpoint(TRUNCATE)");
    const QByteArray key = contents(keyFile);
    const QByteArray db = contents(dbFile);
    ASSERT_EQ(key.size(), 32);

    const auto dropJournal = [&] {
        QFile::remove(dbFile + QStringLiteral("-wal"));
        QFile::remove(dbFile + QStringLiteral("-shm"));
    };
    switch (row.damage) {
    case Damage::keyMissing:
        ASSERT_TRUE(QFile::remove(keyFile));
        break;
    case Damage::foreignKey:
        overwrite(keyFile, QByteArray(32, 'k'));
        break;
    case Damage::truncatedDatabase:
        dropJournal();
        overwrite(dbFile, db.left(1024));
        break;
    case Damage::emptiedDatabase:
        dropJournal();
        overwrite(dbFile, QByteArray());
        break;
    case Damage::deletedDatabase:
        dropJournal();
        ASSERT_TRUE(QFile::remove(dbFile));
        break;
    }

    root.setICloudEnabled(row.cloud);
    {
        Keychain restarted(device.home(), device.cloud(), KeychainKey::Policy::fileOnly);
        TokenUIModel damaged(partsOn(restarted));
        damaged.loadTokens();
        EXPECT_EQ(damaged.tokensLoaded(), 0);
        EXPECT_EQ(root.appStateError, appStateErrors::fatal);
        ASSERT_TRUE(alert.isPresented());
        EXPECT_EQ(alert.title, QStringLiteral("Keychain cannot be opened"));
        const QString which = row.cloud ? u"The cloud account's keychain ("_s : u"This computer's keychain ("_s;
        EXPECT_TRUE(alert.text.startsWith(which + folder)) << alert.text.toStdString();
        EXPECT_TRUE(alert.explain.contains(QStringLiteral("keychain.key"))) << "what to put back";
        // Only the cloud keychain takes part in sync.
        EXPECT_EQ(alert.explain.endsWith(u"\n\nCloud synchronisation is halted."_s), row.cloud)
            << alert.explain.toStdString();
        // A save neither succeeds nor makes a new key or database over the damaged ones.
        EXPECT_EQ(thrownBy([&] {
                      damaged.saveToken(makeToken(u"New"_s, u"ne"_s, u"ONSWG4TFOQ======"_s, 0, row.cloud ? 1 : 0));
                  }),
                  OTPError::TokenCreateFailed);
        EXPECT_EQ(contents(keyFile), row.damage == Damage::keyMissing   ? QByteArray()
                                     : row.damage == Damage::foreignKey ? QByteArray(32, 'k')
                                                                        : key);
        switch (row.damage) {
        case Damage::keyMissing:
        case Damage::foreignKey:
            break;
        case Damage::truncatedDatabase:
            EXPECT_EQ(contents(dbFile), db.left(1024));
            break;
        case Damage::emptiedDatabase:
            EXPECT_TRUE(QFile::exists(dbFile));
            EXPECT_EQ(contents(dbFile), QByteArray());
            break;
        case Damage::deletedDatabase:
            EXPECT_FALSE(QFile::exists(dbFile));
            break;
        }

        // The other keychain is untouched.
        root.setICloudEnabled(!row.cloud);
        damaged.loadTokens();
        EXPECT_EQ(damaged.tokensLoaded(), 2);
        root.setICloudEnabled(row.cloud);
    }

    // Put back as the alert says; every token is there again and the error is gone.
    overwrite(keyFile, key);
    dropJournal();
    overwrite(dbFile, db);
    Keychain repaired(device.home(), device.cloud(), KeychainKey::Policy::fileOnly);
    TokenUIModel again(partsOn(repaired));
    again.loadTokens();
    EXPECT_EQ(again.tokensLoaded(), 2);
    EXPECT_EQ(root.appStateError, appStateErrors::ok);
}

INSTANTIATE_TEST_SUITE_P(Damages, TokenListUnopenableKeychain, ::testing::ValuesIn(damageRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ORVANE_CLOUD_DIR naming a plain file: the alert says so, not that a key is missing or a database damaged.
TEST_F(TokenListFixture, AnAccountFolderThatIsAFileIsNamedAsTheCause)
{
    const QString file = device.home() + u"/cloud-is-a-file"_s;
    overwrite(file, "not a folder");
    Keychain keychain(device.home(), file, KeychainKey::Policy::fileOnly);
    TokenUIModel blocked(partsOn(keychain));
    root.setICloudEnabled(true);
    blocked.loadTokens();
    EXPECT_EQ(root.appStateError, appStateErrors::fatal);
    ASSERT_TRUE(alert.isPresented());
    EXPECT_EQ(alert.title, u"Keychain cannot be opened"_s);
    EXPECT_TRUE(alert.text.contains(file + u" is a file, not a folder."_s)) << alert.text.toStdString();
    EXPECT_TRUE(alert.explain.contains(u"ORVANE_CLOUD_DIR"_s)) << alert.explain.toStdString();
    EXPECT_FALSE(alert.explain.contains(u"keychain.key"_s)) << "no key to put back";
}

enum class Broken { tamperedValue, undecodableSecret };
struct BrokenRow
{
    const char* name;
    Broken broken;
    const char16_t* title;
    const char16_t* text;
    bool cloud = true; // the keychain the list is read from: the cloud account's, or this computer's
    ORVANE_ROW_NAME(BrokenRow)
};
constexpr BrokenRow brokenRows[] = {
    {"TamperedValue", Broken::tamperedValue, u"Unreadable token", u"1 token in the keychain database ("},
    {"UndecodableSecret", Broken::undecodableSecret, u"Error decoding Secret", u"Secret for token:\n - Beta (be)\n"},
    {"TamperedLocalValue", Broken::tamperedValue, u"Unreadable token", u"1 token in the keychain database (", false},
};

class TokenListBrokenItem : public TokenListFixture, public ::testing::WithParamInterface<BrokenRow>
{
};

TEST_P(TokenListBrokenItem, IsReportedOnceAndReplacedByAddingTheTokenAgain)
{
    const BrokenRow row = GetParam();
    const qint64 synchronizable = row.cloud ? 1 : 0;
    root.setICloudEnabled(row.cloud);
    store(QStringLiteral("Alpha"), QStringLiteral("al"), secretA, 0, synchronizable);
    const TokenModelPtr beta =
        store(QStringLiteral("Beta"), QStringLiteral("be"),
              row.broken == Broken::undecodableSecret ? u"JBSWY3DPEHPK3PXPAB"_s : secretB, 1, synchronizable);
    store(QStringLiteral("Gamma"), QStringLiteral("ga"), secretC, 2, synchronizable);
    if (row.broken == Broken::tamperedValue) {
        kq::flipByte((row.cloud ? device.cloud() : device.home()) + QStringLiteral("/keychain.db"), "value", 21,
                     "Orvane:be_Beta");
    }

    list.loadTokens();
    EXPECT_EQ(listedIssuers(), (QList<QString>{u"Alpha"_s, u"Gamma"_s}));
    EXPECT_EQ(root.appStateError, appStateErrors::error);
    ASSERT_TRUE(alert.isPresented());
    EXPECT_EQ(alert.title, QString::fromUtf16(row.title));
    EXPECT_TRUE(alert.text.startsWith(QString::fromUtf16(row.text))) << alert.text.toStdString();
    EXPECT_TRUE(alert.explain.startsWith(QStringLiteral("Add this token again with its secret")))
        << alert.explain.toStdString();
    EXPECT_FALSE(alert.explain.contains(QStringLiteral("correct it"))) << "the database cannot be edited";
    // Only the cloud keychain takes part in sync.
    EXPECT_EQ(alert.explain.contains(u"Cloud synchronisation"_s), row.cloud) << alert.explain.toStdString();

    // The add form's save: the new item replaces the broken one, and the next load is clean.
    const TokenModelPtr again = makeToken(QStringLiteral("Beta"), QStringLiteral("be"), secretB, 0, synchronizable);
    ASSERT_EQ(again->TokenID, beta->TokenID);
    list.saveToken(again);
    EXPECT_EQ(listedIssuers(), (QList<QString>{u"Alpha"_s, u"Gamma"_s, u"Beta"_s}));
    EXPECT_EQ(readItem(beta->TokenID, row.cloud)->password, secretB);
    EXPECT_EQ(root.appStateError, appStateErrors::ok);
}

INSTANTIATE_TEST_SUITE_P(Items, TokenListBrokenItem, ::testing::ValuesIn(brokenRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Adding a token again repairs only the item the last load reported unreadable under its name, as it reported it.
// Anything else stored there since that load is another device's, readable here or not: the add is refused as a
// taken name (the list read again, so the next add is the repair the user then agrees to), nothing is written over
// it and nothing announced.
enum class Since { unusableSecretStored, unreadableItemStored, reportedItemRewritten };
struct SinceTheLoad
{
    const char* name;
    Since since;
    ORVANE_ROW_NAME(SinceTheLoad)
};
constexpr SinceTheLoad sinceTheLoadRows[] = {
    {"UnusableSecretStored", Since::unusableSecretStored},
    {"UnreadableItemStored", Since::unreadableItemStored},
    {"ReportedItemRewritten", Since::reportedItemRewritten},
};

class TokenListRepair : public TokenListFixture, public ::testing::WithParamInterface<SinceTheLoad>
{
};

TEST_P(TokenListRepair, OnlyOfTheItemTheLoadReported)
{
    const Since since = GetParam().since;
    const QString unusable = u"JBSWY3DPEHPK3PXPAB"_s;
    store(u"Alpha"_s, u"al"_s, secretA, 0);
    const TokenModelPtr beta = makeToken(u"Beta"_s, u"be"_s, secretC, 1);
    const auto storeBeta = [&](const QString& secret) { storeItem(beta->TokenID, beta->jsonText(false), secret); };
    if (since == Since::reportedItemRewritten) {
        ASSERT_NO_FATAL_FAILURE(storeBeta(unusable));
    }
    list.loadTokens();
    ASSERT_EQ(listedIssuers(), QList<QString>{u"Alpha"_s});
    switch (since) {
    case Since::unusableSecretStored:
        ASSERT_NO_FATAL_FAILURE(storeBeta(unusable));
        break;
    case Since::unreadableItemStored:
        ASSERT_NO_FATAL_FAILURE(storeBeta(secretB));
        kq::flipByte(device.cloud() + u"/keychain.db"_s, "value", 21, beta->TokenID.toUtf8().constData());
        break;
    case Since::reportedItemRewritten:
        ASSERT_EQ(keychainStore.scoped(true).rewriteValue(
                      beta->TokenID, [](const KeychainItemModel&) { return std::optional(u"GEZDGNBVGY3TQOJQAB"_s); }),
                  errSecSuccess);
        break;
    }
    OSStatus before = errSecSuccess;
    const std::optional<KeychainItemModel> theirs = keychainStore.scoped(true).readItem(beta->TokenID, &before);
    sent.clear();

    EXPECT_EQ(thrownBy([&] { list.saveToken(makeToken(u"Beta"_s, u"be"_s, secretC, 0)); }), OTPError::DuplicateToken)
        << "written over unasked";
    OSStatus after = errSecSuccess;
    const std::optional<KeychainItemModel> stored = keychainStore.scoped(true).readItem(beta->TokenID, &after);
    EXPECT_EQ(after, before);
    ASSERT_EQ(stored.has_value(), theirs.has_value());
    EXPECT_EQ(stored.value_or(KeychainItemModel()).password, theirs.value_or(KeychainItemModel()).password)
        << "written over unasked";
    EXPECT_TRUE(sent.empty()) << "an add that did not happen was announced";
    EXPECT_TRUE(list.reportedUnreadable(beta->TokenID)) << "the list was not read again";

    // Now reported as it is, the item is the user's to repair.
    list.saveToken(makeToken(u"Beta"_s, u"be"_s, secretC, 0));
    EXPECT_EQ(listedIssuers(), (QList<QString>{u"Alpha"_s, u"Beta"_s}));
    EXPECT_EQ(readItem(beta->TokenID)->password, secretC);
}

INSTANTIATE_TEST_SUITE_P(SinceTheLoad, TokenListRepair, ::testing::ValuesIn(sinceTheLoadRows),
                         [](const auto& info) { return std::string(info.param.name); });

// An item that does not open under the name of the token being added, which the last load did not report: not the
// user's to repair, though a load reported one like it.
enum class NotReported { inTheOtherKeychain, byAnEarlierLoad };
struct NotReportedRow
{
    const char* name;
    NotReported why;
    ORVANE_ROW_NAME(NotReportedRow)
};
constexpr NotReportedRow notReportedRows[] = {
    // The load read the Cloud Keychain and reported the item there; the add goes into the Local Keychain.
    {"InTheOtherKeychain", NotReported::inTheOtherKeychain},
    // A load reported it; the item was deleted, the next load reported nothing, and one was stored again since.
    {"ByAnEarlierLoad", NotReported::byAnEarlierLoad},
};

class TokenListRepairNotReported : public TokenListFixture, public ::testing::WithParamInterface<NotReportedRow>
{
};

TEST_P(TokenListRepairNotReported, IsNoRepair)
{
    const NotReported why = GetParam().why;
    const bool intoCloud = why != NotReported::inTheOtherKeychain;
    store(u"Alpha"_s, u"al"_s, secretA, 0);
    const TokenModelPtr beta = makeToken(u"Beta"_s, u"be"_s, secretB, 1);
    const auto storeUnopenable = [&](bool cloud) {
        storeItem(beta->TokenID, beta->jsonText(false), secretB, cloud);
        kq::flipByte((cloud ? device.cloud() : device.home()) + u"/keychain.db"_s, "value", 21,
                     beta->TokenID.toUtf8().constData());
    };
    ASSERT_NO_FATAL_FAILURE(storeUnopenable(true));
    list.loadTokens();
    ASSERT_TRUE(list.reportedUnreadable(beta->TokenID));
    if (why == NotReported::inTheOtherKeychain) {
        ASSERT_NO_FATAL_FAILURE(storeUnopenable(false));
    } else {
        ASSERT_TRUE(keychainSetup::deleteItem(keychainStore.scoped(true), beta->TokenID));
        list.loadTokens();
        ASSERT_FALSE(list.reportedUnreadable(beta->TokenID));
        ASSERT_NO_FATAL_FAILURE(storeUnopenable(true));
    }
    sent.clear();

    EXPECT_EQ(thrownBy([&] { list.saveToken(makeToken(u"Beta"_s, u"be"_s, secretC, 0, intoCloud ? 1 : 0)); }),
              OTPError::DuplicateToken)
        << "written over unasked";
    OSStatus status = errSecSuccess;
    (void)keychainStore.scoped(intoCloud).readItem(beta->TokenID, &status);
    EXPECT_EQ(status, errSecDecode) << "written over unasked";
    EXPECT_TRUE(sent.empty()) << "an add that did not happen was announced";
}

INSTANTIATE_TEST_SUITE_P(Items, TokenListRepairNotReported, ::testing::ValuesIn(notReportedRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
