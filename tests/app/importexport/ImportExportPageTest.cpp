// The page offscreen: drops on any page open the review, the red flash fades, the export asks for the login while
// locked. Screenshots of the drop area, the review and the export choice go to the build tree in both themes.
#include "app/importexport/BiometricExportLogin.h"
#include "app/importexport/ImportDropController.h"
#include "app/importexport/ImportDropTarget.h"
#include "app/importexport/InExportPage.h"
#include "app/navigation/PageContext.h"
#include "app/navigation/PageRegistry.h"
#include "app/navigation/SidebarMenu.h"
#include "app/shell/KeyCache.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenTimer.h"
#include "framework/importexport/QRImage.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/PasswordPrompt.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/Palette.h"
#include "platform/auth/Authenticator.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/events/NotificationCenter.h"
#include "platform/folders/SaveFolders.h"
#include "tests/framework/importexport/ImportFixture.h"
#include "tests/support/FakeAuthenticator.h"
#include "tests/support/FakeClock.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/UserPick.h"
#include "tests/support/WaitCeiling.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers every question with `password`, and records why it was asked.
class FakePrompt final : public PasswordPrompt
{
public:
    void ask(const QString& reason, const QString&, Answer answer) override
    {
        reasons.append(reason);
        answer(password);
    }
    void close() override {}

    QByteArray password = "right";
    QStringList reasons;
};

void screenshot(QWidget* widget, const QString& name)
{
    for (const bool darkTheme : {false, true}) {
        widget->setPalette(Palette::qpalette(darkTheme ? Theme::dark : Theme::light));
        widget->setAutoFillBackground(true);
        QCoreApplication::processEvents();
        const QString file = QStringLiteral(ORVANE_SCREENSHOT_DIR "/") + name +
                             (darkTheme ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
        EXPECT_TRUE(widget->grab().save(file)) << file.toStdString();
    }
}

class ImportExportPage : public ImportFixture
{
protected:
    ImportExportPage()
    {
        context.menu = &menu;
        context.tokens = &list;
        context.clock = &clock;
        context.importExport = model.get();
        context.keyCache = &keyCache;
        context.saveFolders = &saveFolders;
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }

    // The page alone, without the program and not always shown: the drop goes to the page's own drop handling.
    static void dropFiles(QWidget* target, const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }

    std::unique_ptr<InExportPage> makePage()
    {
        InExportPage::Parts parts;
        parts.model = model.get();
        parts.login = &login;
        parts.cloudEnabled = false;
        parts.exporter.askSavePath = [](const SaveDialog::Request&) { return QString(); };
        auto page = std::make_unique<InExportPage>(context, std::move(parts));
        page->resize(640, 560);
        return page;
    }

    [[nodiscard]] static QWidget* currentImport(InExportPage& page)
    {
        auto* stack =
            qobject_cast<QStackedWidget*>(page.findChild<QTabWidget*>(QStringLiteral("inExportTabs"))->widget(0));
        return stack ? stack->currentWidget() : nullptr;
    }

    const QByteArray tokensJSON = R"([{"Username":"bo","Issuer":"Forge","Secret":"GEZDGNBVGY3TQOJQ"},
                                      {"Username":"al","Issuer":"Acme","Secret":"JBSWY3DPEHPK3PXP"}])";
    QTemporaryDir folder;
    SidebarMenu menu;
    FakeClock clock;
    FakeAuthenticator authenticator;
    FakePrompt prompt;
    BiometricLogin biometric{authenticator, prompt, NotificationCenter::instance(), clock};
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    PreferencesUIModel preferences{defaults, nullptr, NotificationCenter::instance(), {}};
    BiometricExportLogin login{biometric, preferences};
    KeyCache keyCache;
    SaveFolders saveFolders{folder.path(), folder.path(), &defaults};
    PageContext context;
};

class DropOnAnotherPage : public ImportExportPage, public ::testing::WithParamInterface<sidebarMenuItems>
{
};

// The welcome page and the add form, as the router builds them.
TEST_P(DropOnAnotherPage, OpensTheReviewOnTheImportTab)
{
    TokenTimer timer(clock);
    NativeAlert alerts;
    context.timer = &timer;
    context.alerts = &alerts;
    const std::unique_ptr<QWidget> start(PageRegistry::standard().build(GetParam(), context, nullptr));
    start->resize(400, 300);
    dropFiles(start.get(), {file(QStringLiteral("tokens.json"), tokensJSON)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.selectedMenu() == sidebarMenuItems::inExport; }, waitCeilingMs));
    EXPECT_TRUE(menu.redirect());

    const auto page = makePage();
    EXPECT_EQ(currentImport(*page)->objectName(), QStringLiteral("importReview"));
    EXPECT_EQ(model->importTokenList().size(), 2);
    EXPECT_FALSE(menu.redirect());
    EXPECT_FALSE(menu.tabSelect());
}

