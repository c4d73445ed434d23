// The tray's message about a taken shortcut, in the real program under a tray host: it points at the icon.
#include "tests/app/shell/RunningOrvane.h"

namespace {

class TakenShortcut : public RunningOrvane
{
protected:
    void TearDown() override
    {
        rival.kill();
        rival.waitForFinished(3000);
        RunningOrvane::TearDown();
    }

    // Another program holds the drop-down's default shortcut before Orvane starts.
    void takeTheShortcut()
    {
        rival.setProcessEnvironment(env);
        rival.start(QStringLiteral(HOTKEY_PROBE), {QStringLiteral("Shift+Alt+Ctrl+O")});
        ASSERT_TRUE(rival.waitForStarted(waitCeilingMs));
        ASSERT_TRUE(waitFor([this] { return rival.canReadLine() || rival.waitForReadyRead(100); }));
        ASSERT_EQ(rival.readLine().trimmed(), QByteArray("registered"));
    }

    // A shown window of ours that is neither the main window nor the tray icon.
    std::optional<QRect> balloon() const
    {
        for (const QString& id :
             windows({QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("orvane")})) {
            const QRect rect = geometry(id);
            if (rect.width() > 100 && rect.height() < 300)
                return rect;
        }
        return std::nullopt;
    }

    QProcess rival;
};

TEST_F(TakenShortcut, TheBalloonPointsAtTheTrayIcon)
{
    takeTheShortcut();
    startOrvane();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = trayIcon()).has_value(); })) << "the tray icon did not dock";
    std::optional<QRect> shown;
    ASSERT_TRUE(waitFor([&] { return (shown = balloon()).has_value(); })) << appLog().toStdString();
    EXPECT_TRUE(shown->left() <= icon->center().x() && shown->right() >= icon->center().x() &&
                shown->top() <= icon->bottom() + 40)
        << "balloon at " << shown->x() << ',' << shown->y() << ' ' << shown->width() << 'x' << shown->height()
        << ", icon at " << icon->x() << ',' << icon->y();
}

} // namespace
