#include "ShownTexts.h"
#include "app/navigation/SidebarMenuItems.h"
#include "tests/app/navigation/NavigationFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Names of the other platform's products (its keychain app, cloud, disk and backup tools, app store, dock, devices)
// and its modifier-key signs. None belongs on Orvane's screens here.
const QStringList otherPlatformPatterns{
    QStringLiteral("\\biCloud\\b"),
    QStringLiteral("\\bCloudKit\\b"),
    QStringLiteral("\\bKeychain Access\\b"),
    QStringLiteral("\\bDisk Utility\\b"),
    QStringLiteral("\\bTime Machine\\b"),
    QStringLiteral("\\bApp ?Store\\b"),
    QStringLiteral("\\bDock\\b"),
    QStringLiteral("\\bApple\\b"),
    QStringLiteral("\\bmacOS\\b"),
    QStringLiteral("\\bMac\\b"),
    QStringLiteral("\\biPhone\\b"),
    QStringLiteral("\\biPad\\b"),
    QStringLiteral("\\bTouch ID\\b"),
    QStringLiteral("\\biOS\\b"),
    QStringLiteral("\\bwatchOS\\b"),
    QStringLiteral("\u2318"),
    QStringLiteral("\u2325"),
    QStringLiteral("\u21E7"),
};
// Change messages name the platform of the device that sent them, which may be one of these.
const QStringList changeMessagePlatforms{QStringLiteral("iOS"), QStringLiteral("watchOS")};

// The other platform's words in `text`; a change message may still name the sending device's platform.
QStringList otherPlatformWords(const QString& text, bool isChangeMessage = false)
{
    QStringList found;
    for (const QString& pattern : otherPlatformPatterns) {
        const QRegularExpression re(pattern);
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QString word = it.next().captured();
            if (!(isChangeMessage && changeMessagePlatforms.contains(word)))
                found << word;
        }
    }
    return found;
}

void expectNoOtherPlatformWords(const QWidget& screen)
{
    for (const QString& text : shownTexts(&screen)) {
        const QStringList words = otherPlatformWords(text);
        EXPECT_TRUE(words.isEmpty()) << words.join(u", ").toStdString() << " in: " << text.left(160).toStdString();
    }
}

// The checker itself: a word inside another word is no match, and the exception is only for change messages.
TEST(OtherPlatformWords, Checker)
{
    const std::tuple<const char*, bool, QStringList> rows[] = {
        {"Open the Cloud Keychain", false, {}},
        {"Open the iCloud Keychain", false, {QStringLiteral("iCloud")}},
        {"Machine learning and macros", false, {}},
        {"Use the Mac to export", false, {QStringLiteral("Mac")}},
        {"the taskbar entry, not the Dock", false, {QStringLiteral("Dock")}},
        {"docked windows", false, {}},
        {"Press \u2318\u21E7C", false, {QStringLiteral("\u2318"), QStringLiteral("\u21E7")}},
        {"Ctrl+Shift+C", false, {}},
        {"Changed on iOS", true, {}},
        {"Changed on iOS", false, {QStringLiteral("iOS")}},
        {"Changed on watchOS through iCloud", true, {QStringLiteral("iCloud")}},
    };
    for (const auto& [text, message, expected] : rows)
        EXPECT_EQ(otherPlatformWords(QString::fromUtf8(text), message), expected) << text;
}

class EveryScreen : public ::testing::TestWithParam<Shown>
{
};

TEST_P(EveryScreen, ShowsNoWordOfTheOtherPlatform)
{
    std::unique_ptr<QWidget> screen = GetParam().build();
    ASSERT_TRUE(screen);
    screen->show();
    EXPECT_FALSE(shownTexts(screen.get()).isEmpty());
    expectNoOtherPlatformWords(*screen);
}

// Every page of the main window's registry, over a throw-away profile: a page registered later joins the walk by
// itself.
class EveryRegisteredPage : public NavigationFixture, public ::testing::WithParamInterface<sidebarMenuItems>
{
};

TEST_P(EveryRegisteredPage, ShowsNoWordOfTheOtherPlatform)
{
    context.registry = &registry;
    std::unique_ptr<QWidget> page(registry.build(GetParam(), context, nullptr));
    ASSERT_TRUE(page);
    page->resize(520, 600);
    page->show();
    expectNoOtherPlatformWords(*page);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, EveryRegisteredPage, ::testing::ValuesIn(SidebarMenuItems::allCases()),
                         [](const auto& info) {
                             return "page" + std::to_string(SidebarMenuItems::rawValue(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen, ::testing::ValuesIn(informationScreens()),
                         [](const auto& info) { return info.param.name.toStdString(); });

} // namespace
