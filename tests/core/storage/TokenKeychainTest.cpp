#include "core/storage/KeychainWrapper.h"
#include "core/token/CoreOTP.h"
#include "core/token/TokenModel.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempDevice.h"

#include <gtest/gtest.h>

namespace {

TokenModelPtr token(qint64 synchronizable = 1, qint64 row = 4)
{
    return TokenModel::make(QStringLiteral("  alice \n"), QStringLiteral("\tExample "), tokenPeriods::standard,
                            tokenDigits::standard, tokenAlgorithms::standard, row, QStringLiteral("JBSWY3DPEHPK3PXP"),
                            synchronizable);
}

std::optional<KeychainItemModel> itemOf(const TokenModel& t, bool synchronizable)
{
    KeychainWrapper store;
    store.syncKeychainItems = synchronizable;
    return store.readItem(t.TokenID);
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
};

TEST_P(TokenKeychainScope, AddWritesTheItemFromTheToken)
{
    const auto t = token(GetParam().synchronizable);
    ASSERT_TRUE(t->addToKeychain(0));
    EXPECT_FALSE(itemOf(*t, !GetParam().inCloud));
    const auto item = itemOf(*t, GetParam().inCloud);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->account, t->TokenID);
    EXPECT_EQ(item->name, QStringLiteral("Example (alice)"));
    EXPECT_EQ(item->kind, QStringLiteral("Orvane 2 Secret"));
    EXPECT_EQ(item->password, QStringLiteral("JBSWY3DPEHPK3PXP"));
    EXPECT_EQ(item->comment, t->jsonText(false));
    EXPECT_EQ(item->synchronizable, GetParam().inCloud ? 1 : 0);

    EXPECT_TRUE(t->deleteFromKeychain());
    EXPECT_FALSE(itemOf(*t, GetParam().inCloud));
    EXPECT_TRUE(t->deleteFromKeychain()) << "already gone counts as deleted";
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
};

TEST_P(TokenKeychainRowIndex, GoesIntoTheComment)
{
    const auto t = token(1, 4);
    ASSERT_TRUE(t->addToKeychain(GetParam().argument));
    EXPECT_EQ(t->RowIndex, GetParam().stored);
    const auto stored = TokenModel::decode(itemOf(*t, true)->comment.toUtf8());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->RowIndex, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Rows, TokenKeychainRowIndex, ::testing::ValuesIn(rowIndexRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TokenKeychain, AddAgainAndUpdateRewriteTheItem)
{
    TempDevice device;
    const auto t = token();
    EXPECT_FALSE(t->updateInKeychain()) << "no item to update";
    ASSERT_TRUE(t->addToKeychain(0));
    t->Secret = QStringLiteral("GEZDGNBVGY3TQOJQ");
    ASSERT_TRUE(t->addToKeychain(9));
    EXPECT_EQ(itemOf(*t, true)->password, QStringLiteral("GEZDGNBVGY3TQOJQ"));

    t->Issuer = QStringLiteral("Renamed");
    t->RowIndex = 2;
    ASSERT_TRUE(t->updateInKeychain());
    const auto item = itemOf(*t, true);
    EXPECT_EQ(item->name, QStringLiteral("Renamed (alice)"));
    EXPECT_EQ(TokenModel::decode(item->comment.toUtf8())->RowIndex, 2);
    KeychainWrapper store;
    EXPECT_EQ(store.listItems().size(), 1);
}

TEST(TokenKeychain, TokenWithoutTokenIdTouchesNoItem)
{
    TempDevice device;
    const auto kept = token();
    ASSERT_TRUE(kept->addToKeychain(0));
    const auto broken = token();
    broken->TokenID.clear();
    EXPECT_FALSE(broken->deleteFromKeychain());
    EXPECT_FALSE(broken->addToKeychain(0));
    EXPECT_FALSE(broken->updateInKeychain());
    EXPECT_EQ(itemOf(*kept, true)->password, QStringLiteral("JBSWY3DPEHPK3PXP"));
}

TEST(TokenKeychain, RepairedSecretReplacesTheStoredOne)
{
    TempDevice device;
    CoreOTP::repairWriteBack = nullptr;
    const auto t = token();
    // Seventeen characters: the last adds no byte, so the repair drops it.
    t->Secret = QStringLiteral("jbswy3dpehpk3pxpa");
    ASSERT_TRUE(t->addToKeychain(0));

    FakeClock clock;
    const auto code = t->currentCode(clock);
    ASSERT_TRUE(code && !code->isEmpty());
    EXPECT_EQ(t->Secret, QStringLiteral("JBSWY3DPEHPK3PXP"));
    const auto item = itemOf(*t, true);
    EXPECT_EQ(item->password, QStringLiteral("JBSWY3DPEHPK3PXP"));
    EXPECT_EQ(item->comment, t->jsonText(false));

    const auto clean = token();
    EXPECT_EQ(clean->currentCode(clock), code);
}

} // namespace