INSTANTIATE_TEST_SUITE_P(Pages, DropOnAnotherPage,
                         ::testing::Values(sidebarMenuItems::welcome, sidebarMenuItems::addToken),
                         [](const auto& info) {
                             return info.param == sidebarMenuItems::welcome ? std::string("WelcomePage")
                                                                            : std::string("AddTokenForm");
                         });

TEST_F(ImportExportPage, ADropOnTheImportAreaShowsTheReviewWithItsNotices)
{
    store(QStringLiteral("Acme"), QStringLiteral("al"), QStringLiteral("JBSWY3DPEHPK3PXP"));
    list.loadTokens();
    const auto page = makePage();
    QWidget* area = currentImport(*page);
    ASSERT_EQ(area->objectName(), QStringLiteral("importDropArea"));
    page->show();
    screenshot(page.get(), QStringLiteral("import-drop-area"));

    // A code this system cannot compute and a file it cannot read are listed with their reasons, not dropped.
    const QString odd = folder.filePath(QStringLiteral("odd.png"));
    ASSERT_TRUE(makeQRImage(uri(QStringLiteral("Odd"), QStringLiteral("x"), QStringLiteral("MFRGGZDFMZTWQ2LK"),
                                QStringLiteral("&algorithm=MD5")))
                    ->save(odd));
    dropFiles(area, {file(QStringLiteral("tokens.json"), tokensJSON), odd, file(QStringLiteral("notes.pdf"), "%PDF")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentImport(*page)->objectName() == u"importReview"; }, waitCeilingMs));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("localKeychainNotice")));
    const auto refused = [&](int row) {
        auto* label = page->findChild<QLabel*>(QStringLiteral("importRefused_%1").arg(row));
        return label ? label->text() : QString();
    };
    EXPECT_TRUE(refused(0).startsWith(u"Odd (x): ") && refused(0).contains(u"MD5")) << refused(0).toStdString();
    EXPECT_TRUE(refused(1).startsWith(u"notes.pdf: ")) << refused(1).toStdString();
    auto* importButton = page->findChild<QPushButton*>(QStringLiteral("importTokensButton"));
    ASSERT_TRUE(importButton);
    EXPECT_TRUE(importButton->isEnabled());
    ASSERT_TRUE(userClickAt(page->findChild<QWidget*>(QStringLiteral("importCheck_0")), QPoint(8, 8)));
    EXPECT_FALSE(importButton->isEnabled());
    screenshot(page.get(), QStringLiteral("import-review-duplicates"));

    ASSERT_TRUE(userClick(page->findChild<QPushButton*>(QStringLiteral("importCancelButton"))));
    EXPECT_EQ(currentImport(*page)->objectName(), QStringLiteral("importDropArea"));
}

TEST_F(ImportExportPage, TheRedFlashAfterABadFileFadesAfterHalfASecond)
{
    const auto page = makePage();
    ImportDropController* drop = page->dropController();
    dropFiles(currentImport(*page), {file(QStringLiteral("archive.zip"), "PK")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return drop->dropState() == ImportDropController::DropState::failed; }, waitCeilingMs));
    clock.advance(0.4);
    EXPECT_EQ(drop->dropState(), ImportDropController::DropState::failed);
    clock.advance(0.1);
    EXPECT_EQ(drop->dropState(), ImportDropController::DropState::idle);
}

