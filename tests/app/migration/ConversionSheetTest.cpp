// The conversion sheet: when "isMigrated" is written, what the user is told, the order in which it closes, the
// keychain choice; and pictures of it in both themes.
#include "app/migration/ConversionSheetModel.h"
#include "app/migration/MigrateTokensSheet.h"
#include "framework/ui/Palette.h"
#include "platform/defaults/UserDefaults.h"
#include "tests/app/migration/ConverterFixture.h"
#include "tests/framework/ui/ThemeNames.h"
#include "tests/support/UserClick.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ConversionSheetTest : public ConverterFixture
{
protected:
    // Hands the model the fixture's converter, alert and defaults, plus callbacks that append to
    // calls: "needs" or "done" for the offer, "close" for closing, and "cloud" or "local" for the
    // keychain choice. The keychain callback also sets the fixture root's cloud flag, so the
    // conversion writes to the chosen keychain.
    ConversionSheetModel::Services services()
    {
        return {converter,
                alert,
                defaults,
                [this](bool needed) { calls.append(needed ? u"needs"_s : u"done"_s); },
                [this] { calls.append(u"close"_s); },
                [this](bool iCloud) {
                    calls.append(iCloud ? u"cloud"_s : u"local"_s);
                    root.iCloudEnabled = iCloud;
                }};
    }

    // The defaults file lives under device.home(), so the isMigrated key is read back from the
    // same file the model writes.
    UserDefaults defaults{device.home() + u"/defaults.json"_s};
    QStringList calls;
};

// One legacy item converts fully: isMigrated is written, no error is raised, and the calls show
// the offer lowered ("done") before the sheet closes.
TEST_F(ConversionSheetTest, AFullConversionMarksTheProfileAndClosesAfterLoweringTheOffer)
{
    writeLegacy(u"Orvane: One:ann"_s, u"ann"_s, "JBSWY3DPEHPK3PXP");
    converter.findTokens();
    ConversionSheetModel model(services(), true);
    model.appear();
    model.convertTokens();
    EXPECT_TRUE(defaults.boolValue(ConversionSheetModel::isMigratedKey));
    EXPECT_FALSE(alert.activeError());
    EXPECT_EQ(calls, (QStringList{u"done"_s, u"close"_s}));
}

TEST_F(ConversionSheetTest, LeftoversKeepTheOfferAndAreReported)
{
    writeLegacy(u"Orvane: One:ann"_s, u"ann"_s, "JBSWY3DPEHPK3PXP");
    // Two legacy items, one of which stays unconverted: the profile is not marked, an error is
    // reported, and the sheet still lowers the offer and closes.
    writeLegacy(u"Orvane: Short"_s, u"bob"_s, "GEZDGNBVGY3TQOJQ");
    converter.findTokens();
    ConversionSheetModel model(services(), true);
    model.convertTokens();
    EXPECT_FALSE(defaults.contains(ConversionSheetModel::isMigratedKey));
    ASSERT_TRUE(alert.activeError());
    EXPECT_EQ(alert.title, u"Error Converting Tokens"_s);
    // errorText(0, QString(), 1) means no errors, no message and one remaining token, which is
    // exactly the alert's text.
    EXPECT_EQ(alert.text, ConversionSheetModel::errorText(0, QString(), 1));
    EXPECT_TRUE(alert.text.contains(u"1 token could not be converted"_s)) << alert.text.toStdString();
    // The keychain database is sealed: the way out is adding the token again, not copying from it.
    EXPECT_TRUE(alert.explain.contains(u"Add Token"_s)) << alert.explain.toStdString();
    EXPECT_FALSE(alert.explain.contains(u"open the keychain"_s)) << alert.explain.toStdString();
    EXPECT_EQ(calls, (QStringList{u"done"_s, u"close"_s}));
}

// The count picks the word form: errors 1 gives "error" and 2 gives "errors"; remaining 1 gives
// "token ... stays" and 2 gives "tokens ... stay".
TEST(ConversionSheetWords, OnlyOneOfAKindIsSingular)
{
    struct Row
    {
        int errors;
        int remaining;
        const char* words;
    };
    for (const Row& row : {Row{1, 0, "encountered 1 error."}, Row{2, 0, "encountered 2 errors."},
                           Row{0, 1, "1 token could not be converted and stays"},
                           Row{0, 2, "2 tokens could not be converted and stay"}}) {
        const QString text = ConversionSheetModel::errorText(row.errors, u"lost"_s, row.remaining);
        EXPECT_TRUE(text.contains(QString::fromLatin1(row.words))) << text.toStdString();
    }
}

