#include "core/storage/TokenKeychain.h"

#include "core/storage/KeychainWrapper.h"
#include "core/token/CoreOTP.h"
#include "core/token/TokenModel.h"
#include "tests/support/KeychainSetup.h"
#include "tests/support/TempDevice.h"

#include <gtest/gtest.h>

namespace {

TokenModelPtr token(qint64 synchronizable = 1, qint64 row = 4)
{
    return TokenModel::make(QStringLiteral("  alice \n"), QStringLiteral("\tExample "), tokenPeriods::standard,
                            tokenDigits::standard, tokenAlgorithms::standard, row, QStringLiteral("JBSWY3DPEHPK3PXP"),
                            synchronizable);
}

std::optional<KeychainItemModel> itemOf(TempDevice& device, const TokenModel& t, bool synchronizable)
{
    return KeychainWrapper(device.keychain()).scoped(synchronizable).readItem(t.TokenID);
}

// Which keychain a token's item lands in: only Synchronizable 1 means the synced one.
struct ScopeRow
{
    const char* name;
    qint64 synchronizable;
    bool inCloud;
};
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
    EXPECT_FALSE(itemOf(device, *t, !GetParam().inCloud));
    const auto item = itemOf(device, *t, GetParam().inCloud);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->account, t->TokenID);
    EXPECT_EQ(item->name, QStringLiteral("Example (alice)"));
    EXPECT_EQ(item->kind, QStringLiteral("Orvane 2 Secret"));
    EXPECT_EQ(item->password, QStringLiteral("JBSWY3DPEHPK3PXP"));
    EXPECT_EQ(item->comment, t->jsonText(false));
    EXPECT_EQ(item->synchronizable, GetParam().inCloud ? 1 : 0);

    EXPECT_TRUE(keychainSetup::deleteFromKeychain(tokens, *t));
    EXPECT_FALSE(itemOf(device, *t, GetParam().inCloud));
    EXPECT_TRUE(keychainSetup::deleteFromKeychain(tokens, *t)) << "already gone counts as deleted";
}

INSTANTIATE_TEST_SUITE_P(Synchronizable, TokenKeychainScope, ::testing::ValuesIn(scopeRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The row index argument: above 0 replaces RowIndex, 0 and below keep it; what is stored is the comment's RowIndex.
struct RowIndexRow
{
    const char* name;
    qint64 argument;
    qint64 stored;
};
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
    EXPECT_EQ(t->RowIndex, GetParam().stored);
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
    EXPECT_FALSE(keychainSetup::updateInKeychain(tokens, *t)) << "no item to update";
    ASSERT_TRUE(keychainSetup::addToKeychain(tokens, *t, 0));
    const QString first = t->Secret;
    t->Secret = QStringLiteral("GEZDGNBVGY3TQOJQ");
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
    EXPECT_EQ(KeychainWrapper(device.keychain()).listItems().size(), 1);
}

// The repair of a token whose stored secret does not decode goes over that item only while it is still what was
// read: a fix another device stored in between stays.
TEST(TokenKeychain, RepairWritesOnlyOverTheItemAsRead)
{
    TempDevice device;
    const TokenKeychain tokens{KeychainWrapper(device.keychain())};
    const auto broken = token();
    broken->Secret = QStringLiteral("JBSWY3DPEHPK3PXPAB");
    ASSERT_EQ(tokens.add(*broken), TokenKeychain::Write::written);
    const std::optional<KeychainItemModel> read = itemOf(device, *broken, true);
    ASSERT_TRUE(read);

    const auto theirs = token();
    theirs->Secret = QStringLiteral("GEZDGNBVGY3TQOJQ");
    ASSERT_EQ(tokens.rewrite(*broken, *theirs), TokenKeychain::Write::written);
    const auto mine = token();
    mine->Secret = QStringLiteral("MFRGGZDFMZTWQ2LK");
    EXPECT_EQ(tokens.repair(*mine, read), TokenKeychain::Write::duplicate);
    EXPECT_EQ(itemOf(device, *mine, true)->password, theirs->Secret) << "the other device's fix was overwritten";
    EXPECT_EQ(tokens.repair(*mine, std::nullopt), TokenKeychain::Write::duplicate) << "it opens: not unreadable";

    EXPECT_EQ(tokens.repair(*mine, itemOf(device, *mine, true)), TokenKeychain::Write::written);
    EXPECT_EQ(itemOf(device, *mine, true)->password, mine->Secret);
}

TEST(TokenKeychain, TokenWithoutTokenIdTouchesNoItem)
{
    TempDevice device;
    const TokenKeychain tokens{KeychainWrapper(device.keychain())};
    const auto kept = token();
    ASSERT_TRUE(keychainSetup::addToKeychain(tokens, *kept, 0));
    const auto broken = token();
    broken->TokenID.clear();
    EXPECT_FALSE(keychainSetup::deleteFromKeychain(tokens, *broken));
    EXPECT_FALSE(keychainSetup::addToKeychain(tokens, *broken, 0));
    EXPECT_FALSE(keychainSetup::updateInKeychain(tokens, *broken));
    EXPECT_EQ(itemOf(device, *kept, true)->password, QStringLiteral("JBSWY3DPEHPK3PXP"));
}

TEST(TokenKeychain, RepairedSecretReplacesTheStoredOne)
{
    TempDevice device;
    const TokenKeychain tokens{KeychainWrapper(device.keychain())};
    const auto t = token();
    t->repairWriteBack = tokens.repairWriteBack();
    // Seventeen characters: the last adds no byte, so the repair drops it.
    t->Secret = QStringLiteral("jbswy3dpehpk3pxpa");
    ASSERT_TRUE(keychainSetup::addToKeychain(tokens, *t, 0));

    const qint64 second = 1'700'000'000;
    const auto code = t->refreshCode(second);
    ASSERT_TRUE(code && !code->isEmpty());
    EXPECT_EQ(t->Secret, QStringLiteral("JBSWY3DPEHPK3PXP"));
    const auto item = itemOf(device, *t, true);
    EXPECT_EQ(item->password, QStringLiteral("JBSWY3DPEHPK3PXP"));
    EXPECT_EQ(item->comment, t->jsonText(false));

    const auto clean = token();
    EXPECT_EQ(clean->refreshCode(second), code);
}

} // namespace
