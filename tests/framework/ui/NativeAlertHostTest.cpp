/*
 * Tests NativeAlertHost, which shows whatever a NativeAlert model is given, on its host window,
 * through a presenter, and resets the model once the alert is answered. With PendingAlertPresenter
 * a test reads and answers each alert; built with only the model and window, the host raises the
 * real dialog, which the tests click or check for clipped texts. Alerts shown while one is up wait
 * in turn, and those shown by an action come after them. When its window is hidden, the host uses
 * another visible window, or none if its window went away before ever coming on screen.
 */
#include "framework/ui/NativeAlertHost.h"

#include "core/common/NativeAlert.h"
#include "framework/ui/PendingAlertPresenter.h"
#include "framework/ui/StandardButton.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitCeiling.h"

#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using Button = NativeAlert::Button;

TEST(NativeAlertHostTest, DeleteQuestionShowsBothButtonsAndRunsTheChosenOne)
{
    QMainWindow window;
    window.show();
    NativeAlert model;
    auto presenter = std::make_shared<PendingAlertPresenter>();
    NativeAlertHost host(model, &window, presenter);

    int deleted = 0;
    model.show(AppErrors::deleteToken, Button::makeDestructive(u"Delete"_s, [&] { ++deleted; }),
               Button::makeCancel(QString()));
    ASSERT_EQ(presenter->pendingCount(), 1);
    const AlertContent& content = presenter->front().content;
    EXPECT_EQ(content.title, u"Delete Token?"_s);
    ASSERT_EQ(content.buttons.size(), 2);
    EXPECT_EQ(content.buttons[0].label, u"Delete"_s);
    EXPECT_EQ(content.buttons[0].role, AlertContent::Role::destructive);
    EXPECT_EQ(content.buttons[1].label, u"Cancel"_s);
    EXPECT_EQ(content.buttons[1].role, AlertContent::Role::cancel);
    // The host window is the parent.
    EXPECT_EQ(presenter->front().parent, &window);

    // Index 1 is Cancel: the destructive action does not run and the model is no longer presented.
    presenter->answer(1);
    EXPECT_EQ(deleted, 0);
    EXPECT_FALSE(model.isPresented());

    model.show(AppErrors::deleteToken, Button::makeDestructive(u"Delete"_s, [&] { ++deleted; }),
               Button::makeCancel(QString()));
    presenter->answer(0);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(model.isPresented());
    // Answering also clears the model's primary button.
    EXPECT_FALSE(model.primaryButton.has_value());
}

TEST(NativeAlertHostTest, RealDialogOnTheHostWindowResetsOnDismiss)
{
    QMainWindow window;
    window.resize(400, 300);
    window.show();
    NativeAlert model;
    // Given no presenter, the host raises the real dialog on the window.
    new NativeAlertHost(model, &window);
    bool pressed = false;
    model.show(AppErrors::DuplicateToken, u"Understood"_s, [&] { pressed = true; });

    auto* dialog = window.findChild<QDialog*>(u"alertDialog"_s);
    ASSERT_NE(dialog, nullptr);
    auto* button = dialog->findChild<StandardButton*>(u"alertButton0"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u"Understood"_s);
    ASSERT_TRUE(userClick(button));
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(model.isPresented());
    // After the click the model is back at rest, its manualButtons cleared.
    EXPECT_FALSE(model.manualButtons);
}

