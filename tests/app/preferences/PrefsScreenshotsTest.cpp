// Pictures of every page in both themes, for a person to look at; the test only checks that each was written.
#include "PrefsFixture.h"
#include "framework/ui/Palette.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PrefsScreenshots : public ::testing::TestWithParam<Theme>, protected PrefsFixture
{
};

TEST_P(PrefsScreenshots, EveryPage)
{
    const Theme theme = GetParam();
    const QString folder = QStringLiteral(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString themeName = theme == Theme::dark ? QStringLiteral("dark") : QStringLiteral("light");
    accountUsable = false;
    open();
    window->setPalette(Palette::qpalette(theme));
    for (int raw = 0; raw <= 5; ++raw) {
        prefs->setSelectedMenu(static_cast<prefsSwitcher>(raw));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->currentPage() != nullptr; }));
        window->adjustSize();
        const QString path = QStringLiteral("%1/prefs-%2-%3.png").arg(folder).arg(raw).arg(themeName);
        ASSERT_TRUE(window->grab().save(path)) << path.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, PrefsScreenshots, ::testing::Values(Theme::light, Theme::dark),
                         [](const auto& info) { return info.param == Theme::dark ? "Dark" : "Light"; });

} // namespace
