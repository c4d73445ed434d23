// The main window's saved frame at a start: one this screen cannot show whole (saved on a larger screen, or before the
// scale went up) is moved onto it and said so; bytes that do not read are called that. Either way the window opens on
// the screen.
#include "app/shell/MainWindow.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/SavedFrameBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitUntil.h"

#include <QRect>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

struct FrameRow
{
    const char* name;
    ORVANE_ROW_NAME(FrameRow)
    QByteArray bytes;
    const char* logged;
};

class SavedFrame : public ::testing::TestWithParam<FrameRow>
{
};

TEST_P(SavedFrame, ThatCannotBeUsedIsNamedForWhatItIsAndTheWindowOpensOnTheScreen)
{
    const FrameRow& row = GetParam();
    const LogCapture log(QStringLiteral("orvane.app.info=true"));
    RunningApp app({.defaults = {{MainWindow::geometryKey,
                                  QJsonObject{{QStringLiteral("$data"), QString::fromLatin1(row.bytes.toBase64())}}}}});
    MainWindow* main = nullptr;
    WAIT_UNTIL((main = app.mainWindow()) && main->isVisible());
    EXPECT_EQ(LogCapture::matching(QString::fromLatin1(row.logged)).size(), 1)
        << LogCapture::taken().join(u'\n').toStdString();
    EXPECT_EQ(LogCapture::matching(QStringLiteral("saved frame")).size(), 1) << "one line, one cause";
    EXPECT_TRUE(main->screen()->availableGeometry().contains(main->geometry())) << "off the screen";
}

INSTANTIATE_TEST_SUITE_P(
    WindowPlacement, SavedFrame,
    ::testing::Values(FrameRow{"OutsideThisScreen", savedFrameBytes({1200, 400, 640, 600}, {1, 20, 1, 5}, 1920),
                               "moved the saved frame within this screen"},
                      FrameRow{"Unreadable", QByteArray("not a frame at all"), "ignored an unreadable saved frame"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
