/*
 * Tests MacAlert, which turns each show call into an AlertContent for its presenter and runs the
 * chosen button's action once the presenter is answered. Most tests use PendingAlertPresenter,
 * which holds what was shown so a test can read front() and answer it by button index and box
 * state. Others use DialogAlertPresenter to raise the real dialog and drive it with clicks and
 * keys. The alertParent tests fix which window an alert stands on, and the AlertDialog and
 * KitDialog tests fix which button each key presses.
 */
#include "framework/ui/MacAlert.h"

#include "framework/ui/AlertDialog.h"
#include "framework/ui/AlertParent.h"
#include "framework/ui/DialogAlertPresenter.h"
#include "framework/ui/KitDialog.h"
#include "framework/ui/PendingAlertPresenter.h"
#include "framework/ui/StandardButton.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitCeiling.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Gives the labels of the content's buttons in order, so a whole button row compares as one
// QStringList; no buttons give an empty list.
QStringList labels(const AlertContent& content)
{
    QStringList result;
    for (const auto& button : content.buttons)
        result << button.label;
    return result;
}

class MacAlertFixture : public testing::Test
{
protected:
    // Shared with the alert below, so the test reads and answers exactly what the alert handed
    // over.
    std::shared_ptr<PendingAlertPresenter> presenter = std::make_shared<PendingAlertPresenter>();
    QWidget* parent = nullptr;
    // Declared after presenter and parent because members are built in declaration order; the
    // callback reads parent whenever it is called, so a test can set parent before showing an
    // alert.
    MacAlert alert{presenter, [this] { return parent; }};
    // The actions that ran, in the order they ran.
    QStringList ran;

    // Each such button's action appends its own label to ran, which shows both which actions ran
    // and in what order.
    MacAlert::Button button(const QString& label)
    {
        return {label, [this, label] { ran << label; }};
    }
};

// Rows: how many buttons the alert has, which one the user presses.
class ButtonActionTest : public MacAlertFixture, public testing::WithParamInterface<std::pair<int, int>>
{
};

// Builds count buttons B0 to B(count-1), answers with index pressed, and expects only that
// button's action; for {3, 2} that is B0, B1, B2 and ran == {"B2"}.
TEST_P(ButtonActionTest, EveryButtonRunsItsOwnAction)
{
    const auto [count, pressed] = GetParam();
    QList<MacAlert::Button> buttons;
    for (int i = 0; i < count; ++i)
        buttons << button(u"B%1"_s.arg(i));
    // showError keeps the row as given, a lone button included ({1, 0} expects one button), unlike
    // showCustom below, which adds a Cancel.
    alert.showError(AppErrors::iCloudDisabled, buttons);
    ASSERT_EQ(presenter->pendingCount(), 1);
    EXPECT_EQ(presenter->front().content.buttons.size(), count);
    presenter->answer(pressed);
    EXPECT_EQ(ran, QStringList{u"B%1"_s.arg(pressed)});
    // Answering clears the alert's buttons and title, so nothing of this alert reaches the next
    // show.
    EXPECT_TRUE(alert.buttons.isEmpty());
    EXPECT_TRUE(alert.title.isEmpty());
}

// Each row names its test, as "Of4_Press3"; the rows press first, middle and last buttons.
INSTANTIATE_TEST_SUITE_P(OneToFourButtons, ButtonActionTest,
                         testing::Values(std::pair{1, 0}, std::pair{2, 0}, std::pair{2, 1}, std::pair{3, 2},
                                         std::pair{4, 0}, std::pair{4, 3}),
                         [](const auto& info) {
                             return "Of" + std::to_string(info.param.first) + "_Press" +
                                    std::to_string(info.param.second);
                         });

struct CancelRow
{
    // Suffix of the test's name.
    const char* name;
    ORVANE_ROW_NAME(CancelRow)
    QStringList given;
    QStringList shown;
};

class AutomaticCancelTest : public MacAlertFixture, public testing::WithParamInterface<CancelRow>
{
};

