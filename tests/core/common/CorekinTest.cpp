/*
 * Checks the process-wide Corekin instance: its initial facts, configure and the setters. It also
 * checks the bundled resources, where the sample token list must parse into three TokenModels and
 * a missing file yields std::nullopt.
 */
#include "core/common/Corekin.h"

#include "core/token/TokenModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

TEST(Corekin, ConfigureSetsTheFactsAndLeavesTheHealthAlone)
{
    // shared() returns one instance, so whatever this test sets stays in place for later tests in
    // the same process.
    Corekin& root = Corekin::shared();
    EXPECT_EQ(&root, &Corekin::shared());
    EXPECT_EQ(root.appUUID, QStringLiteral("00000000-0000-0000-0000-000000000000"));
    EXPECT_EQ(root.deviceName, QString());
    EXPECT_TRUE(root.iCloudEnabled);
    EXPECT_EQ(Corekin::osName, QStringLiteral("Linux"));

    // The error is set before configure so the next check proves configure left it untouched.
    root.appStateError = appStateErrors::error;
    root.configure(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF"), QStringLiteral("desk"), false);
    EXPECT_EQ(root.appStateError, appStateErrors::error);
    EXPECT_EQ(root.appUUID, QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF"));
    EXPECT_EQ(root.deviceName, QStringLiteral("desk"));
    EXPECT_FALSE(root.iCloudEnabled);
    root.setICloudEnabled(true);
    root.setDeviceName(QStringLiteral("laptop"));
    EXPECT_TRUE(root.iCloudEnabled);
    EXPECT_EQ(root.deviceName, QStringLiteral("laptop"));
}

TEST(CorekinBundle, CarriesTheSampleTokenList)
{
    EXPECT_EQ(Corekin::bundle(), QStringLiteral(":/Corekin_Corekin/"));
    const auto json = Corekin::resource(QStringLiteral("mockTokens.json"));
    ASSERT_TRUE(json);
    const QJsonArray list = QJsonDocument::fromJson(*json).array();
    ASSERT_EQ(list.size(), 3);
    // Each entry must parse and keep the TokenID it was stored with.
    for (const auto& entry : list) {
        const auto token = TokenModel::fromDictionary(entry.toObject());
        ASSERT_TRUE(token);
        EXPECT_EQ(token->TokenID, entry.toObject().value(QStringLiteral("TokenID")).toString());
    }
    EXPECT_EQ(Corekin::resource(QStringLiteral("missing.json")), std::nullopt);
}

} // namespace
