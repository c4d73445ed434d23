// The main window's saved frame at a start: one this screen cannot show (saved on a larger screen, or before the
// scale went up) is set aside and said so, the window opening on the screen; bytes that do not read are called that.
#include "app/shell/MainWindow.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitUntil.h"

#include <QDataStream>
#include <QRect>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// A frame as Qt saves it, at `place` on a screen `screenWidth` wide.
QByteArray savedFrame(const QRect& place, int screenWidth)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << place.adjusted(-1, -20, 1, 5) << place << qint32(0)
        << quint8(0) << quint8(0) << qint32(screenWidth) << place;
    return bytes;
}

struct FrameRow
{
    const char* name;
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

INSTANTIATE_TEST_SUITE_P(WindowPlacement, SavedFrame,
                         ::testing::Values(FrameRow{"OutsideThisScreen", savedFrame({1200, 400, 640, 600}, 1920),
                                                    "set aside a saved frame that lies outside this screen"},
                                           FrameRow{"Unreadable", QByteArray("not a frame at all"),
                                                    "ignored an unreadable saved frame"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
