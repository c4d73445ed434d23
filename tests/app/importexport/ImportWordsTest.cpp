// What the running application says about an import: a file too large in one unit system, rows and tiles of tokens
// without names, links opened together, and an import into a keychain that cannot be opened with the reason.
#include "app/navigation/SidebarMenu.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserDrop.h"
#include "tests/support/WaitUntil.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// The review's rows on screen of one kind, in order, one a line: "importRefused" or "importCheck".
template <class Row> std::string rows(const QString& kind)
{
    QStringList texts;
    for (int row = 0; auto* widget = RunningApp::find<Row>(kind + u'_' + QString::number(row)); ++row)
        texts.append(widget->text());
    return texts.join(u'\n').toStdString();
}

// Files dropped on the import area as a desktop drags them in.
[[nodiscard]] bool drop(QWidget* area, const QList<QUrl>& files)
{
    QMimeData data;
    data.setUrls(files);
    return userDrop(area, data);
}

void waitForStart(RunningApp& running)
{
    WAIT_UNTIL(running.mainWindow() && running.mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() != sidebarMenuItems::loading);
}

TEST(ImportWords, ATooLargeFileAndRowsWithoutAnIssuerReadCleanly)
{
    RunningApp running;
    waitForStart(running);
    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::inExport));
    QWidget* area = nullptr;
    WAIT_UNTIL((area = RunningApp::find(QStringLiteral("importDropArea"))));

    QFile huge(running.profile().home() + QStringLiteral("/huge.json"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(10'000'001)); // sparse: costs no disk
    huge.close();
    QFile tokens(running.profile().home() + QStringLiteral("/tokens.json"));
    ASSERT_TRUE(tokens.open(QIODevice::WriteOnly));
    tokens.write(R"([{"Username":"demo","Issuer":"","Secret":"JBSWY3DPEHPK3PXP"}])");
    tokens.close();
    ASSERT_TRUE(drop(area, {QUrl::fromLocalFile(huge.fileName()), QUrl::fromLocalFile(tokens.fileName())}));

    WAIT_UNTIL(!rows<QCheckBox>(QStringLiteral("importCheck")).empty());
    // One byte over reads as over: "10.0 MB" against "10 MB" said the file was no larger than the bound.
    EXPECT_EQ(
        rows<QLabel>(QStringLiteral("importRefused")),
        QStringLiteral("huge.json: The file is %1 bytes, larger than any file of tokens (at most %2 bytes). It was "
                       "not read.")
            .arg(QLocale().toString(10'000'001), QLocale().toString(10'000'000))
            .toStdString());
    EXPECT_EQ(rows<QCheckBox>(QStringLiteral("importCheck")), "demo");

    running.delegate().handleOpenURL(QStringLiteral("otpauth://hotp/hotp%20demo?secret=JBSWY3DPEHPK3PXP&counter=1"));
    WAIT_UNTIL(rows<QCheckBox>(QStringLiteral("importCheck")).empty());
    EXPECT_EQ(rows<QLabel>(QStringLiteral("importRefused")),
              "hotp demo: Counter-based (HOTP) tokens are not supported.");
}

// Names missing or made of blanks, as some exports write them: every row, refused or not, and every tile of the
// imported tokens opens on a word.
TEST(ImportWords, TokensWithoutNamesAreNamedByAWord)
{
    RunningApp running;
    waitForStart(running);
    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::inExport));
    QWidget* area = nullptr;
    WAIT_UNTIL((area = RunningApp::find(QStringLiteral("importDropArea"))));

    QFile tokens(running.profile().home() + QStringLiteral("/tokens.json"));
    ASSERT_TRUE(tokens.open(QIODevice::WriteOnly));
    tokens.write(R"([{"Username":"","Issuer":"","Secret":"NOT-BASE32"},
                     {"Username":" lead","Issuer":"   ","Secret":"NOT-BASE32"},
                     {"Username":"","Issuer":"Delta","Secret":"JBSWY3DPEHPK3PXP"},
                     {"Username":" bo ","Issuer":" Echo ","Secret":"GEZDGNBVGY3TQOJQ"},
                     {"Username":"  ","Issuer":"","Secret":"MFRGGZDFMZTWQ2LK"}])");
    tokens.close();
    ASSERT_TRUE(drop(area, {QUrl::fromLocalFile(tokens.fileName())}));

    WAIT_UNTIL(!rows<QCheckBox>(QStringLiteral("importCheck")).empty());
    EXPECT_EQ(rows<QLabel>(QStringLiteral("importRefused")),
              "Unnamed token: The secret is not valid Base32.\nlead: The secret is not valid Base32.");
    EXPECT_EQ(rows<QCheckBox>(QStringLiteral("importCheck")), "Delta\nEcho (bo)\nUnnamed token");

    QAbstractButton* importButton = nullptr;
    WAIT_UNTIL((importButton = RunningApp::button(QStringLiteral("Import tokens"))));
    ASSERT_TRUE(userClick(importButton));
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens &&
               RunningApp::find(QStringLiteral("tokenTile")));
    QStringList tiles;
    for (QWidget* tile : running.mainWindow()->findChildren<QWidget*>(QStringLiteral("tokenTile")))
        tiles << tile->findChild<QLabel*>(QStringLiteral("tokenIssuer"))->text() + u'|' +
                     tile->findChild<QLabel*>(QStringLiteral("tokenAccount"))->text();
    tiles.sort();
    EXPECT_EQ(tiles.join(u'\n').toStdString(), "Delta|\nEcho|bo\nUnnamed token|");
}

