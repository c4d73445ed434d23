// Several files dropped at once on the import page of the running application: every file that gives nothing is
// named once in the review, with what was wrong with it, and no alert comes one after another.
#include "app/navigation/SidebarMenu.h"
#include "app/shell/MainWindow.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserDrop.h"
#include "tests/support/WaitUntil.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(DropFailures, EveryDroppedFileThatFailsIsReported)
{
    // With the cloud setting on, the start shows the sign-in question that the steps below answer
    // before the import page can be used.
    RunningApp running({.defaults = {{QStringLiteral("iCloudEnabled"), true}}});
    OrvaneApp& app = running.app();
    WAIT_UNTIL(app.delegate().mainWindow() && app.delegate().mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::welcome);
    // Without a cloud account the start asks how to go on, over the window; the user answers before opening a page.
    QWidget* local = nullptr;
    WAIT_UNTIL((local = RunningApp::find(QStringLiteral("useLocalKeychain"))) && local->isVisible());
    ASSERT_TRUE(userClick(local));
    // The page is opened only once the sheet is gone, so the click does not land on a window the
    // sheet still covers.
    WAIT_UNTIL(!RunningApp::find(QStringLiteral("cloudSignInSheet")));
    ASSERT_TRUE(userOpenInExportTab(running, 0));
    QWidget* area = nullptr;
    WAIT_UNTIL((area = app.delegate().mainWindow()->findChild<QWidget*>(QStringLiteral("importDropArea"))));

    // EXPECT rather than ASSERT, since ASSERT returns void and cannot sit in a lambda that returns
    // a QUrl. The QFile closes at the lambda's end, so each file is complete on disk before the
    // drop.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(running.profile().home() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    };
    // A real PNG holding no QR code, written with QImage::save rather than through the write
    // helper.
    QImage blank(64, 64, QImage::Format_RGB32);
    blank.fill(Qt::white);
    blank.save(running.profile().home() + QStringLiteral("/photo.png"));
    QMimeData data;
    // Every file but good.json fails as a whole. good.json is not refused as a file: of its two
    // entries, the one without a secret is refused under its own name and the other is offered.
    data.setUrls({
        write(QStringLiteral("broken.json"), "[{\"Issuer\": ]"),
        write(QStringLiteral("shape.json"), R"({"Issuer":"A","Username":"a","Secret":"JBSWY3DPEHPK3PXP"})"),
        write(QStringLiteral("latin1.json"), "[{\"Issuer\":\"Caf\xe9\"}]"),
        write(QStringLiteral("link.txt"), "otpauth://totp/Acme:al?secret=JBFHX9CSUMMI2IFV\n"),
        QUrl::fromLocalFile(running.profile().home() + QStringLiteral("/photo.png")),
        write(QStringLiteral("empty.json"), ""),
        write(QStringLiteral("good.json"), R"([{"Issuer":"NoSecret","Username":"v"},
                                              {"Issuer":"Minimal","Username":"w","Secret":"ONQXK5HBHAFDA6BR"}])"),
    });
    ASSERT_TRUE(userDrop(area, data));

    QCheckBox* offered = nullptr;
    // Only one entry in all seven files can be imported, so the first check box is the only one.
    WAIT_UNTIL((offered = RunningApp::find<QCheckBox>(QStringLiteral("importCheck_0"))));
    EXPECT_EQ(offered->text(), QStringLiteral("Minimal (w)"));
    QStringList rows;
    for (int row = 0; auto* label = RunningApp::find<QLabel>(QStringLiteral("importRefused_%1").arg(row)); ++row)
        rows.append(label->text());
    rows.sort();
    EXPECT_EQ(rows.join(u'\n').toStdString(),
              "NoSecret (v): The entry has no \"Secret\".\n"
              "broken.json: The file is not valid JSON: object is missing after a comma at character 13.\n"
              "empty.json: The file is empty.\n"
              "latin1.json: The file could not be read as UTF-8 text.\n"
              "link.txt: The file holds an otpauth link, not Orvane's JSON. Open the link itself to import its "
              "token.\n"
              "photo.png: The image holds no QR code.\n"
              "shape.json: The file holds JSON, but not a list of tokens: Orvane's JSON is a list [ … ] of token "
              "objects { … }.");
    // Lets any queued alert show before checking that none did.
    QCoreApplication::processEvents();
    EXPECT_EQ(RunningApp::shownAlert(), nullptr) << "the review says it all";
}

} // namespace