// Answers the last button: when a Cancel was added, that is the Cancel, and the check below then
// needs ran to stay empty.
TEST_P(AutomaticCancelTest, LoneButtonGetsACancel)
{
    QList<MacAlert::Button> buttons;
    for (const QString& label : GetParam().given)
        buttons << button(label);
    alert.showCustom(u"Title"_s, u"Message"_s, QString(), buttons);
    EXPECT_EQ(labels(presenter->front().content), GetParam().shown);
    // The added Cancel only closes.
    presenter->answer(presenter->front().content.buttons.size() - 1);
    // True when nothing ran, or when no button was added and the last given button was the one
    // pressed. "OneButton" shows Delete, Cancel; index 1 is Cancel, so ran must stay empty.
    EXPECT_TRUE(ran.isEmpty() || GetParam().given.size() == GetParam().shown.size());
}

// A lone button gets a Cancel after it, unless it already reads Cancel, here in capitals; no
// buttons give a lone OK; two buttons stay as given.
INSTANTIATE_TEST_SUITE_P(
    ShowCustom, AutomaticCancelTest,
    testing::Values(CancelRow{"OneButton", {u"Delete"_s}, {u"Delete"_s, u"Cancel"_s}},
                    CancelRow{"LoneCancelInCapitals", {u"CANCEL"_s}, {u"CANCEL"_s}},
                    CancelRow{"NoButtons", {}, {u"OK"_s}},
                    CancelRow{"TwoButtonsUnchanged", {u"Keep"_s, u"Remove"_s}, {u"Keep"_s, u"Remove"_s}}),
    [](const auto& info) { return std::string(info.param.name); });

// showConfirm always shows OK then Cancel; its action runs for index 0 alone.
TEST_F(MacAlertFixture, ConfirmRunsItsActionForOkOnly)
{
    alert.showConfirm(u"Sure?"_s, u"Really"_s, [this] { ran << u"ok"_s; });
    EXPECT_EQ(labels(presenter->front().content), (QStringList{u"OK"_s, u"Cancel"_s}));
    presenter->answer(1);
    EXPECT_TRUE(ran.isEmpty());
    // Shown again, because answering the first confirm closed it.
    alert.showConfirm(u"Sure?"_s, u"Really"_s, [this] { ran << u"ok"_s; });
    presenter->answer(0);
    EXPECT_EQ(ran, QStringList{u"ok"_s});
}

// The suppression button becomes the box with its label; when ticked, its action runs before that
// of whichever button closes the alert, Cancel included.
TEST_F(MacAlertFixture, SuppressionActsFirstWhicheverButtonCloses)
{
    // Index 1 below is the Cancel showCustom adds after the lone Go.
    alert.showCustom(u"T"_s, u"M"_s, QString(), {button(u"Go"_s)}, button(u"Never ask"_s));
    ASSERT_TRUE(presenter->front().content.showsSuppression);
    EXPECT_EQ(presenter->front().content.suppressionLabel, u"Never ask"_s);
    presenter->answer(1, true); // Cancel, with the box ticked
    EXPECT_EQ(ran, QStringList{u"Never ask"_s});

    ran.clear();
    alert.showCustom(u"T"_s, u"M"_s, QString(), {button(u"Go"_s)}, button(u"Never ask"_s));
    presenter->answer(0, true);
    // Ticked box and Go: the box's action first, then Go's.
    EXPECT_EQ(ran, (QStringList{u"Never ask"_s, u"Go"_s}));

    ran.clear();
    alert.showCustom(u"T"_s, u"M"_s, QString(), {button(u"Go"_s)}, button(u"Never ask"_s));
    presenter->answer(0, false);
    // Unticked, only the pressed button's action runs.
    EXPECT_EQ(ran, QStringList{u"Go"_s});
}

