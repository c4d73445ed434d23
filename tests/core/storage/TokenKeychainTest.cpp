/*
 * Tests TokenKeychain against a throwaway device keychain, both through the keychainSetup helpers
 * (add, update, delete) and through the add, rewrite, repair and remove calls that return a Write
 * answer. Each test wraps a TempDevice's keychain in KeychainWrapper. It then reads items back
 * directly with itemOf to check which scope the item went to, synced or local. It also checks the
 * item's name, kind, password and JSON comment. Parameterised suites cover the Synchronizable
 * scope rule, the row-index argument, and changes another device makes between listing a token and
 * writing it.
 */
#include "core/storage/TokenKeychain.h"

#include "core/storage/KeychainWrapper.h"
#include "core/token/CoreOTP.h"
#include "core/token/TokenModel.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/TempDevice.h"

#include <QUuid>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Builds the standard test token with whitespace around issuer and account, so tests show the item
// name comes from trimmed values ("Example (alice)"). Its default RowIndex 4 is what the row-index
// rows expect to be kept.
TokenModelPtr token(qint64 synchronizable = 1, qint64 row = 4)
{
    return TokenModel::make(QStringLiteral("  alice \n"), QStringLiteral("\tExample "), tokenPeriods::standard,
                            tokenDigits::standard, tokenAlgorithms::standard, row, QStringLiteral("JBFHX9CSUMMI2IFV"),
                            synchronizable);
}

// Reads the item under t's TokenID straight from the device keychain: the synced keychain when
// synchronizable is true, else the local one. nullopt means no item in that scope.
std::optional<KeychainItemModel> itemOf(TempDevice& device, const TokenModel& t, bool synchronizable)
{
    return KeychainWrapper(device.keychain()).scoped(synchronizable).readItem(t.TokenID);
}

// Which keychain a token's item lands in: only Synchronizable 1 means the synced one.
struct ScopeRow
{
    const char* name;
    ORVANE_ROW_NAME(ScopeRow)
    qint64 synchronizable;
    bool inCloud;
};
// Two_Local shows that every value other than 1 goes to the local keychain, not just 0.
constexpr ScopeRow scopeRows[] = {{"One_Synced", 1, true}, {"Zero_Local", 0, false}, {"Two_Local", 2, false}};

class TokenKeychainScope : public ::testing::TestWithParam<ScopeRow>
{
protected:
    TempDevice device;
    const TokenKeychain tokens{KeychainWrapper(device.keychain())};
};

TEST_P(TokenKeychainScope, AddWritesTheItemFromTheToken)
{
    const auto t = token(GetParam().synchronizable);
    ASSERT_TRUE(keychainSetup::addToKeychain(tokens, *t, 0));
    // The item must exist in exactly one scope: the other keychain has nothing under this TokenID.
    EXPECT_FALSE(itemOf(device, *t, !GetParam().inCloud));
    const auto item = itemOf(device, *t, GetParam().inCloud);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->account, t->TokenID);
    EXPECT_EQ(item->name, QStringLiteral("Example (alice)"));
    EXPECT_EQ(item->kind, QStringLiteral("Orvane 2 Secret"));
    EXPECT_EQ(item->password, QStringLiteral("JBFHX9CSUMMI2IFV"));
    // The comment holds the token's JSON as jsonText(false) renders it; TokenModel::decode reads
    // it back in the row-index test.
    EXPECT_EQ(item->comment, t->jsonText(false));
    // The stored flag is normalised to 1 or 0, so Synchronizable 2 is stored as 0.
    EXPECT_EQ(item->synchronizable, GetParam().inCloud ? 1 : 0);

    EXPECT_TRUE(keychainSetup::deleteFromKeychain(tokens, *t));
    // After the delete the item is gone from its scope; a second delete still reports success.
    EXPECT_FALSE(itemOf(device, *t, GetParam().inCloud));
    EXPECT_TRUE(keychainSetup::deleteFromKeychain(tokens, *t)) << "already gone counts as deleted";
}

