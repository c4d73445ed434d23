/*
 * Tests the about window through the dependencies it is built with: the fixture stands in
 * recorders for copying, opening links or pages and giving the keys back, and each test drives the
 * window with user clicks and keys, then reads those recorders. The id line copies the id on every
 * second click, even across hiding and showing again; Escape closes the window only when it is the
 * active one; the version, build, legal page and credit links are checked as shown and opened. The
 * logo view's labels and size are checked on their own.
 */
#include "app/info/AboutWindow.h"

#include "ShownTexts.h"
#include "app/info/LogoWithVersionView.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitCeiling.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString installationId = QStringLiteral("0B5E3C1A-6F0D-4B53-9D7C-2E8A41F0C9D2");

class AboutWindowTest : public ::testing::Test
{
protected:
    // Each text the window asked to copy, in order.
    QStringList copies;
    // Each link the window opened, and each main-window page as "page:" plus its name, in click
    // order.
    QStringList opened;
    int keysRestored = 0;

    // The callbacks write into this fixture's lists and counter rather than reaching a clipboard,
    // browser or main window, so each test reads what the window did.
    std::unique_ptr<AboutWindow> makeWindow()
    {
        AboutWindow::Dependencies deps;
        deps.settings.version = QStringLiteral("1.4.2");
        deps.settings.build = QStringLiteral("19");
        deps.deviceName = [] { return QStringLiteral("Linux"); };
        deps.installationId = [] { return installationId; };
        deps.copy = [this](const QString& text) { copies << text; };
        deps.openUrl = [this](const QUrl& url) { opened << url.toString(); };
        deps.openInMainWindow = [this](const QString& page) { opened << u"page:" + page; };
        deps.restoreMainWindowKeys = [this] { ++keysRestored; };
        return std::unique_ptr<AboutWindow>(AboutWindow::create(std::move(deps)));
    }

    static void clickIdLine(AboutWindow& w)
    {
        auto* line = w.findChild<QAbstractButton*>(QStringLiteral("installationIdLine"));
        ASSERT_TRUE(line);
        ASSERT_TRUE(userClick(line));
    }
};

TEST_F(AboutWindowTest, EverySecondClickOnTheIdLineCopiesTheId)
{
    auto w = makeWindow();
    w->present();
    // Clicks so far paired with the copies expected then: click 1 arms, click 2 copies, click 3
    // arms again; after 6 clicks there are 3 copies.
    const std::pair<int, int> clicksToCopies[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}};
    int clicks = 0;
    for (const auto& [after, expected] : clicksToCopies) {
        // Clicks add up across rows: going from the row for 3 to the row for 4 takes just one more
        // click.
        while (clicks < after) {
            clickIdLine(*w);
            ++clicks;
        }
        EXPECT_EQ(copies.size(), expected) << "after " << after << " clicks";
    }
    for (const QString& c : copies)
        EXPECT_EQ(c, installationId);
    // After an even number of clicks the line's background is back at its resting opacity.
    EXPECT_DOUBLE_EQ(w->idClicks().backgroundOpacity(), InstallationIdClicks::restingOpacity);
}

TEST_F(AboutWindowTest, AnArmedIdLineStaysArmedAcrossClosingAndReopening)
{
    auto w = makeWindow();
    w->present();
    // One click arms the line; the click after reopening must copy, so hiding keeps the arming.
    clickIdLine(*w);
    w->close();
    EXPECT_FALSE(w->isVisible());
    w->present();
    clickIdLine(*w);
    EXPECT_EQ(copies, QStringList{installationId});
}

TEST_F(AboutWindowTest, TheIdLineShowsTheDeviceNameAndTheId)
{
    auto w = makeWindow();
    w->present();
    auto* line = w->findChild<QAbstractButton*>(QStringLiteral("installationIdLine"));
    EXPECT_EQ(line->text(), u"Linux: " + installationId);
    // A window not yet clicked shows the initial opacity.
    EXPECT_DOUBLE_EQ(w->idClicks().backgroundOpacity(), InstallationIdClicks::initialOpacity);
}

TEST_F(AboutWindowTest, EscapeClosesTheActiveAboutWindowAndGivesTheKeysBack)
{
    auto w = makeWindow();
    w->present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), waitCeilingMs));
    ASSERT_TRUE(userKeyIn(w.get(), Qt::Key_Escape));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(keysRestored, 1);
    // Only hidden: the same window comes back.
    w->present();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(AboutWindowTest, EscapeInAnotherWindowLeavesTheAboutWindowOpen)
{
    auto w = makeWindow();
    w->present();
    // A second top-level window takes the activation, so Escape reaches it and not the about
    // window.
    QWidget main;
    main.setObjectName(QStringLiteral("mainWindow"));
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main, waitCeilingMs));
    ASSERT_TRUE(userKeyIn(&main, Qt::Key_Escape));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(keysRestored, 0);
}

TEST_F(AboutWindowTest, OtherKeysDoNotClose)
{
    auto w = makeWindow();
    w->present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), waitCeilingMs));
    // Return, Enter, Space and Q each reach the active window, and none of them closes it.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Q})
        ASSERT_TRUE(userKeyIn(w.get(), key));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(AboutWindowTest, ShowsVersionAndBuildAndLeadsToTheLegalPages)
{
    auto w = makeWindow();
    w->present();
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(), u"Version 1.4.2");
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("aboutBuild"))->text(), u"build 19");
    ASSERT_TRUE(userClick(w->findChild<QAbstractButton*>(QStringLiteral("aboutLegalButton"))));
    // The legal button asks for the main window's legal page and then hides the about window.
    EXPECT_EQ(opened, QStringList{QStringLiteral("page:legal")});
    EXPECT_FALSE(w->isVisible());
}

TEST_F(AboutWindowTest, EveryCreditOpensItsProjectPage)
{
    auto w = makeWindow();
    w->present();
    int credits = 0;
    // Only buttons whose object names start with "credit_" count; each must open exactly one https
    // link, and there must be at least ten.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->objectName().startsWith(u"credit_"))
            continue;
        ++credits;
        opened.clear();
        ASSERT_TRUE(userClick(b));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.front().startsWith(u"https://")) << opened.front().toStdString();
    }
    EXPECT_GE(credits, 10);
}

TEST(LogoWithVersion, WritesBuildWithACapital)
{
    InfoSettings s;
    s.version = QStringLiteral("3.0.1");
    s.build = QStringLiteral("88");
    LogoWithVersionView logo(s);
    EXPECT_EQ(logo.findChild<QLabel*>(QStringLiteral("logoVersion"))->text(), u"Version 3.0.1");
    EXPECT_EQ(logo.findChild<QLabel*>(QStringLiteral("logoBuild"))->text(), u"Build 88");
    // The logo is laid out at a fixed 84 by 84 pixels.
    EXPECT_EQ(logo.findChild<QLabel*>(QStringLiteral("logo"))->size(), QSize(84, 84));
}

} // namespace