// State set straight on the alert's public members, and never shown, must not reach the next
// alert.
TEST_F(MacAlertFixture, EveryShowStartsClean)
{
    // Leftovers of a configured but never answered alert, a destructive button among them.
    alert.buttons = {button(u"Delete everything"_s)};
    alert.setSuppressionButton(u"Stale"_s, [this] { ran << u"stale"_s; });
    alert.explain = u"old explanation"_s;

    // DuplicateToken brings its own title and explanation, with a single OK replacing the stale
    // row.
    alert.showError(AppErrors::DuplicateToken);
    const AlertContent& shown = presenter->front().content;
    EXPECT_EQ(labels(shown), QStringList{u"OK"_s});
    EXPECT_FALSE(shown.showsSuppression);
    EXPECT_EQ(shown.title, u"Duplicate Token"_s);
    EXPECT_EQ(shown.explain, u"Please check your input."_s);
    // The box is answered ticked, yet the stale suppression action does not run, since this alert
    // shows no box.
    presenter->answer(0, true);
    EXPECT_TRUE(ran.isEmpty());

    alert.buttons = {button(u"Delete everything"_s)};
    // The title is built from the number and the third text: 260 with "No such file" gives "Error
    // 260: No such file"; the explanation stays empty.
    PlatformError error{260, u"The file could not be opened."_s, u"No such file"_s, {}, {}, {}};
    alert.showNSError(error);
    EXPECT_EQ(labels(presenter->front().content), QStringList{u"OK"_s});
    EXPECT_EQ(presenter->front().content.title, u"Error 260: No such file"_s);
    EXPECT_EQ(presenter->front().content.explain, QString());
    presenter->answer(0);
    EXPECT_TRUE(ran.isEmpty());
}

// TokenNotFound has no explanation; manual, given no texts, falls back to the undefined-error
// title and message.
TEST_F(MacAlertFixture, ErrorWithoutSuggestionHasNoExplanationAndManualFallsBack)
{
    alert.showError(AppErrors::TokenNotFound);
    EXPECT_TRUE(presenter->front().content.explain.isEmpty());
    presenter->answer(0);
    alert.showError(AppErrors::manual);
    EXPECT_EQ(presenter->front().content.title, u"Undefined Error"_s);
    EXPECT_EQ(presenter->front().content.message, u"The Error raised was undefined"_s);
}

// An action may show the next alert while the answer to the first is still being handled; that
// alert's title must survive the clean-up after the first.
TEST_F(MacAlertFixture, AnActionMayShowTheNextAlert)
{
    alert.showConfirm(u"First"_s, u"M"_s,
                      [this] { alert.showConfirm(u"Second"_s, u"M"_s, [this] { ran << u"2"_s; }); });
    presenter->answer(0);
    ASSERT_EQ(presenter->pendingCount(), 1);
    EXPECT_EQ(presenter->front().content.title, u"Second"_s);
    EXPECT_EQ(alert.title, u"Second"_s);
    presenter->answer(0);
    EXPECT_EQ(ran, QStringList{u"2"_s});
}

// With no parent the presenter records hadParent as false and the alert stands on its own.
TEST_F(MacAlertFixture, WithoutAnyWindowTheAlertStandsAlone)
{
    parent = nullptr;
    alert.showConfirm(u"T"_s, u"M"_s);
    ASSERT_EQ(presenter->pendingCount(), 1);
    EXPECT_FALSE(presenter->front().hadParent);
}

struct ParentRow
{
    // Suffix of the test's name.
    const char* name;
    ORVANE_ROW_NAME(ParentRow)
    bool prefsVisible;
    bool mainVisible;
    bool aboutVisible;
    bool prefsActive;
    const char* expected; // objectName, or "" for free-standing
};

class AlertParentTest : public testing::TestWithParam<ParentRow>
{
};

