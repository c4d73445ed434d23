// Several files dropped at once on the import page of the running application: each file's failure reaches the
// user, one alert after another.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/MainWindow.h"
#include "core/common/AppErrors.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/WaitUntil.h"

#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(DropFailures, EveryDroppedFileThatFailsIsReported)
{
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}});
    OrvaneApp& app = running.app();
    WAIT_UNTIL(app.delegate().mainWindow() && app.delegate().mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    SidebarMenu::shared().navigate(sidebarMenuItems::inExport, 0, false);
    QWidget* area = nullptr;
    WAIT_UNTIL((area = app.delegate().mainWindow()->findChild<QWidget*>(QStringLiteral("importDropArea"))));

    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(running.profile().home() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    };
    QMimeData data;
    data.setUrls(
        {write(QStringLiteral("broken.json"), "{ not json"), write(QStringLiteral("other.json"), "[{\"Issuer\": 5}")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &drop);

    // Each alert is answered in turn; the next one follows, and none after the second.
    QStringList titles;
    QDialog* alert = nullptr;
    const auto alertWithin = [&](int ms) {
        return QTest::qWaitFor([&] { return (alert = RunningApp::shownAlert()) != nullptr; }, ms);
    };
    while (titles.size() < 2 && alertWithin(waitCeilingMs)) {
        titles << alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text();
        alert->reject();
        WAIT_UNTIL(RunningApp::shownAlert() != alert);
    }
    EXPECT_FALSE(alertWithin(3000)) << "a third alert";
    EXPECT_EQ(titles, QStringList(2, *errorDescription(AppErrors::JSONDecodeError))) << titles.join(u'|').toStdString();
}

} // namespace
