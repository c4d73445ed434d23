// The keychain migration page offscreen over a real device: what is a check box, when the move button works, the
// move's confirmation, the "don't ask again" rule, tab requests; its texts by count; pictures in both themes.
#include "app/migration/KeychainMigrationView.h"
#include "app/migration/MigrationPageController.h"
#include "app/migration/MigrationPageTexts.h"
#include "app/navigation/SidebarMenu.h"
#include "framework/ui/MacAlert.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PendingAlertPresenter.h"
#include "framework/ui/StandardButton.h"
#include "tests/app/migration/MoverFixture.h"
#include "tests/framework/ui/ThemeNames.h"
#include "tests/support/PressAlertButton.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserPick.h"
#include "tests/support/WaitCeiling.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// The expected button, title and question for moving count tokens out of one keychain.
struct CountText
{
    const char* name;
    keychains from;
    int count;
    const char* button;
    const char* title;
    const char* text;
    ORVANE_ROW_NAME(CountText)
};

class MoveTexts : public ::testing::TestWithParam<CountText>
{
};

// Only a count of 1 takes "Token" and "the token"; 0 and 2 both use the plural.
TEST_P(MoveTexts, TokenIsSingularForOneOnly)
{
    const CountText& row = GetParam();
    EXPECT_EQ(MigrationPageTexts::moveButton(row.from, row.count), QString::fromUtf8(row.button));
    EXPECT_EQ(MigrationPageTexts::moveTitle(row.from, row.count), QString::fromUtf8(row.title));
    EXPECT_EQ(MigrationPageTexts::moveText(row.from, row.count), QString::fromUtf8(row.text));
}

INSTANTIATE_TEST_SUITE_P(
    BothTabs, MoveTexts,
    ::testing::Values(
        CountText{"Cloud0", keychains::cloud, 0, "Move 0 Tokens to the Local Keychain", "Move 0 Tokens to Local?",
                  "Are you sure you want to move the tokens to the Local Keychain?"},
        CountText{"Cloud1", keychains::cloud, 1, "Move 1 Token to the Local Keychain", "Move 1 Token to Local?",
                  "Are you sure you want to move the token to the Local Keychain?"},
        CountText{"Cloud2", keychains::cloud, 2, "Move 2 Tokens to the Local Keychain", "Move 2 Tokens to Local?",
                  "Are you sure you want to move the tokens to the Local Keychain?"},
        CountText{"Local0", keychains::local, 0, "Move 0 Tokens to the Cloud Keychain", "Move 0 Tokens to Cloud?",
                  "Are you sure you want to move the tokens to the Cloud Keychain?"},
        CountText{"Local1", keychains::local, 1, "Move 1 Token to the Cloud Keychain", "Move 1 Token to Cloud?",
                  "Are you sure you want to move the token to the Cloud Keychain?"},
        CountText{"Local2", keychains::local, 2, "Move 2 Tokens to the Cloud Keychain", "Move 2 Tokens to Cloud?",
                  "Are you sure you want to move the tokens to the Cloud Keychain?"}),
    [](const auto& info) { return std::string(info.param.name); });

const QString secretA = u"JBFHX9CSUMMI2IFV"_s;
const QString secretB = u"GEZDGNBVGY3TQOJQ"_s;
const QString secretC = u"MFRGGZDFMZTWQ2LK"_s;
const QString secretD = u"ONSWG4TFOQYTEMZU"_s;

// The page over the mover of the fixture's keychains.
class MigrationPageFixture : public MoverFixture
{
protected:
    // The page is built on first use, so tests can set menu requests before it exists and it reads
    // the mover after SetUp stored the tokens.
    KeychainMigrationView& page()
    {
        if (!m_page) {
            m_page = std::make_unique<KeychainMigrationView>(mover(), alert, modal, &menu);
            m_page->resize(560, 620);
        }
        return *m_page;
    }

