// The drop-down in the real program on a private X server with a tray host, where the window system's own events come
// in: opened under a pointer the user left resting, it keeps the token chosen by keys, and a second start of the
// program brings the main window in its place.
#include "tests/app/shell/RunningOrvane.h"
#include "tests/support/OathCode.h"

#include <ctime>

namespace {

constexpr StoredToken alphaStored{"Alpha", "JBSWY3DPEHPK3PXP"};
constexpr StoredToken bravoStored{"Bravo", "GEZDGNBVGY3TQOJQ"};
constexpr StoredToken charlieStored{"Charlie", "MFRGGZDFMZTWQ2LK"};

class DropDownOnTheDesktop : public RunningOrvane
{
protected:
    void SetUp() override
    {
        RunningOrvane::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Alpha, Bravo and Charlie in the profile's keychain, in that order.
        ASSERT_NO_FATAL_FAILURE(storeTokens({alphaStored, bravoStored, charlieStored}));
        startOrvane();
        ASSERT_TRUE(waitFor([this] { return mainWindowShown() && hasKeyboard(QStringLiteral("^Orvane - ")); }))
            << appLog().toStdString();
        // The shortcut is taken once the tray is up.
        ASSERT_TRUE(waitFor([this] { return trayIcon().has_value(); })) << "the tray icon did not dock";
    }
    // Copying in the last seconds of a period is refused by default; these copy whenever they like.
    QByteArray extraDefaults() const override { return R"(, "enableCopyProtection": false)"; }

    // The token whose code Return copies now, by its issuer; empty when the clipboard holds none of theirs.
    QString returnCopies()
    {
        setClipboard("nothing yet");
        key(QStringLiteral("Return"));
        std::optional<QString> copied;
        waitFor([&] {
            copied = clipboard();
            return copied && copied != QStringLiteral("nothing yet");
        });
        const QString digits = copied.value_or(QString()).remove(u' ');
        const time_t now = std::time(nullptr);
        for (const StoredToken& token : {alphaStored, bravoStored, charlieStored})
            for (const time_t moment : {now, now - 5})
                if (digits == oathCode(QString::fromLatin1(token.secret), moment))
                    return QString::fromLatin1(token.issuer);
        return {};
    }

    bool openByShortcut()
    {
        key(QStringLiteral("shift+alt+ctrl+o"));
        return waitFor([this] { return dropDownShown() && hasKeyboard(QStringLiteral("^Orvane tokens$")); });
    }
    QRect dropDownPlace() const
    {
        return geometry(
            windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Orvane tokens$")})
                .value(0));
    }
};

TEST_F(DropDownOnTheDesktop, OpenedUnderARestingPointerItKeepsTheTokenChosenByKeys)
{
    // The user points at the drop-down's last tile, Charlie: the pointer moving there chooses it.
    ASSERT_TRUE(openByShortcut()) << appLog().toStdString();
    const QRect place = dropDownPlace();
    const QPoint overCharlie(place.center().x(), place.bottom() - 20);
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(overCharlie.x()),
                                                       QString::number(overCharlie.y())}));
    ASSERT_TRUE(waitFor([this] { return returnCopies() == u"Charlie"; })) << "the pointer is not over Charlie";
    ASSERT_TRUE(waitFor([this] { return !dropDownShown(); })) << "a copy closes it";

    // The pointer stays there. In the main window the keys choose Alpha, then the shortcut opens the drop-down over
    // the resting pointer.
    EXPECT_EQ(startAgain({}), 0);
    ASSERT_TRUE(waitFor([this] { return mainWindowShown() && hasKeyboard(QStringLiteral("^Orvane - ")); }));
    ASSERT_TRUE(key(QStringLiteral("Home")));
    ASSERT_EQ(returnCopies(), QStringLiteral("Alpha"));
    ASSERT_TRUE(openByShortcut());
    ASSERT_EQ(dropDownPlace(), place) << "opened elsewhere: the pointer is not over Charlie";
    EXPECT_EQ(returnCopies(), QStringLiteral("Alpha")) << "the tile under the resting pointer took the choice";
}

TEST_F(DropDownOnTheDesktop, ASecondStartBringsTheMainWindowInItsPlace)
{
    ASSERT_TRUE(openByShortcut()) << appLog().toStdString();
    EXPECT_EQ(startAgain({}), 0);
    EXPECT_TRUE(waitFor([this] { return mainWindowShown() && !dropDownShown(); }))
        << "main window " << mainWindowShown() << ", drop-down " << dropDownShown();
}

// No frame saved yet, so the window manager placed the main window. Where the user then moves it is where it comes
// back after a round trip through the tray, not where the window manager would place a new window.
TEST_F(DropDownOnTheDesktop, AMovedMainWindowComesBackWhereTheUserLeftIt)
{
    const auto mainWindow = [this] {
        return windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Orvane - ")})
            .value(0);
    };
    const QRect placed = geometry(mainWindow());
    const QPoint target(placed.x() > 300 ? 40 : 500, 90);
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), mainWindow(),
                                                       QString::number(target.x()), QString::number(target.y())}));
    ASSERT_TRUE(waitFor([&] { return geometry(mainWindow()).topLeft() != placed.topLeft(); }));
    const QRect moved = geometry(mainWindow());

    // The window manager closes the window with the keyboard, as its title bar button does.
    ASSERT_TRUE(waitFor([this] { return windowManagerActive(QStringLiteral("^Orvane - ")); }))
        << "the move took the keyboard";
    ASSERT_TRUE(key(QStringLiteral("alt+F4")));
    ASSERT_TRUE(waitFor([this] { return !mainWindowShown(); }))
        << "Alt+F4 left the main window up; active in the window manager: "
        << windowManagerActive(QStringLiteral("^Orvane - ")) << "\n"
        << appLog().toStdString();
    ASSERT_TRUE(openByShortcut()) << appLog().toStdString();
    ASSERT_TRUE(key(QStringLiteral("ctrl+o")));
    ASSERT_TRUE(waitFor([this] { return mainWindowShown() && hasKeyboard(QStringLiteral("^Orvane - ")); }))
        << "Ctrl+O did not bring the main window back";
    EXPECT_EQ(geometry(mainWindow()).topLeft(), moved.topLeft()) << "placed again by the window manager";
}

} // namespace
