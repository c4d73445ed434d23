/*
 * Checks that each preferences control, driven the way a user drives it through PrefsFixture,
 * writes its defaults key at once and shows the stored value again after the model and window are
 * rebuilt over the same defaults file. A table of ControlRow entries, most of them built by the
 * CHECKBOX macro, is expanded by gtest's value-parameterised instantiation into one test per row.
 * Each row pairs a change function, the QVariant expected both in the file and on screen, and a
 * shown function that reads the control back. Separate tests cover the dock-icon box that follows
 * launchAsToolbar, a checkbox without an explanation, and page buttons that the blocker can veto
 * or the keyboard can press.
 */
#include "PrefsFixture.h"
#include "app/preferences/PrefsCheckbox.h"
#include "app/preferences/PrefsMenuButton.h"
#include "app/preferences/PrefsPages.h"
#include "framework/preferences/PreferenceKey.h"
#include "framework/ui/InputField.h"
#include "framework/ui/RadioButton.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitCeiling.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One control: how to change it, the value it then stores, and what it shows after a restart.
struct ControlRow
{
    // Becomes the test's name suffix through the naming lambda of the instantiation, so every row
    // needs a distinct name made only of letters, digits and underscores.
    const char* name;
    ORVANE_ROW_NAME(ControlRow)
    prefsSwitcher page;
    // The defaults key checked in the file and in the restarted model; two rows can share one key,
    // as both digit-grouping rows use tokenDisplayColumns.
    const char* key;
    QVariant stored;
    // A fatal ASSERT inside change returns only from this function, so the test body still runs
    // its EXPECTs afterwards.
    void (*change)(PrefsFixture&);
    QVariant (*shown)(PrefsFixture&);
};

// Looks the box up by an objectName equal to the preference key, and requires it enabled because a
// greyed box ignores the click and nothing would be written.
void clickCheckbox(PrefsFixture& f, const char* key)
{
    auto* box = f.find<QCheckBox>(QString::fromLatin1(key));
    ASSERT_NE(box, nullptr) << key;
    ASSERT_TRUE(box->isEnabled()) << key;
    ASSERT_TRUE(userClick(box));
}

QVariant checkboxShown(PrefsFixture& f, const char* key)
{
    auto* box = f.find<QCheckBox>(QString::fromLatin1(key));
    // A missing box yields an invalid QVariant, so the comparison with the expected value fails
    // instead of dereferencing null.
    return box ? QVariant(box->isChecked()) : QVariant();
}