    // Widgets are found by object name inside one tab. A missing tab gives an empty list, so
    // value(0) on it yields null.
    template <typename T> QList<T*> inTab(keychains chain, const QString& name)
    {
        QWidget* tab =
            page().findChild<QWidget*>(chain == keychains::cloud ? u"cloudKeychainTab"_s : u"localKeychainTab"_s);
        return tab ? tab->findChildren<T*>(name) : QList<T*>{};
    }

    QStringList toggleTexts(keychains chain)
    {
        QStringList texts;
        for (QCheckBox* box : inTab<QCheckBox>(chain, u"tokenToggle"_s))
            texts.append(box->text());
        return texts;
    }

    // Null when the tab has no move button.
    StandardButton* moveButton(keychains chain) { return inTab<StandardButton>(chain, u"moveButton"_s).value(0); }

    bool press(NativeAlert::Button::buttonType type) { return pressAlertButton(alert, type); }

    // Alerts are queued here rather than shown, so tests read them with pendingCount() and front()
    // and answer them with answer().
    std::shared_ptr<PendingAlertPresenter> presenter = std::make_shared<PendingAlertPresenter>();
    MacAlert modal{presenter, [] { return nullptr; }};
    // The last effect runs the work it is given at once.
    SidebarMenu menu{SidebarMenu::Effects{{}, {}, {}, {}, [](std::function<void()> work) { work(); }}};

private:
    std::unique_ptr<KeychainMigrationView> m_page;
};

// Cloud: GitHub, Mail, Shop (same secret as local Shop) and Bank (same as local Vault); local: Shop, Vault, Notes.
class MigrationPageTest : public MigrationPageFixture
{
protected:
    // Rows 0 to 3 in the cloud and 0 to 2 locally. Shop shares secretC across keychains, and Bank
    // and Vault share secretD.
    void SetUp() override
    {
        storeIn(true, u"GitHub"_s, u"ann@example.org"_s, secretA, 0);
        storeIn(true, u"Mail"_s, u"ann"_s, secretB, 1);
        storeIn(true, u"Shop"_s, u"ann"_s, secretC, 2);
        storeIn(true, u"Bank"_s, u"1234"_s, secretD, 3);
        storeIn(false, u"Shop"_s, u"ann.local"_s, secretC, 0);
        storeIn(false, u"Vault"_s, u"ann"_s, secretD, 1);
        storeIn(false, u"Notes"_s, u"ann"_s, u"KRSXG5CTMVRXEZLU"_s, 2);
    }
};

TEST_F(MigrationPageTest, DuplicatesAreStruckThroughNeverCheckBoxes)
{
    page().show();
    // Only non-duplicates get check boxes: GitHub and Mail in the cloud, Notes locally.
    EXPECT_EQ(toggleTexts(keychains::cloud), (QStringList{u"GitHub (ann@example.org)"_s, u"Mail (ann)"_s}));
    EXPECT_EQ(toggleTexts(keychains::local), QStringList{u"Notes (ann)"_s});
    QStringList struck;
    for (QLabel* label : inTab<QLabel>(keychains::cloud, u"duplicateName"_s)) {
        EXPECT_TRUE(label->font().strikeOut());
        struck.append(label->text());
    }
    EXPECT_EQ(struck, (QStringList{u"Shop (ann)"_s, u"Bank (1234)"_s}));
    // The local duplicates (Shop and Vault) each get a delete button.
    EXPECT_EQ(inTab<QToolButton>(keychains::local, u"deleteDuplicate"_s).size(), 2);
    // Tab titles count every token, duplicates included: 4 in the cloud and 3 locally.
    EXPECT_EQ(page().tabs().tabText(0), u"Cloud Keychain (4)"_s);
    EXPECT_EQ(page().tabs().tabText(1), u"Local Keychain (3)"_s);

    // "all" leaves the duplicates out of the count.
    ASSERT_TRUE(userClick(inTab<StandardButton>(keychains::cloud, u"selectAll"_s).value(0)));
    // "All" ticks the 2 non-duplicates, not 4.
    EXPECT_EQ(moveButton(keychains::cloud)->text(), u"Move 2 Tokens to the Local Keychain"_s);
}

