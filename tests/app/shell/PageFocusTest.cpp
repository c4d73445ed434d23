// Where the keyboard goes when the program moves it: a page that goes while it holds the keyboard hands it to the
// next page's first control, a form emptied under its Clear or Reset gives it to its first field, and neither
// passes it along the window's chain into the sidebar. The ring keeps the look of the user's last input: after a
// click none shows, after a key it does.
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/SidebarMenuItems.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/FocusChain.h"
#include "framework/ui/FocusRing.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

enum class Press { click, space, returnKey };

QString nameOf(const QWidget* widget)
{
    return widget ? widget->objectName() : QStringLiteral("nothing");
}

QWidget* page()
{
    return RunningApp::find(QStringLiteral("pageRouter"));
}

// Presses `control` as the user does: a click through the window, or a key with the keyboard on it.
::testing::AssertionResult press(QWidget* control, Press how)
{
    if (!control)
        return ::testing::AssertionFailure() << "no control to press";
    if (how == Press::click)
        return userClick(control);
    // Tabbed to, round the window's chain.
    for (int presses = 0; presses < 60 && !hasKeyboard(control); ++presses)
        if (auto pressed = userKeyIn(control->window(), Qt::Key_Tab); !pressed)
            return pressed;
    if (auto there = hasKeyboard(control); !there)
        return there << " (Tab never reaches " << nameOf(control).toStdString() << ")";
    QTest::keyClick(control->window()->windowHandle(), how == Press::space ? Qt::Key_Space : Qt::Key_Return);
    return ::testing::AssertionSuccess();
}

// The keyboard is on `expected` (by name) inside the shown page, with the ring only when a key came last.
void expectKeyboardOn(const QString& expected, Press how, const char* step)
{
    QWidget* focus = nullptr;
    const bool there = QTest::qWaitFor(
        [&] {
            focus = QApplication::focusWidget();
            return focus && focus->objectName() == expected;
        },
        waitCeilingMs);
    EXPECT_TRUE(there) << step << ": the keyboard is on " << nameOf(focus).toStdString() << ", not "
                       << expected.toStdString();
    if (!focus)
        return;
    EXPECT_TRUE(page()->isAncestorOf(focus)) << step;
    EXPECT_EQ(FocusRing::shows(focus), how != Press::click) << step << (how == Press::click ? ": a click" : ": a key");
}

struct PressCase
{
    const char* name;
    ORVANE_ROW_NAME(PressCase)
    Press how;
};

class PageFocus : public ::testing::TestWithParam<PressCase>
{
protected:
    void SetUp() override
    {
        app = std::make_unique<RunningApp>(RunningApp::Options{.localTokens = 1});
        WAIT_UNTIL(RunningApp::find(QStringLiteral("tokenList")));
        main = app->mainWindow();
        main->activateWindow();
        WAIT_UNTIL(main->isActiveWindow());
    }

    std::unique_ptr<RunningApp> app;
    MainWindow* main = nullptr;
};

TEST_P(PageFocus, AFollowedInfoLinkHandsTheKeyboardToTheNextPage)
{
    const Press how = GetParam().how;
    ASSERT_TRUE(userOpenPage(*app, sidebarMenuItems::faq));
    QWidget* glossary = nullptr;
    WAIT_UNTIL((glossary = RunningApp::find(QStringLiteral("infoTopic_Glossary"))));
    ASSERT_TRUE(press(glossary, how));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::glossary);
    expectKeyboardOn(QStringLiteral("backToFAQ"), how, "glossary");

    ASSERT_TRUE(press(RunningApp::find(QStringLiteral("backToFAQ")), how));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::faq);
    QWidget* first = nullptr;
    WAIT_UNTIL((first = FocusChain::firstControl(page())));
    expectKeyboardOn(first->objectName(), how, "back to the FAQ");
}

TEST_P(PageFocus, AnEmptiedFormGivesTheKeyboardToItsFirstField)
{
    const Press how = GetParam().how;
    struct Form
    {
        sidebarMenuItems page;
        const char* button;
    };
    for (const Form form :
         {Form{sidebarMenuItems::addToken, "clearButton"}, Form{sidebarMenuItems::editToken, "resetButton"}}) {
        SCOPED_TRACE(form.button);
        ASSERT_TRUE(userSelectToken(*app, app->device().tokens().tokenListIds().value(0)));
        ASSERT_TRUE(userOpenPage(*app, form.page));
        QWidget* issuer = nullptr;
        WAIT_UNTIL((issuer = RunningApp::find(QStringLiteral("issuerField"))));
        ASSERT_TRUE(userClick(issuer));
        ASSERT_TRUE(userType(issuer, QStringLiteral("Typed")));
        QWidget* button = RunningApp::find(QString::fromLatin1(form.button));
        ASSERT_NE(button, nullptr);
        WAIT_UNTIL(button->isEnabled());
        ASSERT_TRUE(press(button, how));
        WAIT_UNTIL(!button->isEnabled());
        expectKeyboardOn(QStringLiteral("issuerField"), how, form.button);
        for (const QChar c : QStringLiteral("Next"))
            QTest::keyClick(main->windowHandle(), c.toLatin1());
        EXPECT_TRUE(static_cast<QLineEdit*>(issuer)->text().endsWith(QStringLiteral("Next")))
            << "the next typing goes into the form";
    }
}

// Application filters run newest first, so the key filter of a program started after another in the same process
// answers Return before the watch that decides the ring hears of it; the key still counts.
TEST(RingAfterARestart, AReturnThePressedButtonAnswersShowsTheRingInTheNextProgram)
{
    {
        RunningApp earlier(RunningApp::Options{.localTokens = 1});
    }
    RunningApp app(RunningApp::Options{.localTokens = 1});
    WAIT_UNTIL(RunningApp::find(QStringLiteral("tokenList")));
    app.mainWindow()->activateWindow();
    WAIT_UNTIL(app.mainWindow()->isActiveWindow());
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::faq));
    QWidget* glossary = nullptr;
    WAIT_UNTIL((glossary = RunningApp::find(QStringLiteral("infoTopic_Glossary"))));
    ASSERT_TRUE(userClick(glossary));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::glossary);
    ASSERT_TRUE(press(RunningApp::find(QStringLiteral("backToFAQ")), Press::returnKey));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::faq);
    QWidget* first = nullptr;
    WAIT_UNTIL((first = FocusChain::firstControl(page())));
    expectKeyboardOn(first->objectName(), Press::returnKey, "back to the FAQ");
}

INSTANTIATE_TEST_SUITE_P(Presses, PageFocus,
                         ::testing::Values(PressCase{"Click", Press::click}, PressCase{"Space", Press::space},
                                           PressCase{"Return", Press::returnKey}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
