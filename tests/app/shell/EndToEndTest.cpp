// The real program on a private X server with a tray host: the icon docks, a click drops the token window down under
// it, Escape, the global shortcut and `orvane --toggle` close and open it, a second start hands over its URL, and a
// text field pastes. Without a tray host the drop-down still replaces the main window.
#include "tests/app/shell/RunningOrvane.h"

namespace {

using EndToEnd = RunningOrvane;

TEST_F(EndToEnd, TrayShortcutToggleAndASecondStart)
{
    startOrvane();
    ASSERT_TRUE(waitFor([this] { return mainWindowShown(); })) << appLog().toStdString();

    std::optional<QRect> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = trayIcon()).has_value(); })) << "the tray icon did not dock";

    // A click on the icon drops the token window down under it and closes the main window.
    ASSERT_TRUE(server.run(QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove"), QString::number(icon->center().x()),
                            QString::number(icon->center().y()), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitFor([this] { return dropDownShown(); })) << appLog().toStdString();
    const auto dropDown =
        windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Orvane tokens$")})
            .value(0);
    const QRect placed = geometry(dropDown);
    EXPECT_GT(placed.top(), icon->bottom()) << "below the icon";
    EXPECT_LE(placed.right(), 1279) << "inside the screen; icon at " << icon->x() << ',' << icon->y() << ' '
                                    << icon->width() << 'x' << icon->height() << ", window at " << placed.x() << ','
                                    << placed.y() << ' ' << placed.width() << 'x' << placed.height();
    EXPECT_LE(placed.left(), icon->center().x());
    EXPECT_GE(placed.right(), icon->center().x());
    EXPECT_TRUE(waitFor([this] { return !mainWindowShown(); }));

    ASSERT_TRUE(waitFor([this] { return hasKeyboard(QStringLiteral("^Orvane tokens$")); }));
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(waitFor([this] { return !dropDownShown(); })) << "Escape closes it";

    // The global shortcut, pressed twice.
    ASSERT_TRUE(key(QStringLiteral("shift+alt+ctrl+o")));
    EXPECT_TRUE(waitFor([this] { return dropDownShown(); })) << appLog().toStdString();
    ASSERT_TRUE(key(QStringLiteral("shift+alt+ctrl+o")));
    EXPECT_TRUE(waitFor([this] { return !dropDownShown(); }));

    // What a Wayland user binds in the desktop's keyboard settings.
    EXPECT_EQ(startAgain({QStringLiteral("--toggle")}), 0);
    EXPECT_TRUE(waitFor([this] { return dropDownShown(); }));
    EXPECT_EQ(startAgain({QStringLiteral("--toggle")}), 0);
    EXPECT_TRUE(waitFor([this] { return !dropDownShown(); }));

    // A second start with a URL hands it over and exits; the running instance opens its main window for it.
    EXPECT_EQ(startAgain({QStringLiteral("otpauth://totp/ACME:jo@example.com?secret=JBSWY3DPEHPK3PXP")}), 0);
    EXPECT_TRUE(waitFor([this] { return appLog().contains(QStringLiteral("opened token URL")); }))
        << appLog().toStdString();
    // The link's review takes the page; keys for the form pressed before it would open a form the review replaces.
    ASSERT_TRUE(waitFor([this] { return appLog().contains(QStringLiteral("up for review")); }))
        << appLog().toStdString();
    EXPECT_TRUE(waitFor([this] { return mainWindowShown(); }));
    EXPECT_FALSE(appLog().contains(QStringLiteral("JBSWY3DPEHPK3PXP"))) << "the secret never reaches the log";
    ASSERT_TRUE(waitFor([this] { return hasKeyboard(QStringLiteral("^Orvane - ")); }));
    EXPECT_EQ(app.state(), QProcess::Running);

    // Ctrl+V pastes into the focused field of the new-token form: pasted twice, then copied back whole.
    ASSERT_TRUE(key(QStringLiteral("ctrl+n")));
    ASSERT_TRUE(waitFor([this] { return textFieldTakesTyping(); })) << "the form's first field has the keyboard";
    ASSERT_NO_FATAL_FAILURE(setClipboard("PASTED"));
    ASSERT_TRUE(key(QStringLiteral("ctrl+v")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+v")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+c")));
    std::optional<QString> copied;
    EXPECT_TRUE(waitFor([&] {
        copied = server.run(QStringLiteral("xclip"),
                            {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        return copied == QStringLiteral("PASTEDPASTED");
    })) << "the clipboard holds "
        << (copied ? '"' + copied->toStdString() + '"' : std::string("nothing")) << '\n'
        << appLog().toStdString();
}

// Opened again and again, as a user switches between it and the main window, the drop-down is under the icon from
// the moment it shows, never at the screen's corner where the window manager's passing report of it would put it.
TEST_F(EndToEnd, TheDropDownOpensUnderTheIconEveryTime)
{
    startOrvane();
    ASSERT_TRUE(waitFor([this] { return mainWindowShown(); })) << appLog().toStdString();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = trayIcon()).has_value(); })) << "the tray icon did not dock";

    const QRect screen(0, 0, 1280, 800);
    const auto expectUnderTheIcon = [&](const char* opening) {
        ASSERT_TRUE(waitFor([this] { return dropDownShown(); })) << opening << '\n' << appLog().toStdString();
        const QRect placed = geometry(
            windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Orvane tokens$")})
                .value(0));
        EXPECT_TRUE(placed.top() > icon->bottom() && placed.left() <= icon->center().x() &&
                    placed.right() >= icon->center().x() && screen.contains(placed))
            << opening << ": at " << placed.x() << ',' << placed.y() << ' ' << placed.width() << 'x' << placed.height()
            << ", icon at " << icon->x() << ',' << icon->y();
        ASSERT_TRUE(waitFor([this] { return hasKeyboard(QStringLiteral("^Orvane tokens$")); })) << opening;
    };
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(key(QStringLiteral("shift+alt+ctrl+o")));
        expectUnderTheIcon("in place of the main window");
        ASSERT_TRUE(key(QStringLiteral("Escape")));
        ASSERT_TRUE(waitFor([this] { return !dropDownShown(); }));
        ASSERT_TRUE(key(QStringLiteral("shift+alt+ctrl+o")));
        expectUnderTheIcon("again");
        ASSERT_TRUE(key(QStringLiteral("ctrl+o")));
        ASSERT_TRUE(waitFor([this] { return mainWindowShown() && !dropDownShown(); }));
    }
}

