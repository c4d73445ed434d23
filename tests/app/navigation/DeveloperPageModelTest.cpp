// The developer page's rules over a real cloud account's key-value entries.
#include "app/navigation/DeveloperPageModel.h"

#include "core/cloud/iCloudKVStore.h"
#include "platform/cloud/CKContainer.h"
#include "tests/support/FakeClock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The constructor stores three platform entries before each test, so every test starts from the
// same three keys. Judging by the checks further down, set takes the value first and the key
// second: the key "iOS" holds "104;1700000000".
class DeveloperPageModelTest : public ::testing::Test
{
protected:
    DeveloperPageModelTest()
    {
        store.set(QStringLiteral("104;1700000000"), QStringLiteral("iOS"));
        store.set(QStringLiteral("231;1700000000"), QStringLiteral("macOS"));
        store.set(QStringLiteral("100;1700000000"), QStringLiteral("Linux"));
    }

    [[nodiscard]] QStringList keys() const
    {
        QStringList all;
        // The keys come in the order entries() yields them, and the tests below compare that order
        // exactly.
        for (const auto& [key, value] : model.entries())
            all.append(key);
        return all;
    }

    // Members are built in declaration order. The container needs the directory's path and the
    // clock, the store needs the container, and the model needs the store, so reordering them
    // would hand each one an unbuilt dependency.
    QTemporaryDir dir;
    FakeClock clock;
    CKContainer container{dir.path(), clock};
    iCloudKVStore store{container};
    DeveloperPageModel model{store};
};

TEST_F(DeveloperPageModelTest, AddsAndReplacesAnEntry)
{
    // Adding an existing key reports added again and replaces the value rather than adding a
    // second entry.
    EXPECT_EQ(model.add(QStringLiteral("colour"), QStringLiteral("blue")), DeveloperPageModel::AddResult::added);
    EXPECT_EQ(model.add(QStringLiteral("colour"), QStringLiteral("green")), DeveloperPageModel::AddResult::added);
    EXPECT_TRUE(model.entries().contains(qMakePair(QStringLiteral("colour"), QStringLiteral("green"))));
    EXPECT_EQ(keys().count(QStringLiteral("colour")), 1);
}

TEST_F(DeveloperPageModelTest, RefusesAnEmptyKeyAndThePlatformEntries)
{
    EXPECT_EQ(model.add(QString(), QStringLiteral("x")), DeveloperPageModel::AddResult::emptyKey);
    // A key made only of spaces counts as empty.
    EXPECT_EQ(model.add(QStringLiteral("  "), QStringLiteral("x")), DeveloperPageModel::AddResult::emptyKey);
    for (const char* platform : {"iOS", "macOS", "Linux"})
        EXPECT_EQ(model.add(QString::fromLatin1(platform), QStringLiteral("1;1")),
                  DeveloperPageModel::AddResult::reservedKey)
            << platform;
    // The refused add left the stored platform entry untouched.
    EXPECT_EQ(store.object(QStringLiteral("iOS")), QVariant(QStringLiteral("104;1700000000")));
    // "Linux" sorts before "iOS" and "macOS" here, which is the order a case-sensitive comparison
    // gives.
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("Linux"), QStringLiteral("iOS"), QStringLiteral("macOS")}));
}

TEST_F(DeveloperPageModelTest, RemoveAllKeepsOnlyThePlatformEntries)
{
    model.add(QStringLiteral("a"), QStringLiteral("1"));
    // A number stored straight into the store is listed by the model as its text, "42".
    store.set(42, QStringLiteral("number"));
    EXPECT_TRUE(model.entries().contains(qMakePair(QStringLiteral("number"), QStringLiteral("42"))));
    model.removeAll();
    // Both the added key and the number-valued entry are gone, and only the three platform entries
    // remain.
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("Linux"), QStringLiteral("iOS"), QStringLiteral("macOS")}));
}

} // namespace