// Every alert the program raises, and a long one given its texts, shows each line of them on the real dialog.
TEST(NativeAlertHostTest, EveryAlertShowsItsTextsWhole)
{
    QMainWindow window;
    window.resize(400, 300);
    window.show();
    NativeAlert model;
    new NativeAlertHost(model, &window);
    const QString longLine = u"A text long enough to wrap over several lines of the alert, "_s.repeated(6);
    // Every code with a description is shown through show; manual goes through showManual with
    // long texts; others are skipped.
    for (int code = 0; code < 64; ++code) {
        const auto error = AppErrors(code);
        if (error == AppErrors::manual)
            model.showManual(u"Keychain cannot be opened"_s, longLine,
                             longLine + u"\n\nCloud synchronisation is halted."_s, std::nullopt, std::nullopt);
        else if (errorDescription(error))
            model.show(error);
        else
            continue;
        auto* dialog = window.findChild<QDialog*>(u"alertDialog"_s);
        ASSERT_NE(dialog, nullptr) << code;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, waitCeilingMs)) << code;
        // clippedTexts lists the texts the dialog does not show whole; each must be empty.
        const QStringList clipped = clippedTexts(dialog);
        EXPECT_TRUE(clipped.isEmpty()) << "alert " << code << ": " << clipped.join(u'\n').toStdString();
        // Closes this alert and waits for the model to be free before the next code is shown.
        dialog->reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isPresented(); }, waitCeilingMs)) << code;
        // Runs pending deferred deletions before the next round looks for alertDialog again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(NativeAlertHostTest, AlertsShownWhileOneIsUpFollowInTurnWithTheirOwnTexts)
{
    QMainWindow window;
    window.show();
    NativeAlert model;
    auto presenter = std::make_shared<PendingAlertPresenter>();
    NativeAlertHost host(model, &window, presenter);

    // As several dropped files fail one after another; the first leaves texts and a button behind.
    QStringList ran;
    // The Try Again action shows a further alert while this one is being answered.
    model.showManual(u"a.json is not a file"_s, u"Only regular files are read."_s, QString(),
                     Button(u"Try Again"_s, [&] {
                         ran << u"retry"_s;
                         model.show(AppErrors::exportNoTokens);
                     }));
    model.show(AppErrors::DuplicateToken);
    model.show(AppErrors::TokenNotFound);
    ASSERT_EQ(presenter->pendingCount(), 1) << "one alert at a time";
    // Two alerts wait behind the one on show.
    EXPECT_EQ(host.waiting(), 2);
    EXPECT_EQ(presenter->front().content.title, u"a.json is not a file"_s);

    presenter->answer(0);
    EXPECT_EQ(ran, QStringList{u"retry"_s});
    EXPECT_TRUE(model.isPresented()) << "the queue is not done";
    ASSERT_EQ(presenter->pendingCount(), 1);
    const AlertContent& duplicate = presenter->front().content;
    EXPECT_EQ(duplicate.title, u"Duplicate Token"_s);
    // The description and its suggestion are joined by a blank line into the one message.
    EXPECT_EQ(duplicate.message, u"A Token with these credentials already exists.\n\nPlease check your input."_s);
    ASSERT_EQ(duplicate.buttons.size(), 1);
    EXPECT_EQ(duplicate.buttons[0].label, u"OK"_s) << "no button of the earlier alert";

    presenter->answer(0);
    ASSERT_EQ(presenter->pendingCount(), 1);
    // The title is the error's description text.
    EXPECT_EQ(presenter->front().content.title, *errorDescription(AppErrors::TokenNotFound));
    presenter->answer(0);
    // The alert shown by Try Again was queued after DuplicateToken and TokenNotFound.
    ASSERT_EQ(presenter->pendingCount(), 1) << "an alert an action showed comes after those already waiting";
    EXPECT_EQ(presenter->front().content.title, *errorDescription(AppErrors::exportNoTokens));
    presenter->answer(0);
    EXPECT_EQ(presenter->pendingCount(), 0);
    EXPECT_FALSE(model.isPresented());
}

// The host window is never shown, so the alert stands on main, not on nothing.
TEST(NativeAlertHostTest, HiddenHostFallsBackToAVisibleWindow)
{
    QMainWindow hiddenHost;
    QMainWindow main;
    main.setObjectName(u"mainWindow"_s);
    main.show();
    NativeAlert model;
    auto presenter = std::make_shared<PendingAlertPresenter>();
    NativeAlertHost host(model, &hiddenHost, presenter);
    model.show(AppErrors::TokenNotFound);
    ASSERT_EQ(presenter->pendingCount(), 1);
    EXPECT_NE(presenter->front().parent, &hiddenHost);
    EXPECT_NE(presenter->front().parent, nullptr);
}

class NoExpose : public QObject
{
public:
    // Swallows each Expose sent to the object it filters.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Expose; }
};

// A start straight to the tray may show the main window and hide it again before it ever comes on screen: the alert
// that waited for that window stands on its own instead of waiting for ever, with every later alert behind it.
TEST(NativeAlertHostTest, AlertWaitingForAWindowHiddenBeforeItCameUpStillShows)
{
    // The window is not shown when the alert is raised, so the first look finds no window.
    QMainWindow window;
    window.setObjectName(u"mainWindow"_s);
    window.resize(400, 300);
    NativeAlert model;
    auto presenter = std::make_shared<PendingAlertPresenter>();
    NativeAlertHost host(model, &window, presenter);
    model.show(AppErrors::TokenNotFound);
    ASSERT_EQ(presenter->pendingCount(), 0) << "no window yet: the alert looks again a turn later";

    window.show();
    // Shown but not yet on screen.
    ASSERT_FALSE(window.windowHandle()->isExposed());
    // Only the second look runs, which finds the window up but not yet on screen.
    QCoreApplication::sendPostedEvents(&host, QEvent::MetaCall);
    ASSERT_EQ(presenter->pendingCount(), 0);
    // An X server sends no expose to a window unmapped before it was drawn; the offscreen one still would.
    NoExpose noExpose;
    window.windowHandle()->installEventFilter(&noExpose);
    window.hide();

    // The alert comes up after all, standing alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter->pendingCount() == 1; }, waitCeilingMs));
    EXPECT_EQ(presenter->front().parent, nullptr);
}

} // namespace