// Another program that comes up takes the focus from the drop-down, which closes: the user went elsewhere.
TEST_F(EndToEnd, TheDropDownClosesWhenAnotherProgramTakesTheFocus)
{
    startOrvane();
    ASSERT_TRUE(waitFor([this] { return mainWindowShown(); })) << appLog().toStdString();
    ASSERT_TRUE(waitFor([&] { return trayIcon().has_value(); })) << "the tray icon did not dock";
    ASSERT_TRUE(key(QStringLiteral("shift+alt+ctrl+o")));
    ASSERT_TRUE(waitFor([this] { return dropDownShown() && hasKeyboard(QStringLiteral("^Orvane tokens$")); }))
        << appLog().toStdString();

    QProcess other;
    other.setProcessEnvironment(env);
    other.start(QStringLiteral("xlogo"), {});
    ASSERT_TRUE(other.waitForStarted(waitCeilingMs));
    EXPECT_TRUE(waitFor([this] { return hasKeyboard(QStringLiteral("^xlogo$")); })) << "the window manager focuses it";
    EXPECT_TRUE(waitFor([this] { return !dropDownShown(); })) << appLog().toStdString();
    other.kill();
    other.waitForFinished(waitCeilingMs);
}

class WithoutATray : public RunningOrvane
{
protected:
    bool trayHost() const override { return false; }
};

TEST_F(WithoutATray, TheDropDownTakesTheMainWindowsPlaceAndOnlyClosingTheWindowQuits)
{
    startOrvane();
    ASSERT_TRUE(waitFor([this] { return mainWindowShown() && shortcutTaken(); })) << appLog().toStdString();

    ASSERT_TRUE(key(QStringLiteral("shift+alt+ctrl+o")));
    EXPECT_TRUE(waitFor([this] { return dropDownShown(); })) << appLog().toStdString();
    EXPECT_TRUE(waitFor([this] { return !mainWindowShown(); }));
    EXPECT_EQ(app.state(), QProcess::Running) << "Orvane lives on behind the drop-down";
    ASSERT_TRUE(waitFor([this] { return hasKeyboard(QStringLiteral("^Orvane tokens$")); }));
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(waitFor([this] { return !dropDownShown(); }));
    EXPECT_EQ(startAgain({QStringLiteral("--toggle")}), 0);
    EXPECT_TRUE(waitFor([this] { return dropDownShown(); })) << "the running Orvane answers";

    // A later start brings the main window back; closing it is the way out when no tray shows Orvane.
    EXPECT_EQ(startAgain({}), 0);
    ASSERT_TRUE(waitFor([this] { return mainWindowShown(); }));
    ASSERT_TRUE(waitFor([this] { return windowManagerActive(QStringLiteral("^Orvane - ")); }));
    ASSERT_TRUE(key(QStringLiteral("alt+F4")));
    EXPECT_TRUE(app.waitForFinished(waitCeilingMs)) << appLog().toStdString();
}

} // namespace