// Links given together (on the command line, or handed to the running Orvane by a second start) come up in one
// review; a link that cannot be read says what is wrong with it, never that an image was.
TEST(ImportWords, EveryLinkGivenIsOfferedInOneReview)
{
    RunningApp running;
    waitForStart(running);
    LaunchRequest request;
    request.urls = {QStringLiteral("otpauth://totp/Delta:de?secret=JBSWY3DPEHPK3PXP&issuer=Delta"),
                    QStringLiteral("otpauth-migration://offline?data=%2F%2F%2F%2F"),
                    QStringLiteral("otpauth://totp/Echo:ec?secret=GEZDGNBVGY3TQOJQ&issuer=Echo")};
    running.delegate().handleRequest(request);

    WAIT_UNTIL(!rows<QCheckBox>(QStringLiteral("importCheck")).empty());
    EXPECT_EQ(rows<QCheckBox>(QStringLiteral("importCheck")), "Delta (de)\nEcho (ec)");
    EXPECT_EQ(rows<QLabel>(QStringLiteral("importRefused")),
              "Link 2: The migration link's data cannot be decoded; it may be cut short or damaged.");
    EXPECT_EQ(RunningApp::shownAlert(), nullptr);
}

// The log counts what the review offers to import, not the rows it only shows.
TEST(ImportWords, TheLogCountsWhatTheReviewOffers)
{
    RunningApp running;
    waitForStart(running);
    LogCapture log(QStringLiteral("orvane.app.info=true"));
    LaunchRequest request;
    request.urls = {QStringLiteral("otpauth-migration://offline?data=AAAA"),
                    QStringLiteral("otpauth://totp/Golf:go?secret=JBSWY3DPEHPK3PXP&issuer=Golf")};
    running.delegate().handleRequest(request);

    WAIT_UNTIL(!rows<QCheckBox>(QStringLiteral("importCheck")).empty());
    EXPECT_EQ(rows<QCheckBox>(QStringLiteral("importCheck")), "Golf (go)");
    EXPECT_EQ(rows<QLabel>(QStringLiteral("importRefused")).empty(), false);
    EXPECT_EQ(LogCapture::matching(QStringLiteral("up for review")),
              QStringList{QStringLiteral("opened link: 1 token up for review, 1 refused, 0 already stored")});
}

// A secret with Base32 padding is repaired once, and said once.
TEST(ImportWords, APaddedSecretInADroppedFileIsRepairedAndLoggedOnce)
{
    RunningApp running;
    waitForStart(running);
    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::inExport));
    QWidget* area = nullptr;
    WAIT_UNTIL((area = RunningApp::find(QStringLiteral("importDropArea"))));
    QFile tokens(running.profile().home() + QStringLiteral("/padded.json"));
    ASSERT_TRUE(tokens.open(QIODevice::WriteOnly));
    tokens.write(R"([{"Username":"ho","Issuer":"Hotel","Secret":"JBSWY3DPEHPK3PXP===="}])");
    tokens.close();
    LogCapture log(QStringLiteral("orvane.core.token.info=true"));
    ASSERT_TRUE(drop(area, {QUrl::fromLocalFile(tokens.fileName())}));

    WAIT_UNTIL(!rows<QCheckBox>(QStringLiteral("importCheck")).empty());
    EXPECT_EQ(rows<QCheckBox>(QStringLiteral("importCheck")), "Hotel (ho)");
    EXPECT_EQ(LogCapture::matching(QStringLiteral("Correcting trailing characters")).size(), 1)
        << LogCapture::taken().join(u'\n').toStdString();
}

TEST(ImportWords, AnImportIntoAKeychainThatCannotBeOpenedSaysWhy)
{
    RunningApp running({.localTokens = 1, .keyLost = true});
    waitForStart(running);
    QDialog* alert = nullptr;
    WAIT_UNTIL((alert = RunningApp::shownAlert())); // the start's own report
    alert->reject();
    WAIT_UNTIL(!RunningApp::shownAlert());

    running.delegate().handleOpenURL(QStringLiteral("otpauth://totp/Acme:jo?secret=JBSWY3DPEHPK3PXP&issuer=Acme"));
    QAbstractButton* importButton = nullptr;
    WAIT_UNTIL((importButton = RunningApp::button(QStringLiteral("Import tokens"))));
    ASSERT_TRUE(userClick(importButton));
    WAIT_UNTIL((alert = RunningApp::shownAlert()));
    EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text().toStdString(),
              "Keychain cannot be opened");
    const QString message = alert->findChild<QLabel*>(QStringLiteral("alertMessage"))->text();
    EXPECT_TRUE(message.contains(running.profile().home())) << message.toStdString();
}

} // namespace