// Windows are listed prefs, about, main: two windows come before main, so choosing by order alone
// would pick prefs or about.
TEST_P(AlertParentTest, NeverAHiddenWindow)
{
    const ParentRow& row = GetParam();
    // The hidden windows come first in the list, as the windows made at start-up do.
    QWidget prefs;
    prefs.setObjectName(u"prefsWindow"_s);
    QWidget about;
    about.setObjectName(u"aboutWindow"_s);
    QMainWindow main;
    main.setObjectName(u"mainWindow"_s);
    prefs.setVisible(row.prefsVisible);
    about.setVisible(row.aboutVisible);
    main.setVisible(row.mainVisible);
    // alertParent takes the active window, or null, and the candidate windows, and returns the
    // window to stand on or null.
    QWidget* chosen = alertParent(row.prefsActive ? &prefs : nullptr, {&prefs, &about, &main});
    EXPECT_EQ(chosen ? chosen->objectName() : QString(), QString::fromLatin1(row.expected));
}

// A visible active window wins; then a visible mainWindow, though it comes last; then any other
// visible window; with none visible, null. In "MainBeforeOtherVisibleWindows" about is visible and
// listed first, yet main is chosen.
INSTANTIATE_TEST_SUITE_P(
    Windows, AlertParentTest,
    testing::Values(ParentRow{"HiddenFirstWindowsSkipped", false, true, false, false, "mainWindow"},
                    ParentRow{"ActiveWindowWins", true, true, false, true, "prefsWindow"},
                    ParentRow{"HiddenActiveWindowIgnored", false, true, false, true, "mainWindow"},
                    ParentRow{"MainBeforeOtherVisibleWindows", false, true, true, false, "mainWindow"},
                    ParentRow{"OtherVisibleWindowWithoutMain", false, false, true, false, "aboutWindow"},
                    ParentRow{"AllHiddenStandsAlone", false, false, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The tray icon's window is visible but outside the window manager's care: an alert on it stands over nothing the
// user looks at, and the drop-down in use takes the keys meant for the alert. It comes first, as it is made first.
TEST(AlertParentTest, NeverTheTrayIconsWindow)
{
    // Visible but bypassing the window manager; the drop-down is a frameless tool window.
    QWidget trayIcon(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    QWidget dropDown(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    dropDown.setObjectName(u"appBarWindow"_s);
    trayIcon.show();
    // The tray icon alone, though shown, is never chosen.
    EXPECT_EQ(alertParent(nullptr, {&trayIcon, &dropDown}), nullptr) << "alone, the alert stands on its own";
    dropDown.show();
    EXPECT_EQ(alertParent(nullptr, {&trayIcon, &dropDown}), &dropDown);
    // Even passed as the active window, the tray icon gives way to the drop-down.
    EXPECT_EQ(alertParent(&trayIcon, {&trayIcon, &dropDown}), &dropDown);
}

// The real dialog: each of four buttons, clicked, runs its own action; the box is reported with it.
class AlertDialogClickTest : public testing::TestWithParam<int>
{
};

// The parameter is the button pressed; odd ones, 1 and 3, tick the box first, so both box states
// are clicked for real.
TEST_P(AlertDialogClickTest, ClickedButtonRunsItsAction)
{
    QMainWindow main;
    main.setObjectName(u"mainWindow"_s);
    main.resize(400, 300);
    main.show();
    QStringList ran;
    // The real presenter, parented on main.
    MacAlert alert(std::make_shared<DialogAlertPresenter>(), [&] { return static_cast<QWidget*>(&main); });
    QList<MacAlert::Button> buttons;
    for (int i = 0; i < 4; ++i)
        buttons << MacAlert::Button{u"Button %1"_s.arg(i), [&ran, i] { ran << QString::number(i); }};
    alert.showCustom(u"Title"_s, u"Message"_s, u"Explanation"_s, buttons,
                     MacAlert::Button{u"Do not ask again"_s, [&ran] { ran << u"box"_s; }});

    // Found among main's children, so the dialog is parented on the window, and it is
    // window-modal.
    auto* dialog = main.findChild<QDialog*>(u"alertDialog"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, waitCeilingMs));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    auto* box = dialog->findChild<QCheckBox*>(u"alertSuppression"_s);
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->isChecked());
    if (GetParam() % 2 == 1) {
        ASSERT_TRUE(userClick(box));
        ASSERT_TRUE(box->isChecked());
    }
    auto* pressed = dialog->findChild<StandardButton*>(u"alertButton%1"_s.arg(GetParam()));
    ASSERT_NE(pressed, nullptr);
    ASSERT_TRUE(userClick(pressed));
    // A ticked box comes first: parameter 3 expects {"box", "3"}.
    QStringList expected;
    if (GetParam() % 2 == 1)
        expected << u"box"_s;
    expected << QString::number(GetParam());
    EXPECT_EQ(ran, expected);
    // The dialog is gone from main's children once answered, within the wait ceiling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.findChild<QDialog*>(u"alertDialog"_s) == nullptr; }, waitCeilingMs));
}

INSTANTIATE_TEST_SUITE_P(FourButtons, AlertDialogClickTest, testing::Values(0, 1, 2, 3));

// A hidden main makes alertParent return null, so the dialog is a top-level window and has to be
// found among the top-level widgets.
TEST(AlertDialogTest, FreeStandingWhenNoWindowIsVisibleAndEscapeCancels)
{
    QWidget hiddenMain;
    hiddenMain.setObjectName(u"mainWindow"_s);
    QStringList ran;
    MacAlert alert(std::make_shared<DialogAlertPresenter>(), [&] { return alertParent(nullptr, {&hiddenMain}); });
    alert.showCustom(u"Delete?"_s, u"M"_s, QString(), {MacAlert::Button{u"Delete"_s, [&] { ran << u"delete"_s; }}});
    QDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"alertDialog"_s && w->isVisible())
            dialog = qobject_cast<QDialog*>(w);
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, waitCeilingMs));
    // Escape answers the Cancel added after Delete: Delete's action does not run and the alert's
    // buttons are cleared.
    ASSERT_TRUE(userKeyIn(dialog, Qt::Key_Escape));
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(alert.buttons.isEmpty());
}