TEST_F(MigrationPageTest, ATokenWithoutAnIssuerIsNamedByItsAccountAlone)
{
    // Tokens with an empty issuer. The cloud one shares secretD with local Vault, so it is shown
    // as a duplicate.
    storeIn(false, QString(), u"solo"_s, u"MZXW6YTBOI======"_s, 3);
    storeIn(true, QString(), u"twin"_s, secretD, 4);
    page().show();
    EXPECT_EQ(toggleTexts(keychains::local), (QStringList{u"Notes (ann)"_s, u"solo"_s}));
    QStringList struck;
    for (QLabel* label : inTab<QLabel>(keychains::cloud, u"duplicateName"_s))
        struck.append(label->text());
    EXPECT_TRUE(struck.contains(u"twin"_s)) << struck.join(u", "_s).toStdString();
}

TEST_F(MigrationPageTest, TheMoveButtonWorksOnlyWithATickedTokenAndAsksFirst)
{
    page().show();
    StandardButton* move = moveButton(keychains::cloud);
    // "None" unticks every box, which disables the button and sets its count to 0.
    ASSERT_TRUE(userClick(inTab<StandardButton>(keychains::cloud, u"selectNone"_s).value(0)));
    EXPECT_FALSE(move->isEnabled());
    EXPECT_EQ(move->text(), u"Move 0 Tokens to the Local Keychain"_s);
    EXPECT_FALSE(userClick(move)) << "a disabled button takes no click";
    EXPECT_FALSE(alert.activeError());

    // Box 1 of the cloud tab is Mail.
    ASSERT_TRUE(userClick(inTab<QCheckBox>(keychains::cloud, u"tokenToggle"_s).value(1)));
    EXPECT_TRUE(move->isEnabled());
    EXPECT_EQ(move->text(), u"Move 1 Token to the Local Keychain"_s);
    ASSERT_TRUE(userClick(move));
    // The confirmation comes up as the active alert, and nothing has moved yet.
    ASSERT_TRUE(alert.activeError());
    EXPECT_EQ(alert.title, u"Move 1 Token to Local?"_s);
    EXPECT_TRUE(issuersIn(keychains::local).size() == 3) << "nothing moves before the answer";

    // The default button confirms. Mail is appended after the local tokens, and the local tab
    // title becomes 4.
    ASSERT_TRUE(press(NativeAlert::Button::buttonType::default_));
    EXPECT_EQ(issuersIn(keychains::local), (QStringList{u"Shop"_s, u"Vault"_s, u"Notes"_s, u"Mail"_s}));
    EXPECT_EQ(toggleTexts(keychains::cloud), QStringList{u"GitHub (ann@example.org)"_s});
    EXPECT_EQ(page().tabs().tabText(1), u"Local Keychain (4)"_s);
}

TEST_F(MigrationPageTest, DontAskAgainCountsOnlyWithDeleteToken)
{
    page().show();
    // The rows on screen: a delete rebuilds the list, whose new rows show at the next turn of the event loop.
    const auto clickDelete = [this](int row) {
        QList<QToolButton*> shown;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                shown.clear();
                for (QToolButton* button : inTab<QToolButton>(keychains::cloud, u"deleteDuplicate"_s))
                    if (button->isVisible())
                        shown.append(button);
                return shown.size() > row;
            },
            waitCeilingMs));
        ASSERT_TRUE(userClick(shown.value(row)));
    };

    clickDelete(0);
    ASSERT_EQ(presenter->pendingCount(), 1);
    // The delete asks through the queued presenter, with a "don't ask again" box and "Delete
    // token" as button 0.
    const AlertContent asked = presenter->front().content;
    EXPECT_EQ(asked.title, u"Delete from Cloud Keychain"_s);
    EXPECT_TRUE(asked.showsSuppression);
    EXPECT_EQ(asked.suppressionLabel, u"don't ask again this session"_s);
    ASSERT_EQ(asked.buttons.size(), 2);
    EXPECT_EQ(asked.buttons[0].label, u"Delete token"_s);

    // Ticked, then Cancel: nothing deleted, and the next delete asks again.
    presenter->answer(1, true);
    EXPECT_EQ(issuersIn(keychains::cloud).size(), 4);
    EXPECT_TRUE(mover().showDeleteAlert());
    clickDelete(0);
    ASSERT_EQ(presenter->pendingCount(), 1);

    // Ticked, then "Delete token": deleted, and the rest of the session deletes without asking.
    presenter->answer(0, true);
    // Button 0 with the box ticked deletes Shop and turns showDeleteAlert off.
    EXPECT_EQ(issuersIn(keychains::cloud), (QStringList{u"GitHub"_s, u"Mail"_s, u"Bank"_s}));
    EXPECT_FALSE(mover().showDeleteAlert());
    clickDelete(0);
    // No alert is queued this time; Bank is deleted at once.
    EXPECT_EQ(presenter->pendingCount(), 0);
    EXPECT_EQ(issuersIn(keychains::cloud), (QStringList{u"GitHub"_s, u"Mail"_s}));
    // With both cloud duplicates gone, no delete buttons are left in the tab.
    EXPECT_TRUE(inTab<QToolButton>(keychains::cloud, u"deleteDuplicate"_s).isEmpty());
}

