// The rules behind the sidebar and the sheets: which sheet is due, how rows are coloured, the first-run order
// and when the main window's countdown bar shows.
#include "app/navigation/FirstRunChoice.h"
#include "app/navigation/SheetSelector.h"
#include "app/navigation/SidebarRowStyle.h"
#include "app/navigation/TokenPageProgress.h"
#include "platform/defaults/UserDefaults.h"
#include "tests/app/navigation/FakeNavigationHost.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The two flags passed to dueSheet and the sheet expected, nullopt meaning none is due.
struct SheetRow
{
    const char* name;
    ORVANE_ROW_NAME(SheetRow)
    bool firstRun;
    bool migration;
    std::optional<sheetSelection> due;
};

// With both flags set the first-run sheet wins over migration.
const SheetRow sheetRows[] = {
    {"Nothing", false, false, std::nullopt},
    {"FirstRun", true, false, sheetSelection::firstrun},
    {"Migration", false, true, sheetSelection::migration},
    {"FirstRunBeforeMigration", true, true, sheetSelection::firstrun},
};

class SheetDecision : public ::testing::TestWithParam<SheetRow>
{
};

TEST_P(SheetDecision, ChoosesTheDueSheet)
{
    EXPECT_EQ(SheetSelector::dueSheet(GetParam().firstRun, GetParam().migration), GetParam().due);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetDecision, ::testing::ValuesIn(sheetRows),
                         [](const auto& info) { return std::string(info.param.name); });

// setShown(true) never changes the active sheet; only setShown(false) clears it, so the two
// changes are the set to migration and the clear.
TEST(SheetSelectorBinding, DismissalClearsAndShowingChangesNothing)
{
    SheetSelector selector;
    QSignalSpy changes(&selector, &SheetSelector::activeSheetChanged);
    selector.setShown(true);
    EXPECT_FALSE(selector.activeSheet().has_value());

    selector.setActiveSheet(sheetSelection::migration);
    selector.setShown(true);
    EXPECT_EQ(selector.activeSheet(), sheetSelection::migration);
    EXPECT_TRUE(selector.isShown());

    selector.setShown(false);
    EXPECT_FALSE(selector.activeSheet().has_value());
    EXPECT_EQ(changes.count(), 2);
}

// Whether a row is lit and which pane has attention (none while in the background), mapped to the
// expected fill and text.
struct RowStyleRow
{
    const char* name;
    ORVANE_ROW_NAME(RowStyleRow)
    bool active;
    splitpanePages attention;
    RowFill fill;
    RowText text;
};

// Only a lit row with the sidebar attended gets the accent fill; unlit rows keep primary text only
// while the sidebar is attended.
const RowStyleRow rowStyleRows[] = {
    {"LitWhileSidebarAttended", true, splitpanePages::navigation, RowFill::accent, RowText::onFill},
    {"LitWhilePageAttended", true, splitpanePages::content, RowFill::muted, RowText::primary},
    {"LitInBackground", true, splitpanePages::none, RowFill::muted, RowText::primary},
    {"UnlitWhileSidebarAttended", false, splitpanePages::navigation, RowFill::clear, RowText::primary},
    {"UnlitWhilePageAttended", false, splitpanePages::content, RowFill::clear, RowText::secondary},
    {"UnlitInBackground", false, splitpanePages::none, RowFill::clear, RowText::secondary},
};

class RowColours : public ::testing::TestWithParam<RowStyleRow>
{
};

TEST_P(RowColours, FollowSelectionAndAttention)
{
    EXPECT_EQ(SidebarRowStyle::fill(GetParam().active, GetParam().attention), GetParam().fill);
    EXPECT_EQ(SidebarRowStyle::text(GetParam().active, GetParam().attention), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rows, RowColours, ::testing::ValuesIn(rowStyleRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Logs defaults writes and sheet changes into host.events next to the fake host's own calls, so a
// test sees one interleaved order.
class FirstRunOrder : public ::testing::Test
{
protected:
    FirstRunOrder()
    {
        host.firstRun = true;
        // Set before the connects below, so this first change is not logged.
        sheets.setActiveSheet(sheetSelection::firstrun);
        QObject::connect(&defaults, &UserDefaults::changed, &defaults,
                         [this](const QString& key) { host.events.append(QStringLiteral("defaults:") + key); });
        // Reads host.firstRun when the signal fires, so the label shows whether the flag was
        // cleared before the sheet closed.
        QObject::connect(&sheets, &SheetSelector::activeSheetChanged, &sheets, [this] {
            host.events.append(host.firstRun ? QStringLiteral("activeSheet:firstRun")
                                             : QStringLiteral("activeSheet:done"));
        });
    }

    // Declared before defaults, whose file path is built from it.
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    SheetSelector sheets;
    FakeNavigationHost host;
    // Declared last because it is built from host, defaults and sheets.
    FirstRunChoice choice{host, defaults, sheets};
};

// The keychain choice stays empty until appear, which reads iCloudEnabled and applies it once.
TEST_F(FirstRunOrder, AppearingAppliesTheKeychainInUseOnce)
{
    host.prefs.insert(QStringLiteral("iCloudEnabled"), false);
    EXPECT_FALSE(choice.iCloudKeychain().has_value());
    choice.appear();
    EXPECT_EQ(choice.iCloudKeychain(), false);
    EXPECT_EQ(host.events, QStringList{QStringLiteral("setICloudEnabled:0")});
}

// Without a stored preference appear applies the cloud (1); the second choose(false) repeats the
// current value and applies nothing.
TEST_F(FirstRunOrder, EverySwitchAppliesItsKeychainAndRepeatsDoNothing)
{
    choice.appear(); // cloud by default
    choice.choose(false);
    choice.choose(false);
    choice.choose(true);
    EXPECT_EQ(host.events, (QStringList{QStringLiteral("setICloudEnabled:1"), QStringLiteral("setICloudEnabled:0"),
                                        QStringLiteral("setICloudEnabled:1")}));
}

// Order: the defaults write, then the host flag cleared, then the sheet closed, which logs done
// because firstRun is already false.
TEST_F(FirstRunOrder, GetStartedWritesThenClearsTheFlagThenClosesTheSheet)
{
    choice.appear();
    host.events.clear();
    choice.getStarted();
    EXPECT_EQ(host.events, (QStringList{QStringLiteral("defaults:isFirstRun"), QStringLiteral("setIsFirstRun:0"),
                                        QStringLiteral("activeSheet:done")}));
    EXPECT_EQ(defaults.integer(QStringLiteral("isFirstRun")), 1);
    EXPECT_FALSE(sheets.activeSheet().has_value());
}

// The main window's bar is set by the first token, by the preference, and by the page being shown
// or hidden.
TEST(TokenPageBar, FollowsThePageThePreferenceAndTheFirstToken)
{
    FakeNavigationHost host;
    TokenPageProgress progress(host);

    progress.shown(false);
    EXPECT_FALSE(host.mainWindowShowProgress.has_value()) << "no tokens: coming on screen changes nothing";
    progress.listChanged(false, true);
    EXPECT_EQ(host.mainWindowShowProgress, true) << "the first token brings the bar";

    progress.preferenceChanged(false);
    EXPECT_EQ(host.mainWindowShowProgress, false);
    // After the preference turned the bar off, this list change leaves it off.
    progress.listChanged(true, true);
    EXPECT_EQ(host.mainWindowShowProgress, false) << "a later change leaves the preference's choice";

    progress.shown(true);
    EXPECT_EQ(host.mainWindowShowProgress, true);
    progress.hidden();
    EXPECT_EQ(host.mainWindowShowProgress, false);
}

} // namespace
