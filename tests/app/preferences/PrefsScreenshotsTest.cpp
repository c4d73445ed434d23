// Every page in both themes, as the window shows it: 690 wide with the page's own height, its content between 500
// and 550 wide, and no text cut off. The pictures are kept for a person to look at.
#include "PrefsFixture.h"
#include "app/preferences/PrefsContent.h"
#include "framework/ui/Palette.h"
#include "tests/framework/ui/ThemeNames.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/WaitCeiling.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PrefsScreenshots : public ::testing::TestWithParam<Theme>, protected PrefsFixture
{
};

// Pages are chosen through prefsSwitcher values 0 to 5, so SCOPED_TRACE and each picture's name
// carry the page's number.
TEST_P(PrefsScreenshots, EveryPageFitsTheWindowWhole)
{
    const Theme theme = GetParam();
    const QString folder = QStringLiteral(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString themeName = theme == Theme::dark ? QStringLiteral("dark") : QStringLiteral("light");
    accountUsable = false;
    open();
    window->setPalette(Palette::qpalette(theme));
    QSet<int> heights;
    for (int raw = 0; raw <= 5; ++raw) {
        SCOPED_TRACE(raw);
        prefs->setSelectedMenu(static_cast<prefsSwitcher>(raw));
        // The page is in place first; the window only then settles on its size hint, so the size
        // checks wait for that too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->currentPage() != nullptr; }, waitCeilingMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == window->sizeHint(); }, waitCeilingMs));
        EXPECT_EQ(window->width(), 690);
        // Each page's height is kept so the check after the loop can see that at least two pages
        // gave the window different heights.
        heights.insert(window->height());
        auto* content = qobject_cast<PrefsContent*>(view->currentPage());
        ASSERT_TRUE(content);
        EXPECT_GE(content->width(), 500);
        EXPECT_LE(content->width(), 550);
        const QStringList clipped = clippedTexts(window.get());
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
        // For example, page 3 in the dark theme is saved as prefs-3-dark.png in the screenshot
        // folder.
        const QString path = QStringLiteral("%1/prefs-%2-%3.png").arg(folder).arg(raw).arg(themeName);
        ASSERT_TRUE(window->grab().save(path)) << path.toStdString();
    }
    EXPECT_GT(heights.size(), 1) << "the window's height follows the page";
}

// Each instance is named after its theme through enumName::of, so a failure names the theme.
INSTANTIATE_TEST_SUITE_P(Themes, PrefsScreenshots, ::testing::Values(Theme::light, Theme::dark),
                         [](const auto& info) { return enumName::of(info.param); });

} // namespace