TEST_F(MigrationPageTest, OpensOnTheCloudTabUnlessATabIsRequested)
{
    page().show();
    EXPECT_EQ(page().tabs().currentIndex(), 0);

    // A request of 0 moves the page to tab index 1, the local tab, and the request is cleared once
    // served.
    menu.setTabSelect(0);
    EXPECT_EQ(page().tabs().currentIndex(), 1);
    EXPECT_FALSE(menu.tabSelect());
}

TEST_F(MigrationPageTest, APendingRequestWinsWhenThePageAppearsAndEndsARedirect)
{
    // Both the tab request and the redirect are set before the page exists.
    menu.setTabSelect(0);
    menu.setRedirect(true);
    page().show();
    EXPECT_EQ(page().tabs().currentIndex(), 1);
    // On showing, the page takes the pending request: the local tab is current and the controller
    // reports localTab. The request and the redirect are both cleared.
    EXPECT_EQ(page().controller().tabSelected(), MigrationPageController::localTab);
    EXPECT_FALSE(menu.tabSelect());
    EXPECT_FALSE(menu.redirect());
}

// What the user did with the ticks before another device, an import or a move brought a token: until the user set a
// tick of that list, every token is theirs to move; once they did, whether by one box, "none" or "all", only what they
// ticked is.
enum class Ticks { untouched, none, all, allAfterNone, oneBox };
// keptTicked is expected for Listed, a token present before the user acted, and newcomerTicked for
// one that arrives afterwards.
struct TickRow
{
    const char* name;
    Ticks ticks;
    bool keptTicked;     // the token listed before
    bool newcomerTicked; // the token that arrived
    ORVANE_ROW_NAME(TickRow)
};
// Clicking "All" still fixes the selection to the tokens shown at that moment, so a later arrival
// stays unticked.
constexpr TickRow tickRows[] = {
    {"Untouched", Ticks::untouched, true, true},
    {"OnlyNone", Ticks::none, false, false},
    // Every token was ticked already: the click still says these and no others.
    {"OnlyAll", Ticks::all, true, false},
    {"AllAfterNone", Ticks::allAfterNone, true, false},
    {"OneBox", Ticks::oneBox, true, false},
};

// Each tick row runs for the cloud list (true) and the local list (false), giving ten instances.
class TicksOfANewcomer : public MigrationPageFixture, public ::testing::WithParamInterface<std::tuple<TickRow, bool>>
{
protected:
    ::testing::AssertionResult clickInTab(keychains chain, const QString& name)
    {
        // Fails with the button name when the tab lacks it, instead of clicking null.
        QWidget* button = inTab<StandardButton>(chain, name).value(0);
        if (!button)
            return ::testing::AssertionFailure() << "no " << name.toStdString() << " in the tab";
        return userClick(button);
    }