// The keyboard presses the button that shows the focus, as desktop dialogs do; the default takes Return only while
// no other push button has the focus, and a box being ticked does not count as one.
struct AlertKeyCase
{
    ORVANE_ROW_NAME(AlertKeyCase)
    const char* name;
    // Tab presses from the default button.
    int tabs; // from the default button: the second button, then the suppression box
    Qt::Key key;
    // Index expected in the dialog's answer.
    int answer;
};

// Two tabs reach the box, and Return there still presses the default, index 0, since a box is no
// push button.
constexpr AlertKeyCase kAlertKeys[] = {
    {"ReturnOnTheDefault", 0, Qt::Key_Return, 0}, {"ReturnOnTheSecond", 1, Qt::Key_Return, 1},
    {"EnterOnTheSecond", 1, Qt::Key_Enter, 1},    {"SpaceOnTheSecond", 1, Qt::Key_Space, 1},
    {"ReturnOnTheBox", 2, Qt::Key_Return, 0},
};

class AlertDialogKeyTest : public testing::TestWithParam<AlertKeyCase>
{
};

TEST_P(AlertDialogKeyTest, PressesTheFocusedButton)
{
    // The content is built by hand and the dialog made without MacAlert, so only the dialog's key
    // handling is tested.
    AlertContent content;
    content.title = u"Migrate Local Tokens?"_s;
    content.buttons = {{u"Open Migrator"_s}, {u"Cancel"_s, AlertContent::Role::cancel}};
    content.showsSuppression = true;
    AlertDialog dialog(content);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, waitCeilingMs));
    for (int i = 0; i < GetParam().tabs; ++i)
        ASSERT_TRUE(userKeyIn(&dialog, Qt::Key_Tab));

    // Where the tabs leave the focus: 0 is alertButton0, 1 alertButton1, 2 the box; the key goes
    // to that widget.
    const QString stop = GetParam().tabs == 2 ? u"alertSuppression"_s : u"alertButton%1"_s.arg(GetParam().tabs);
    ASSERT_TRUE(userKey(dialog.findChild<QWidget*>(stop), GetParam().key));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, waitCeilingMs));
    // answer().button is the index of the button the key pressed.
    EXPECT_EQ(dialog.answer().button, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Keys, AlertDialogKeyTest, testing::ValuesIn(kAlertKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Every sheet and alert keeps the rule, also for a button that declines to stand in as the default while focused.
TEST(KitDialogTest, ReturnPressesAFocusedButtonThatIsNoDefault)
{
    // other declines autoDefault, so focus never makes it the default; main is the default. Return
    // on a focused other must still press other.
    KitDialog dialog;
    auto* other = new QPushButton(u"Set up"_s, &dialog);
    auto* main = new QPushButton(u"Use local"_s, &dialog);
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(other);
    layout->addWidget(main);
    other->setAutoDefault(false);
    main->setDefault(true);
    QStringList pressed;
    QObject::connect(other, &QPushButton::clicked, [&] { pressed << u"other"_s; });
    QObject::connect(main, &QPushButton::clicked, [&] { pressed << u"main"_s; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, waitCeilingMs));

    // Tab round to the button, as a user does.
    const auto tabTo = [&dialog](QWidget* button) {
        // Tabs at most three times and stops once the button has the keyboard.
        for (int tabs = 0; tabs < 3 && !hasKeyboard(button); ++tabs)
            EXPECT_TRUE(userKeyIn(&dialog, Qt::Key_Tab));
    };
    tabTo(other);
    ASSERT_TRUE(userKey(other, Qt::Key_Return));
    tabTo(main);
    ASSERT_TRUE(userKey(main, Qt::Key_Return));
    // Each Return pressed only the focused button, in that order.
    EXPECT_EQ(pressed, (QStringList{u"other"_s, u"main"_s}));
}

// A window manager may give the keyboard back to the window an alert blocks after the alert came up, as it does to
// the window below a confirmation that just closed. The window's keys would be dropped: the alert takes the keyboard
// again, and the next key answers it. Return presses the default button, Escape the cancel button.
struct TakenBackRow
{
    const char* name;
    ORVANE_ROW_NAME(TakenBackRow)
    Qt::Key key;
    // The actions expected, joined with commas; "" when none runs.
    const char* ran;
};

class AlertKeyboardTest : public testing::TestWithParam<TakenBackRow>
{
};

// Raises an alert over an active main, hands the keyboard back to main as a window manager might,
// and expects the alert to take it again with focus on its first button.
TEST_P(AlertKeyboardTest, TakenBackFromTheWindowItBlocks)
{
    const TakenBackRow row = GetParam();
    QMainWindow main;
    main.setObjectName(u"mainWindow"_s);
    main.resize(400, 300);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main, waitCeilingMs));
    QStringList ran;
    MacAlert alert(std::make_shared<DialogAlertPresenter>(), [&] { return static_cast<QWidget*>(&main); });
    alert.showCustom(u"Delete?"_s, u"M"_s, QString(), {MacAlert::Button{u"Delete"_s, [&] { ran << u"delete"_s; }}});
    auto* dialog = main.findChild<QDialog*>(u"alertDialog"_s);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, waitCeilingMs)) << "the alert did not take the keyboard";

    // Stands in for the window manager handing the keyboard back.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }, waitCeilingMs))
        << "the blocked window kept the keyboard";
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->objectName(), u"alertButton0"_s);
    // Sent to whatever has the focus, which the line above fixed as the first button.
    QTest::keyClick(keys, row.key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.findChild<QDialog*>(u"alertDialog"_s) == nullptr; }, waitCeilingMs));
    // Return gives "delete"; Escape cancels, leaving ran empty.
    EXPECT_EQ(ran.join(u','), QString::fromLatin1(row.ran));
}

INSTANTIATE_TEST_SUITE_P(Keys, AlertKeyboardTest,
                         testing::Values(TakenBackRow{"ReturnPressesTheDefault", Qt::Key_Return, "delete"},
                                         TakenBackRow{"EscapeCancels", Qt::Key_Escape, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