// The keychain database is sealed and the old items are read without asking for anything: the sheet and its alerts
// send nobody to open, correct or copy from it, nor promise password questions.
TEST_F(ConversionSheetTest, TheTextsAskOnlyForWhatCanBeDoneHere)
{
    // Each phrase is matched case-insensitively, so "Password" fails as well as "password".
    const auto expectDoable = [](const QString& text) {
        for (const QString& untrue :
             {u"open the keychain"_s, u"correct it"_s, u"copy the secrets"_s, u"Keychain Items"_s, u"password"_s})
            EXPECT_FALSE(text.contains(untrue, Qt::CaseInsensitive)) << text.toStdString();
    };

    // A secret that is not valid base32 makes the conversion raise the decoding alert.
    writeLegacy(u"Orvane: Broken:ann"_s, u"ann"_s, "NOT*BASE32!");
    converter.findTokens();
    {
        MigrateTokensSheet sheet(services(), true);
        for (const QLabel* label : sheet.findChildren<QLabel*>())
            expectDoable(label->text());
    }
    ConversionSheetModel model(services(), true);
    model.convertTokens();
    ASSERT_TRUE(alert.activeError());
    EXPECT_EQ(alert.title, u"Error decoding Secret"_s);
    EXPECT_TRUE(alert.explain.contains(u"sealed"_s) && alert.explain.contains(u"Add Token"_s))
        << alert.explain.toStdString();
    expectDoable(alert.explain);
}

TEST_F(ConversionSheetTest, CancelConvertsNothingAndLeavesTheProfileUnmarked)
{
    writeLegacy(u"Orvane: One:ann"_s, u"ann"_s, "JBSWY3DPEHPK3PXP");
    converter.findTokens();
    // Cancel leaves the legacy item in place and the key unwritten, but still reports "done" and
    // closes.
    MigrateTokensSheet sheet(services(), true);
    sheet.show();
    ASSERT_TRUE(userClick(sheet.findChild<QAbstractButton*>(u"cancelMigration"_s)));
    EXPECT_TRUE(legacyExists(u"Orvane: One:ann"_s, u"ann"_s));
    EXPECT_FALSE(defaults.contains(ConversionSheetModel::isMigratedKey));
    EXPECT_EQ(calls, (QStringList{u"done"_s, u"close"_s}));
}

TEST_F(ConversionSheetTest, ChoosingLocalSwitchesTheKeychainThatReceivesTheTokens)
{
    writeLegacy(u"Orvane: One:ann"_s, u"ann"_s, "JBSWY3DPEHPK3PXP");
    converter.findTokens();
    MigrateTokensSheet sheet(services(), true);
    sheet.show();
    auto* local = sheet.findChild<QAbstractButton*>(u"chooseLocal"_s);
    auto* cloud = sheet.findChild<QAbstractButton*>(u"chooseCloud"_s);
    // With true passed to the sheet, the cloud choice starts checked.
    EXPECT_TRUE(cloud->isChecked());
    ASSERT_TRUE(userClick(local));
    EXPECT_TRUE(local->isChecked());
    EXPECT_FALSE(cloud->isChecked());
    ASSERT_TRUE(userClick(sheet.findChild<QAbstractButton*>(u"convertTokens"_s)));
    // The keychain choice is applied before the conversion, so "local" comes before "done" and
    // "close".
    EXPECT_EQ(calls, (QStringList{u"local"_s, u"done"_s, u"close"_s}));
    // The token lands in the local keychain (false) and not in the cloud one (true).
    ASSERT_TRUE(readItem(TokenModel::makeTokenID(u"ann"_s, u"One"_s), false));
    EXPECT_FALSE(readItem(TokenModel::makeTokenID(u"ann"_s, u"One"_s), true));
}

class ConversionSheetScreenshots : public ConversionSheetTest, public ::testing::WithParamInterface<Theme>
{
};

TEST_P(ConversionSheetScreenshots, Sheet)
{
    const QString dir = QStringLiteral(ORVANE_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    writeLegacy(u"Orvane: One:ann"_s, u"ann"_s, "JBSWY3DPEHPK3PXP");
    writeLegacy(u"Orvane: Two:bob"_s, u"bob"_s, "GEZDGNBVGY3TQOJQ");
    converter.findTokens();
    QWidget host;
    host.setPalette(Palette::qpalette(GetParam()));
    // The host and the sheet both get the theme's palette.
    MigrateTokensSheet sheet(services(), true, &host);
    // Qt::Window makes the child sheet a top-level window of its own despite having a host parent.
    sheet.setWindowFlags(Qt::Window);
    sheet.setPalette(Palette::qpalette(GetParam()));
    sheet.show();
    // The file name ends in the theme, for example conversion-sheet-dark.png.
    const QString theme = GetParam() == Theme::dark ? u"dark"_s : u"light"_s;
    EXPECT_TRUE(sheet.grab().save(dir + u"/conversion-sheet-"_s + theme + u".png"_s));
}

INSTANTIATE_TEST_SUITE_P(Themes, ConversionSheetScreenshots, ::testing::Values(Theme::light, Theme::dark),
                         [](const auto& info) { return enumName::of(info.param); });

} // namespace
