// A damaged keychain is reported, never shown as an empty list, and loses no token that was still whole.
#include "core/common/AppErrors.h"
#include "tests/core/storage/TokenListFixture.h"
#include "tests/platform/keychain/KeychainQueries.h"

#include <QDir>
#include <QFile>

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

enum class Damage { keyMissing, foreignKey, truncatedDatabase };
struct DamageRow
{
    const char* name;
    Damage damage;
    friend void PrintTo(const DamageRow& row, std::ostream* os) { *os << row.name; }
};
constexpr DamageRow damageRows[] = {
    {"KeyMissing", Damage::keyMissing},
    {"ForeignKey", Damage::foreignKey},
    {"TruncatedDatabase", Damage::truncatedDatabase},
};

class TokenListUnopenableKeychain : public TokenListFixture, public ::testing::WithParamInterface<DamageRow>
{
};

// Each load is a start of the application: a keychain of its own over the same folders.
TEST_P(TokenListUnopenableKeychain, IsReportedAndLosesNothingOnceRepaired)
{
    store(QStringLiteral("Alpha"), QStringLiteral("al"), secretA, 0);
    store(QStringLiteral("Beta"), QStringLiteral("be"), secretB, 1);
    store(QStringLiteral("Local"), QStringLiteral("lo"), secretC, 0, 0);
    const QString folder = device.cloud();
    const QString keyFile = folder + QStringLiteral("/keychain.key");
    const QString dbFile = folder + QStringLiteral("/keychain.db");
    // Everything in the database file itself, so the damage below is all there is.
    kq::rawExec(dbFile, "PRAGMA wal_checkpoint(TRUNCATE)");
    const QByteArray key = contents(keyFile);
    const QByteArray db = contents(dbFile);
    ASSERT_EQ(key.size(), 32);

    switch (GetParam().damage) {
    case Damage::keyMissing:
        ASSERT_TRUE(QFile::remove(keyFile));
        break;
    case Damage::foreignKey:
        overwrite(keyFile, QByteArray(32, 'k'));
        break;
    case Damage::truncatedDatabase:
        QFile::remove(dbFile + QStringLiteral("-wal"));
        QFile::remove(dbFile + QStringLiteral("-shm"));
        overwrite(dbFile, db.left(1024));
        break;
    }

    {
        Keychain restarted(device.home(), folder, KeychainKey::Policy::fileOnly);
        TokenUIModel damaged(partsOn(restarted));
        damaged.loadTokens();
        EXPECT_EQ(damaged.tokensLoaded(), 0);
        EXPECT_EQ(root.appStateError, appStateErrors::fatal);
        ASSERT_TRUE(alert.isPresented());
        EXPECT_EQ(alert.title, QStringLiteral("Keychain cannot be opened"));
        EXPECT_TRUE(alert.text.startsWith(QStringLiteral("The cloud account's keychain (") + folder))
            << alert.text.toStdString();
        EXPECT_TRUE(alert.explain.contains(QStringLiteral("keychain.key"))) << "what to put back";
        // A save neither succeeds nor makes a new key or database over the damaged ones.
        EXPECT_EQ(thrownBy([&] { damaged.saveToken(makeToken(u"New"_s, u"ne"_s, u"ONSWG4TFOQ======"_s)); }),
                  OTPError::TokenCreateFailed);
        switch (GetParam().damage) {
        case Damage::keyMissing:
            EXPECT_FALSE(QFile::exists(keyFile));
            break;
        case Damage::foreignKey:
            EXPECT_EQ(contents(keyFile), QByteArray(32, 'k'));
            break;
        case Damage::truncatedDatabase:
            EXPECT_EQ(contents(dbFile), db.left(1024));
            break;
        }

        // The other keychain is untouched.
        root.setICloudEnabled(false);
        damaged.loadTokens();
        EXPECT_EQ(damaged.tokensLoaded(), 1);
        root.setICloudEnabled(true);
    }

    // Put back as the alert says; every token is there again and the error is gone.
    overwrite(keyFile, key);
    QFile::remove(dbFile + QStringLiteral("-wal"));
    QFile::remove(dbFile + QStringLiteral("-shm"));
    overwrite(dbFile, db);
    Keychain repaired(device.home(), folder, KeychainKey::Policy::fileOnly);
    TokenUIModel again(partsOn(repaired));
    again.loadTokens();
    EXPECT_EQ(again.tokensLoaded(), 2);
    EXPECT_EQ(root.appStateError, appStateErrors::ok);
}

INSTANTIATE_TEST_SUITE_P(Damages, TokenListUnopenableKeychain, ::testing::ValuesIn(damageRows),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Broken { tamperedValue, undecodableSecret };
struct BrokenRow
{
    const char* name;
    Broken broken;
    const char16_t* title;
    const char16_t* text;
    friend void PrintTo(const BrokenRow& row, std::ostream* os) { *os << row.name; }
};
constexpr BrokenRow brokenRows[] = {
    {"TamperedValue", Broken::tamperedValue, u"Unreadable token", u"1 token in the keychain database ("},
    {"UndecodableSecret", Broken::undecodableSecret, u"Error decoding Secret", u"Secret for token:\n - Beta (be)\n"},
};

class TokenListBrokenItem : public TokenListFixture, public ::testing::WithParamInterface<BrokenRow>
{
};

TEST_P(TokenListBrokenItem, IsReportedOnceAndReplacedByAddingTheTokenAgain)
{
    const BrokenRow row = GetParam();
    store(QStringLiteral("Alpha"), QStringLiteral("al"), secretA, 0);
    const TokenModelPtr beta = store(QStringLiteral("Beta"), QStringLiteral("be"),
                                     row.broken == Broken::undecodableSecret ? u"JBSWY3DPEHPK3PXPAB"_s : secretB, 1);
    store(QStringLiteral("Gamma"), QStringLiteral("ga"), secretC, 2);
    if (row.broken == Broken::tamperedValue) {
        kq::flipByte(device.cloud() + QStringLiteral("/keychain.db"), "value", 21, "Orvane:be_Beta");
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

    // The add form's save: the new item replaces the broken one, and the next load is clean.
    const TokenModelPtr again = makeToken(QStringLiteral("Beta"), QStringLiteral("be"), secretB);
    ASSERT_EQ(again->TokenID, beta->TokenID);
    list.saveToken(again);
    EXPECT_EQ(listedIssuers(), (QList<QString>{u"Alpha"_s, u"Gamma"_s, u"Beta"_s}));
    EXPECT_EQ(readItem(beta->TokenID)->password, secretB);
    EXPECT_EQ(root.appStateError, appStateErrors::ok);
}

INSTANTIATE_TEST_SUITE_P(Items, TokenListBrokenItem, ::testing::ValuesIn(brokenRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