    ::testing::AssertionResult clickBox(keychains chain, const QString& text)
    {
        for (QCheckBox* box : inTab<QCheckBox>(chain, u"tokenToggle"_s))
            if (box->text() == text)
                return userClick(box);
        return ::testing::AssertionFailure() << "no box " << text.toStdString() << " in the tab";
    }
};

TEST_P(TicksOfANewcomer, FollowWhatTheUserDidWithTheList)
{
    // row chooses what the user does; cloud chooses which keychain's list the user acts on.
    const auto [row, cloud] = GetParam();
    const keychains chain = cloud ? keychains::cloud : keychains::local;
    const auto listed = storeIn(cloud, u"Listed"_s, u"a"_s, secretA, 0);
    storeIn(cloud, u"Other"_s, u"b"_s, secretB, 1);
    page().show();
    // The local list sits on tab 1, so the test switches there first.
    if (!cloud) {
        ASSERT_TRUE(userPickTab(&page().tabs(), 1));
    }
    switch (row.ticks) {
    case Ticks::untouched:
        break;
    case Ticks::none:
        ASSERT_TRUE(clickInTab(chain, u"selectNone"_s));
        break;
    case Ticks::all:
        ASSERT_TRUE(clickInTab(chain, u"selectAll"_s));
        break;
    case Ticks::allAfterNone:
        ASSERT_TRUE(clickInTab(chain, u"selectNone"_s));
        ASSERT_TRUE(clickInTab(chain, u"selectAll"_s));
        break;
    case Ticks::oneBox:
        ASSERT_TRUE(clickBox(chain, u"Other (b)"_s));
        break;
    }
    // The other list's ticks are its own: the user's choice here does not speak for it.
    const auto beside = storeIn(!cloud, u"Beside"_s, u"c"_s, secretC, 0);

    const auto newcomer = storeIn(cloud, u"Newcomer"_s, u"d"_s, secretD, 2);
    KeychainMigrator& m = mover();
    // Re-reading both keychains adds Newcomer at row 2, behind Listed and Other.
    m.refresh(false);
    ASSERT_EQ(issuers(m.side(chain).tokensMigration), (QStringList{u"Listed"_s, u"Other"_s, u"Newcomer"_s}));
    EXPECT_EQ(m.isSelected(chain, listed->id), row.keptTicked);
    EXPECT_EQ(m.isSelected(chain, newcomer->id), row.newcomerTicked);
    // The other list was untouched, so its newcomer is ticked whatever was done here.
    EXPECT_TRUE(m.isSelected(otherKeychain(chain), beside->id));
}

// Instances are named by tick row and list, e.g. OneBox_Local.
INSTANTIATE_TEST_SUITE_P(Lists, TicksOfANewcomer, ::testing::Combine(::testing::ValuesIn(tickRows), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Cloud" : "_Local");
                         });

class MigrationPageScreenshots : public MigrationPageTest, public ::testing::WithParamInterface<Theme>
{
};

TEST_P(MigrationPageScreenshots, PageWithDuplicates)
{
    // Pictures are saved into ORVANE_SCREENSHOT_DIR, created first when missing.
    const QString dir = QStringLiteral(ORVANE_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QString theme = GetParam() == Theme::dark ? u"dark"_s : u"light"_s;
    // The theme's palette with auto-filled background, so the grab shows the theme's background.
    page().setPalette(Palette::qpalette(GetParam()));
    page().setAutoFillBackground(true);
    page().show();
    EXPECT_TRUE(page().grab().save(dir + u"/migration-cloud-"_s + theme + u".png"_s));
    // A second picture after switching to the local tab.
    ASSERT_TRUE(userPickTab(&page().tabs(), 1));
    EXPECT_TRUE(page().grab().save(dir + u"/migration-local-"_s + theme + u".png"_s));
}

INSTANTIATE_TEST_SUITE_P(Themes, MigrationPageScreenshots, ::testing::Values(Theme::light, Theme::dark),
                         [](const auto& info) { return enumName::of(info.param); });

} // namespace