INSTANTIATE_TEST_SUITE_P(Synchronizable, TokenKeychainScope, ::testing::ValuesIn(scopeRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The row index argument: above 0 replaces RowIndex, 0 and below keep it; what is stored is the comment's RowIndex.
struct RowIndexRow
{
    const char* name;
    ORVANE_ROW_NAME(RowIndexRow)
    qint64 argument;
    qint64 stored;
};
// Traced: argument 7 is above 0, so RowIndex becomes 7; arguments 0 and -1 leave the token's own
// 4.
constexpr RowIndexRow rowIndexRows[] = {{"Zero_Keeps4", 0, 4}, {"Seven_Sets7", 7, 7}, {"MinusOne_Keeps4", -1, 4}};

class TokenKeychainRowIndex : public ::testing::TestWithParam<RowIndexRow>
{
protected:
    TempDevice device;
    const TokenKeychain tokens{KeychainWrapper(device.keychain())};
};

TEST_P(TokenKeychainRowIndex, GoesIntoTheComment)
{
    const auto t = token(1, 4);
    ASSERT_TRUE(keychainSetup::addToKeychain(tokens, *t, GetParam().argument));
    // The token passed in is changed as well, not only the stored copy.
    EXPECT_EQ(t->RowIndex, GetParam().stored);
    // Decodes the JSON comment back into a token; a comment that does not decode fails the next
    // assertion.
    const auto stored = TokenModel::decode(itemOf(device, *t, true)->comment.toUtf8());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->RowIndex, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Rows, TokenKeychainRowIndex, ::testing::ValuesIn(rowIndexRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TokenKeychain, AddAgainIsRefusedAndUpdateRewritesTheItem)
{
    TempDevice device;
    const TokenKeychain tokens{KeychainWrapper(device.keychain())};
    const auto t = token();
    // Update needs an existing item, so it fails before any add.
    EXPECT_FALSE(keychainSetup::updateInKeychain(tokens, *t)) << "no item to update";
    ASSERT_TRUE(keychainSetup::addToKeychain(tokens, *t, 0));
    const QString first = t->Secret;
    t->Secret = QStringLiteral("GEZDGNBVGY3TQOJQ");
    // A second add is refused even with a new secret and a row index. add names the reason as
    // duplicate, and the stored password is still the first secret.
    EXPECT_FALSE(keychainSetup::addToKeychain(tokens, *t, 9));
    EXPECT_EQ(tokens.add(*t), TokenKeychain::Write::duplicate);
    EXPECT_EQ(itemOf(device, *t, true)->password, first) << "an add wrote over the stored item";

    t->Issuer = QStringLiteral("Renamed");
    t->RowIndex = 2;
    ASSERT_TRUE(keychainSetup::updateInKeychain(tokens, *t));
    EXPECT_EQ(itemOf(device, *t, true)->password, QStringLiteral("GEZDGNBVGY3TQOJQ"));
    const auto item = itemOf(device, *t, true);
    EXPECT_EQ(item->name, QStringLiteral("Renamed (alice)"));
    EXPECT_EQ(TokenModel::decode(item->comment.toUtf8())->RowIndex, 2);
    // The update rewrote the one item in place; no second item appeared under the new name.
    EXPECT_EQ(KeychainWrapper(device.keychain()).listItems().size(), 1);
}

// The repair of a token whose stored secret does not decode goes over that item only while it is still what was
// read: a fix another device stored in between stays.
TEST(TokenKeychain, RepairWritesOnlyOverTheItemAsRead)
{
    TempDevice device;
    const TokenKeychain tokens{KeychainWrapper(device.keychain())};
    const auto broken = token();
    broken->Secret = QStringLiteral("JBZPM8ECIUWS1BEFBK");
    ASSERT_EQ(tokens.add(*broken), TokenKeychain::Write::written);
    // read is the snapshot the repair later compares with the current item.
    const std::optional<KeychainItemModel> read = itemOf(device, *broken, true);
    ASSERT_TRUE(read);

    const auto theirs = token();
    theirs->Secret = QStringLiteral("GEZDGNBVGY3TQOJQ");
    // Simulates another device's fix by rewriting the item from broken to theirs after read was
    // taken.
    ASSERT_EQ(tokens.rewrite(*broken, *theirs), TokenKeychain::Write::written);
    const auto mine = token();
    mine->Secret = QStringLiteral("MFRGGZDFMZTWQ2LK");
    // The current item no longer matches read, so the repair refuses with duplicate and writes
    // nothing.
    EXPECT_EQ(tokens.repair(*mine, read), TokenKeychain::Write::duplicate);
    EXPECT_EQ(itemOf(device, *mine, true)->password, theirs->Secret) << "the other device's fix was overwritten";
    EXPECT_EQ(tokens.repair(*mine, std::nullopt), TokenKeychain::Write::duplicate) << "it opens: not unreadable";

    // Given a fresh snapshot of the current item, the repair goes ahead and stores mine's secret.
    EXPECT_EQ(tokens.repair(*mine, itemOf(device, *mine, true)), TokenKeychain::Write::written);
    EXPECT_EQ(itemOf(device, *mine, true)->password, mine->Secret);
}

// An edit, a move or a delete starts from the token as the list showed it. Another device wrote the item since: the
// write goes over it only when that write left the token as listed in all but its row; else nothing is written and
// the answer says why.
enum class Since { secretChanged, digitsChanged, periodChanged, algorithmChanged, addedAgain, deleted, rowChanged };
// One row per kind of change another device can make; answer is what both rewrite and remove must
// return for it.
struct SinceListed
{
    const char* name;
    Since since;
    TokenKeychain::Write answer;
    ORVANE_ROW_NAME(SinceListed)
};
constexpr SinceListed sinceListedRows[] = {
    {"SecretChanged", Since::secretChanged, TokenKeychain::Write::changed},
    {"DigitsChanged", Since::digitsChanged, TokenKeychain::Write::changed},
    {"PeriodChanged", Since::periodChanged, TokenKeychain::Write::changed},
    {"AlgorithmChanged", Since::algorithmChanged, TokenKeychain::Write::changed},
    {"DeletedAndAddedAgain", Since::addedAgain, TokenKeychain::Write::changed},
    {"Deleted", Since::deleted, TokenKeychain::Write::gone},
    {"OnlyItsRowChanged", Since::rowChanged, TokenKeychain::Write::written},
};
// The call this device makes from the listed token: an edit through rewrite or a delete through
// remove.
enum class Change { rewrite, remove };
ORVANE_ENUM_NAMES(Change, rewrite, remove)

class TokenKeychainAsListed : public ::testing::TestWithParam<std::tuple<SinceListed, Change>>
{
protected:
    // Copies a token through its JSON, then sets Secret and Synchronizable by hand so the copy
    // matches t in those too.
    static TokenModelPtr copyOf(const TokenModel& t)
    {
        TokenModelPtr copy = TokenModel::decode(t.jsonText(false));
        copy->Secret = t.Secret;
        copy->Synchronizable = t.Synchronizable;
        return copy;
    }

    TempDevice device;
    const TokenKeychain tokens{KeychainWrapper(device.keychain())};
};

TEST_P(TokenKeychainAsListed, WritesOnlyOverTheTokenTheUserSaw)
{
    // row describes what the other device did in the meantime; change is what this device then
    // attempts.
    const auto [row, change] = GetParam();
    const auto listed = token();
    ASSERT_TRUE(keychainSetup::addToKeychain(tokens, *listed, 0));

    const auto theirs = copyOf(*listed);
    switch (row.since) {
    case Since::secretChanged:
        theirs->Secret = QStringLiteral("GEZDGNBVGY3TQOJQ");
        break;
    case Since::digitsChanged:
        theirs->Digits = 8;
        break;
    case Since::periodChanged:
        theirs->Period = 60;
        break;
    case Since::algorithmChanged:
        theirs->Algorithm = QStringLiteral("HMAC-SHA256");
        break;
    case Since::addedAgain:
        theirs->id = QUuid::createUuid();
        break;
    case Since::deleted:
        break;
    case Since::rowChanged:
        theirs->RowIndex = 9;
        break;
    }
    // The deleted case removes the item; every other case writes theirs over it.
    if (row.since == Since::deleted)
        ASSERT_TRUE(keychainSetup::deleteFromKeychain(tokens, *listed));
    else
        ASSERT_TRUE(keychainSetup::updateInKeychain(tokens, *theirs));
    // stored is the item as the other device left it, kept to prove afterwards that nothing was
    // undone.
    const std::optional<KeychainItemModel> stored = itemOf(device, *listed, true);

    // The user's edit: seven digits.
    const auto mine = copyOf(*listed);
    mine->Digits = 7;
    // Both calls are given listed, the token as the list showed it, as what the stored item is
    // expected to be.
    EXPECT_EQ(change == Change::rewrite ? tokens.rewrite(*listed, *mine) : tokens.remove(*listed), row.answer);

    const std::optional<KeychainItemModel> now = itemOf(device, *listed, true);
    // For every answer other than written the item must be left alone: an absent item stays
    // absent, and a present one stays sameItem with stored.
    if (row.answer != TokenKeychain::Write::written) {
        ASSERT_EQ(now.has_value(), stored.has_value());
        EXPECT_TRUE(!now || TokenKeychain::sameItem(*now, *stored)) << "another device's change was undone";
    } else if (change == Change::remove) {
        EXPECT_FALSE(now);
    } else {
        ASSERT_TRUE(now);
        // Only the row-only change lets the write through. The result carries mine's 7 digits and
        // keeps the row 9 the other device set.
        const TokenModelPtr written = TokenKeychain::storedToken(*now);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->Digits, 7);
        EXPECT_EQ(written->RowIndex, 9) << "the row another device gave it stays";
    }
}

// Seven rows times two changes give fourteen cases, named like "Deleted_remove".
INSTANTIATE_TEST_SUITE_P(Changes, TokenKeychainAsListed,
                         ::testing::Combine(::testing::ValuesIn(sinceListedRows),
                                            ::testing::Values(Change::rewrite, Change::remove)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + '_' +
                                    enumName::of(std::get<1>(info.param));
                         });

TEST(TokenKeychain, TokenWithoutTokenIdTouchesNoItem)
{
    TempDevice device;
    const TokenKeychain tokens{KeychainWrapper(device.keychain())};
    const auto kept = token();
    ASSERT_TRUE(keychainSetup::addToKeychain(tokens, *kept, 0));
    const auto broken = token();
    // With an empty TokenID every helper returns false, and the other stored item keeps its
    // password.
    broken->TokenID.clear();
    EXPECT_FALSE(keychainSetup::deleteFromKeychain(tokens, *broken));
    EXPECT_FALSE(keychainSetup::addToKeychain(tokens, *broken, 0));
    EXPECT_FALSE(keychainSetup::updateInKeychain(tokens, *broken));
    EXPECT_EQ(itemOf(device, *kept, true)->password, QStringLiteral("JBFHX9CSUMMI2IFV"));
}

TEST(TokenKeychain, RepairedSecretReplacesTheStoredOne)
{
    TempDevice device;
    const TokenKeychain tokens{KeychainWrapper(device.keychain())};
    const auto t = token();
    // Installs the keychain's write-back hook, so a secret repaired while computing a code is
    // stored back.
    t->repairWriteBack = tokens.repairWriteBack();
    // Seventeen characters: the last adds no byte, so the repair drops it.
    t->Secret = QStringLiteral("jblyo5lbfeyb8zcen");
    ASSERT_TRUE(keychainSetup::addToKeychain(tokens, *t, 0));

    // A fixed second makes the code reproducible, so it can be compared with the clean token's
    // code.
    const qint64 second = 1'700'000'000;
    const auto code = t->refreshCode(second);
    ASSERT_TRUE(code && !code->isEmpty());
    // refreshCode replaced the token's secret with the repaired form and wrote it to the item,
    // with the comment rewritten to match.
    EXPECT_EQ(t->Secret, QStringLiteral("JBFHX9CSUMMI2IFV"));
    const auto item = itemOf(device, *t, true);
    EXPECT_EQ(item->password, QStringLiteral("JBFHX9CSUMMI2IFV"));
    EXPECT_EQ(item->comment, t->jsonText(false));

    const auto clean = token();
    // The clean token gives the same code at the same second, so the repair kept the key
    // unchanged.
    EXPECT_EQ(clean->refreshCode(second), code);
}

} // namespace