TEST_F(ImportExportPage, TheExportAsksForTheLoginWhileLocked)
{
    store(QStringLiteral("Acme"), QStringLiteral("al"), QStringLiteral("JBSWY3DPEHPK3PXP"));
    list.loadTokens();
    ASSERT_TRUE(preferences.protectExport()); // on by default
    menu.setTabSelect(1);
    const auto page = makePage();
    page->show();
    EXPECT_EQ(page->exportView(), ExportGate::View::locked);

    // A wrong password keeps the lock.
    prompt.password = "wrong";
    auto* authorize = page->findChild<QPushButton*>(QStringLiteral("authorizeExportButton"));
    ASSERT_TRUE(authorize);
    ASSERT_TRUE(userClick(authorize));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !biometric.isChecking(); }, waitCeilingMs));
    EXPECT_EQ(page->exportView(), ExportGate::View::locked);

    // Return, which the shell keeps from the page and records, asks again; the right password opens the export.
    prompt.password = "right";
    keyCache.announcePress(Keycode::returnKey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->exportView() == ExportGate::View::choice; }, waitCeilingMs));
    EXPECT_EQ(prompt.reasons.last(), QStringLiteral("export OTP Tokens"));
    QCoreApplication::processEvents();
    screenshot(page.get(), QStringLiteral("export-choice"));

    // Protection switched off and on again while logged in: the login ends and the lock is back at once.
    preferences.setProtectExport(false);
    EXPECT_EQ(page->exportView(), ExportGate::View::choice);
    preferences.setProtectExport(true);
    EXPECT_FALSE(biometric.isLoggedIn());
    EXPECT_EQ(page->exportView(), ExportGate::View::locked);
}

TEST_F(ImportExportPage, WithoutTokensTheExportOffersTheExample)
{
    menu.setTabSelect(1);
    const auto page = makePage();
    EXPECT_EQ(page->exportView(), ExportGate::View::noTokens);
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("exampleCountPicker")));
}

// The page as the router builds it, with the real save dialog: the picker's count goes into the saved file.
TEST_F(ImportExportPage, TheExamplePickerSavesTheChosenCountThroughTheSaveDialog)
{
    menu.setTabSelect(1);
    const std::unique_ptr<QWidget> page(PageRegistry::standard().build(sidebarMenuItems::inExport, context, nullptr));
    ASSERT_TRUE(page);
    page->show();
    auto* picker = page->findChild<QComboBox*>(QStringLiteral("exampleCountPicker"));
    ASSERT_TRUE(picker);
    // A click gives the picker the keyboard and opens its list; Escape closes the list and leaves the keyboard there.
    ASSERT_TRUE(userClick(picker));
    WAIT_UNTIL(picker->view()->isVisible());
    ASSERT_TRUE(userKey(picker->view(), Qt::Key_Escape));
    WAIT_UNTIL(!picker->view()->isVisible());

    // Answers each dialog the picker opens, from inside its own event loop: with the next path, or cancels. The name
    // goes into the dialog's field as typed; selectFile() leaves the field alone once it has the focus, which comes
    // at a moment of the window system's choosing. The dialog is accepted only once it holds the answer.
    QStringList answers;
    int dialogs = 0;
    QString proposedName;
    QPointer<QFileDialog> answering;
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (dialog != answering) {
            answering = dialog;
            proposedName = dialog->selectedFiles().value(0);
            ++dialogs;
        }
        const QString answer = answers.value(dialogs - 1);
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            ADD_FAILURE() << "the file dialog has no name field";
            dialog->reject();
            return;
        }
        dialog->setDirectory(QFileInfo(answer).absolutePath());
        name->setText(QFileInfo(answer).fileName());
        if (dialog->selectedFiles().value(0) == answer)
            static_cast<QDialog*>(dialog)->accept(); // public there; the file dialog's own runs
    });
    answerer.start();

    // "3 tokens" ("2 tokens" on the way): the dialog proposes the example's name; the file holds three
    // placeholders.
    QTemporaryDir saves;
    answers = {saves.filePath(QStringLiteral("two.json")), saves.filePath(QStringLiteral("three.json"))};
    ASSERT_TRUE(userKey(picker, Qt::Key_Down));
    ASSERT_TRUE(userKey(picker, Qt::Key_Down));
    ASSERT_EQ(picker->currentText(), QStringLiteral("3 tokens"));
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(proposedName.endsWith(u"/Orvane-Example.json")) << proposedName.toStdString();
    QFile saved(answers.at(1));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QJsonArray placeholders = QJsonDocument::fromJson(saved.readAll()).array();
    ASSERT_EQ(placeholders.size(), 3);
    EXPECT_EQ(placeholders.at(0).toObject().keys(),
              (QStringList{QStringLiteral("Issuer"), QStringLiteral("Secret"), QStringLiteral("Username")}));
    EXPECT_EQ(saved.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Picking the entry already shown opens nothing; a cancelled dialog writes nothing.
    ASSERT_TRUE(userPick(picker, QStringLiteral("3 tokens")));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs, 2);
    ASSERT_TRUE(userKey(picker, Qt::Key_Down));
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(QDir(saves.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("three.json"), QStringLiteral("two.json")}));
}

} // namespace
