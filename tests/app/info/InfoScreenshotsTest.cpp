// The information pages and the About window in both themes show every text whole, and in the program they wear its
// typography; the pictures are kept in the build tree for a person to look at.
#include "app/info/AboutWindow.h"
#include "app/info/InfoPageCatalogue.h"
#include "app/info/InfoPages.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/InfoBlocks.h"
#include "framework/ui/Palette.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <gtest/gtest.h>
#include <memory>

namespace {

// true runs under the dark palette and false under the style's standard palette; SetUp saves the
// application palette and TearDown restores it, so later tests see the original.
class Screenshots : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        m_saved = QApplication::palette();
        QApplication::setPalette(GetParam() ? Palette::qpalette(Theme::dark)
                                            : QApplication::style()->standardPalette());
        // The directory is created before any save, and mkpath also succeeds when it already
        // exists.
        QDir().mkpath(QStringLiteral(ORVANE_SCREENSHOT_DIR));
    }
    void TearDown() override { QApplication::setPalette(m_saved); }

    // Shows the widget, fails with the list of any clipped texts, then writes a PNG named after
    // the page and theme, for example faq-dark.png.
    void save(QWidget& w, const QString& name)
    {
        w.show();
        const QStringList clipped = clippedTexts(&w);
        EXPECT_TRUE(clipped.isEmpty()) << name.toStdString() << ": " << clipped.join(u'\n').toStdString();
        const QString file = QStringLiteral(ORVANE_SCREENSHOT_DIR) + u'/' + name +
                             (GetParam() ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
        EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
    }

private:
    QPalette m_saved;
};

TEST_P(Screenshots, Pages)
{
    // Current settings with fixed folder paths, so the pictures don't depend on the machine's home
    // folder.
    InfoSettings settings = InfoSettings::current();
    settings.dataFolder = QStringLiteral("~/.local/share/orvane");
    settings.cloudFolder = QStringLiteral("~/.local/share/orvane/cloud");
    const QString pages[] = {
        QStringLiteral("faq"),           QStringLiteral("glossary"),        QStringLiteral("isKeychainSafe"),
        QStringLiteral("changelog"),     QStringLiteral("legal"),           QStringLiteral("termsofuse"),
        QStringLiteral("privacypolicy"), QStringLiteral("faqConfigiCloud"), QStringLiteral("howtoBackup"),
        QStringLiteral("about"),         QStringLiteral("sendFeedback")};
    for (const QString& name : pages) {
        // Empty actions, since no clicks are made here.
        std::unique_ptr<QWidget> page(InfoPages::build(name, InfoActions{}, nullptr, settings));
        ASSERT_TRUE(page);
        page->resize(520, 600);
        save(*page, name);
    }
}

TEST_P(Screenshots, AboutWindow)
{
    AboutWindow::Dependencies deps;
    deps.deviceName = [] { return QStringLiteral("Linux"); };
    deps.installationId = [] { return QStringLiteral("0B5E3C1A-6F0D-4B53-9D7C-2E8A41F0C9D2"); };
    std::unique_ptr<AboutWindow> about(AboutWindow::create(std::move(deps)));
    save(*about, QStringLiteral("about-window"));
    // The About window keeps a fixed size of 600 by 320.
    EXPECT_EQ(about->size(), QSize(600, 320));
}

// Every page as the program shows it: headers in Overpass Light at 20 points, page lines at 12, every text whole.
TEST_P(Screenshots, PagesInTheProgramWearItsTypography)
{
    // RunningApp starts the program, so the shared sidebar and the loaded fonts are the program's
    // own.
    RunningApp app;
    const QString light = Fonts::loadedFamily(Fonts::Face::light);
    ASSERT_FALSE(light.isEmpty()) << "the bundled Overpass Light did not load";
    int linesSeen = 0;
    for (const QString& name : InfoPages::names()) {
        SCOPED_TRACE(name.toStdString());
        const auto item = InfoPageCatalogue::pageFor(name);
        ASSERT_TRUE(item);
        // Navigation goes through the shared sidebar and the page appears later, hence the wait
        // for a widget named infoPage_ followed by the page name.
        SidebarMenu::shared().navigate(*item);
        const QString pageName = QStringLiteral("infoPage_") + name;
        WAIT_UNTIL(RunningApp::find(pageName) != nullptr);
        QWidget* page = RunningApp::find(pageName);
        auto* title = page->findChild<QLabel*>(QStringLiteral("infoPageTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->font().family(), light);
        EXPECT_EQ(title->font().pointSizeF(), 20.0);
        // QFontInfo reports the face actually resolved, so a family that fell back to another face
        // fails here even though font().family() matches.
        EXPECT_EQ(QFontInfo(title->font()).family(), light) << "the header is drawn in another face";
        for (const InfoLine* line : page->findChildren<InfoLine*>()) {
            EXPECT_EQ(line->font().pointSizeF(), 12.0);
            ++linesSeen;
        }
        save(*page, QStringLiteral("program-") + name);
    }
    // Guards against passing with nothing checked: at least one InfoLine must have been seen
    // across all pages.
    EXPECT_GT(linesSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(Themes, Screenshots, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

} // namespace