// The stringified KEY serves as both the row name and the defaults key; AFTER is the value after
// one click, so the box must start at the opposite value.
#define CHECKBOX(KEY, PAGE, AFTER)                                                                                     \
    ControlRow                                                                                                         \
    {                                                                                                                  \
#KEY, prefsSwitcher::PAGE, #KEY, AFTER,                                                                        \
            [](PrefsFixture & f) { clickCheckbox(f, #KEY); }, [](PrefsFixture & f) { return checkboxShown(f, #KEY); }  \
    }

// Segment buttons are named picker plus index and index i maps to values[i]; for "digitGrouping"
// with {2, 3}, a checked digitGrouping1 gives 3, and no checked segment gives an invalid QVariant.
QVariant segmentShown(PrefsFixture& f, const QString& picker, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        if (auto* segment = f.find<QPushButton>(picker + QString::number(i)); segment && segment->isChecked())
            return values[i];
    return {};
}

const ControlRow controlRows[] = {
    CHECKBOX(launchAtStartup, general, false), // no login item here: the model keeps what the system holds
    CHECKBOX(launchAsToolbar, general, true),
    {"disableDockIcon", prefsSwitcher::general, "disableDockIcon", true,
     [](PrefsFixture& f) {
         // The dock-icon box is greyed until launchAsToolbar is on, so the row turns that on first
         // or the enabled check in clickCheckbox would fail.
         f.prefs->setLaunchAsToolbar(true);
         clickCheckbox(f, "disableDockIcon");
     },
     [](PrefsFixture& f) { return checkboxShown(f, "disableDockIcon"); }},
    CHECKBOX(toolbarSmallIcons, general, true),
    CHECKBOX(toolbarSmallTokens, general, true),
    CHECKBOX(toolbarShowKeychainTxt, general, false),
    CHECKBOX(useProgressAnimation, energy, false),
    CHECKBOX(enableProgressbar, energy, false),
    CHECKBOX(enableToolProgressbar, energy, false),
    CHECKBOX(appToBackgroundSleep, energy, true),
    CHECKBOX(enableCopyProtection, token, false),
    CHECKBOX(oneClickTokenSelect, token, true),
    CHECKBOX(hideNotifications, messages, true),
    CHECKBOX(showTokenMigrator, icloud, false),
    {"digitGroupingThree", prefsSwitcher::token, "tokenDisplayColumns", 3,
     [](PrefsFixture& f) { ASSERT_TRUE(userClick(f.find<QPushButton>(QStringLiteral("digitGrouping1")))); },
     [](PrefsFixture& f) {
         return segmentShown(f, QStringLiteral("digitGrouping"), {2, 3});
     }},
    {"digitGroupingBackToTwo", prefsSwitcher::token, "tokenDisplayColumns", 2,
     [](PrefsFixture& f) {
         // Starting from 3 makes the click on segment 0 a real change to 2, which then has to be
         // written.
         f.prefs->setTokenDisplayColumns(3);
         ASSERT_TRUE(userClick(f.find<QPushButton>(QStringLiteral("digitGrouping0"))));
     },
     [](PrefsFixture& f) {
         return segmentShown(f, QStringLiteral("digitGrouping"), {2, 3});
     }},
    {"activeTokenColour", prefsSwitcher::token, "tokenSelectColor", QStringLiteral("token.selected.grayblue"),
     [](PrefsFixture& f) {
         // The swatch's objectName is the same string the row expects as the stored colour.
         auto* swatch = f.find<QWidget>(QStringLiteral("token.selected.grayblue"));
         ASSERT_TRUE(userClick(swatch));
     },
     [](PrefsFixture& f) -> QVariant {
         // Each colour's radio button is named after the colour plus ".radio"; the first checked
         // one of the two gives the result.
         for (const char* colour : {"token.selected.default", "token.selected.grayblue"})
             if (f.find<RadioButton>(QString::fromLatin1(colour) + QStringLiteral(".radio"))->isChecked())
                 return QString::fromLatin1(colour);
         return {};
     }},
    {"displayName", prefsSwitcher::messages, "displayName", QStringLiteral("Office desk"),
     [](PrefsFixture& f) {
         // InputField holds a QLineEdit child, and that inner field is what receives the typing.
         auto* edit = f.find<InputField>(QStringLiteral("displayNameField"))->findChild<QLineEdit*>();
         ASSERT_TRUE(userRetypeField(edit, QStringLiteral("Office desk")));
     },
     [](PrefsFixture& f) -> QVariant { return f.find<InputField>(QStringLiteral("displayNameField"))->text(); }},
    {"keychainLocal", prefsSwitcher::icloud, "iCloudEnabled", false,
     [](PrefsFixture& f) { ASSERT_TRUE(userClick(f.find<QPushButton>(QStringLiteral("keychainPicker1")))); },
     [](PrefsFixture& f) {
         // Segment 0 of keychainPicker stands for iCloud on (true) and segment 1 for local
         // (false).
         return segmentShown(f, QStringLiteral("keychainPicker"), {true, false});
     }},
};

// Each parameterised test gets its own PrefsFixture, and so a fresh temporary defaults file.
class PrefsControl : public ::testing::TestWithParam<ControlRow>, protected PrefsFixture
{
};

// Each control writes its key at once, and a new run of the model and the window shows what was stored.
TEST_P(PrefsControl, WritesItsKeyAndShowsItAfterARestart)
{
    const ControlRow& row = GetParam();
    const QString key = QString::fromLatin1(row.key);
    // openAt selects the page in the model before the window is built, so the window opens on that
    // page.
    openAt(row.page);
    ASSERT_NE(view->currentPage(), nullptr);
    row.change(*this);
    // stored reads a fresh UserDefaults over the same path, proving the value reached the file
    // right after the change and not only on close or restart.
    EXPECT_EQ(stored(key), row.stored);
    EXPECT_EQ(row.shown(*this), row.stored);

    // Destroys the window and the model and builds a new model over the same file.
    restart();
    EXPECT_EQ(prefs->items().entry(key), row.stored);
    // The window is built again on the same page so the control is read from widgets made from the
    // reloaded model.
    openAt(row.page);
    EXPECT_EQ(row.shown(*this), row.stored);
}

INSTANTIATE_TEST_SUITE_P(EveryControl, PrefsControl, ::testing::ValuesIn(controlRows),
                         [](const auto& info) { return std::string(info.param.name); });

class PrefsControls : public ::testing::Test, protected PrefsFixture
{
};

TEST_F(PrefsControls, DependentCheckboxFollowsItsParentLive)
{
    openAt(prefsSwitcher::general);
    auto* taskbar = find<QCheckBox>(PreferenceKey::disableDockIcon);
    ASSERT_NE(taskbar, nullptr);
    EXPECT_FALSE(taskbar->isEnabled());
    // Ticking the parent enables the dependent box while the page stays open, without rebuilding
    // it.
    clickCheckbox(*this, "launchAsToolbar");
    EXPECT_TRUE(taskbar->isEnabled());
    clickCheckbox(*this, "disableDockIcon");
    EXPECT_TRUE(prefs->disableDockIcon());
    // Greyed again, its own value untouched.
    clickCheckbox(*this, "launchAsToolbar");
    EXPECT_FALSE(taskbar->isEnabled());
    EXPECT_TRUE(taskbar->isChecked());
    EXPECT_EQ(stored(PreferenceKey::disableDockIcon), true);
}

TEST_F(PrefsControls, EmptyExplanationAddsNoRow)
{
    openAt(prefsSwitcher::energy);
    // Each checkbox found by key is the child of a PrefsCheckbox, which holds the optional
    // explanation label.
    auto boxOf = [this](const QString& key) { return qobject_cast<PrefsCheckbox*>(find<QCheckBox>(key)->parent()); };
    PrefsCheckbox* plain = boxOf(PreferenceKey::enableProgressbar);
    PrefsCheckbox* explained = boxOf(PreferenceKey::useProgressAnimation);
    ASSERT_TRUE(plain && explained);
    EXPECT_EQ(plain->explanation(), nullptr);
    EXPECT_EQ(plain->findChildren<QLabel*>().size(), 0);
    // Only the label's own gap below the box.
    EXPECT_LE(plain->sizeHint().height(), plain->checkbox()->sizeHint().height() + 2);
    ASSERT_NE(explained->explanation(), nullptr);
    // An explanation must add more than 8 pixels over the plain row.
    EXPECT_GT(explained->sizeHint().height(), plain->sizeHint().height() + 8);
}

TEST_F(PrefsControls, PageButtonsSwitchUnlessVetoed)
{
    open();
    ASSERT_EQ(view->currentPage()->objectName(), QStringLiteral("prefsGeneralView"));
    auto* security = find<PrefsMenuButton>(PrefsPages::buttonName(prefsSwitcher::security));
    ASSERT_NE(security, nullptr);

    int asked = 0;
    // A blocking function returning false vetoes the switch, so the selected menu and the button's
    // selected state stay as they were.
    blocker.setBlockingFunction([&] {
        ++asked;
        return false;
    });
    ASSERT_TRUE(userClick(security));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(prefs->selectedMenu(), prefsSwitcher::general);
    EXPECT_FALSE(security->isSelected());

    blocker.setBlockingFunction([&] {
        ++asked;
        return true;
    });
    ASSERT_TRUE(userClick(security));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(prefs->selectedMenu(), prefsSwitcher::security);
    EXPECT_TRUE(security->isSelected());
    EXPECT_EQ(find<QLabel>(QStringLiteral("prefsTitle"))->text(), QStringLiteral("Security"));
    // The new page appears later than the selection, so the test waits up to the ceiling for the
    // security view to show.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->currentPage() && view->currentPage()->objectName() == QStringLiteral("prefsSecurityView"); },
        waitCeilingMs));

    // Keyboard reaches the buttons too.
    blocker.setBlockingFunction({});
    auto* token = find<PrefsMenuButton>(PrefsPages::buttonName(prefsSwitcher::token));
    // Shift+Tab walks back from Security, which the click left with the keyboard, to Token.
    for (int i = 0; i < 8 && !hasKeyboard(token); ++i)
        ASSERT_TRUE(userKeyIn(token->window(), Qt::Key_Backtab, Qt::ShiftModifier));
    // Space on the focused menu button selects its page just as a click does.
    ASSERT_TRUE(userKey(token, Qt::Key_Space));
    EXPECT_EQ(prefs->selectedMenu(), prefsSwitcher::token);
}

} // namespace
