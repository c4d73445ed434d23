// A change the keychain refuses leaves the stored token as it was and tells no other device anything.
#include "core/common/AppErrors.h"
#include "tests/core/storage/TokenListFixture.h"
#include "tests/support/KeychainSetup.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The local token's secret. The RenameWithTheSameSecret row reuses it, so that change carries the
// stored secret under new names.
const QString storedSecret = QStringLiteral("MFRGGZDFMZTWQ2LK");
const QString otherSecret = QStringLiteral("JBFHX9CSUMMI2IFV");

// Each road of a save ends in the synced keychain, which a device without a cloud account cannot write.
struct FailedSave
{
    ORVANE_ROW_NAME(FailedSave)
    const char* name;
    const char* issuer;
    const char* user;
    // A reference to one of the two namespace-scope secrets above, which outlive every row.
    const QString& secret;
    // Passed as saveToken's second argument: false for a plain add, true to change an existing
    // token.
    bool replace;
    OTPError error;
};

const FailedSave failedSaves[] = {
    {"Add", "New", "nu", otherSecret, false, OTPError::TokenCreateFailed},
    {"UpdateUnderTheSameName", "Local", "lo", otherSecret, true, OTPError::TokenUpdateFailed},
    {"RenameWithTheSameSecret", "Renamed", "re", storedSecret, true, OTPError::TokenCreateFailed},
};

class TokenListFailedSave : public TokenListFixture, public ::testing::WithParamInterface<FailedSave>
{
protected:
    // The device the comment above describes. Its keychain, not the fixture's, is the one the
    // offline list works over.
    TempDevice noCloud{false};
    // Reads the local scope of noCloud's keychain, where the single stored token lives, so its
    // item can be compared before and after the failed save.
    KeychainWrapper localStore = KeychainWrapper(noCloud.keychain()).scoped(false);
};

TEST_P(TokenListFailedSave, LeavesTheStoredTokenAsItWasAndAnnouncesNothing)
{
    const FailedSave& c = GetParam();
    root.setICloudEnabled(false);
    TokenUIModel offline(partsOn(noCloud.keychain()));
    // This second list needs its own sender into `sent`, or `sent.empty()` at the end would say
    // nothing about what this list announced.
    offline.setChangeMessageSender([this](const ListChangeMessage& message) { sent.push_back(message); });
    const TokenModelPtr local = makeToken(u"Local"_s, u"lo"_s, storedSecret, 0, 0);
    ASSERT_TRUE(keychainSetup::addToKeychain(offline.tokenKeychain(), *local, 0));
    offline.loadTokens();
    const auto before = localStore.readItem(local->TokenID);
    ASSERT_TRUE(before);

    // Every row's change is made with synchronizable 1, so each road ends in the synced keychain.
    const TokenModelPtr change = makeToken(QString::fromLatin1(c.issuer), QString::fromLatin1(c.user), c.secret, 0, 1);
    std::optional<OTPError> thrown;
    // saveToken reports failure by throwing OTPError. If it returns normally, `thrown` stays empty
    // and the EXPECT_EQ below fails.
    try {
        offline.saveToken(change, c.replace);
    } catch (OTPError error) {
        thrown = error;
    }

    EXPECT_EQ(thrown, c.error);
    const auto after = localStore.readItem(local->TokenID);
    ASSERT_TRUE(after) << "the stored token is still there";
    EXPECT_EQ(after->password, before->password);
    EXPECT_EQ(after->comment, before->comment);
    // Exactly one local item: no copy under the new names and no half-written replacement was left
    // behind.
    EXPECT_EQ(localStore.listItems().size(), 1);
    // Reloads from the keychain, so the check sees what is stored rather than the list's in-memory
    // state.
    offline.loadTokens();
    ASSERT_EQ(offline.tokensLoaded(), 1);
    EXPECT_EQ(offline.tokenList().value(offline.tokenListIds().first())->Issuer, u"Local"_s);
    EXPECT_TRUE(sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Roads, TokenListFailedSave, ::testing::ValuesIn(failedSaves),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
