// The save dialogs of the running application: Export › JSON, the QR ZIP and a token's QR image open in the
// user's Documents, then where the user last saved, never in the folder Orvane was started from; a name typed
// without the format's extension gets it, so every export can be dropped back in.
#include "app/navigation/SidebarMenu.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/support/UserClick.h"
#include "tests/support/WaitUntil.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// What a user does in the dialogs the next step opens, one step after the other, each once its dialog is up; run
// from inside the dialogs' own event loops. A step answers true once it has acted.
class UserSteps
{
public:
    using Step = std::function<bool()>;
    explicit UserSteps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (m_next < m_steps.size() && m_steps[m_next]())
                ++m_next;
        });
        m_poll.start(10);
    }

    [[nodiscard]] bool done() const { return m_next == m_steps.size(); }

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QTimer m_poll;
};

// In the save dialog: notes the folder it opened in, types `name` and presses Return.
UserSteps::Step typeInSaveDialog(QString name, QString* openedIn)
{
    return [name = std::move(name), openedIn] {
        auto* dialog = RunningApp::find<QFileDialog>(QStringLiteral("saveDialog"));
        if (!dialog)
            return false;
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!field) {
            ADD_FAILURE() << "the dialog has no name field";
            dialog->reject();
            return true;
        }
        *openedIn = dialog->directory().absolutePath();
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
        return true;
    };
}

// Answers the save dialog the next step opens as a user would: types `name` into its name field and presses Return.
class SaveDialogAnswer
{
public:
    explicit SaveDialogAnswer(QString name) : m_steps({typeInSaveDialog(std::move(name), &m_openedIn)}) {}

    [[nodiscard]] bool answered() const { return m_steps.done(); }
    [[nodiscard]] QString openedIn() const { return m_openedIn; }

private:
    QString m_openedIn;
    UserSteps m_steps;
};

QAbstractButton* exportButton(const QString& name)
{
    QAbstractButton* button = nullptr;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return (button = RunningApp::find<QAbstractButton>(name)) != nullptr; }, waitCeilingMs))
        << name.toStdString();
    return button;
}

TEST(SaveDialogs, OpenInDocumentsThenTheLastFolderAndAddTheFormatsExtension)
{
    RunningApp running({.defaults = {{QStringLiteral("protectExport"), false}}, .localTokens = 2});
    WAIT_UNTIL(running.mainWindow() && running.mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    const QString documents = running.documentsDir();
    const QString elsewhere = running.profile().home() + QStringLiteral("/exports");
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_NE(QDir::currentPath(), documents);

    SidebarMenu::shared().navigate(sidebarMenuItems::inExport, 1, false);
    {
        SaveDialogAnswer answer(QStringLiteral("mine"));
        ASSERT_TRUE(userClick(exportButton(QStringLiteral("exportJsonButton"))));
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.openedIn(), documents);
    }
    EXPECT_TRUE(QFileInfo(documents + QStringLiteral("/mine.json")).isFile());
    {
        SaveDialogAnswer answer(elsewhere + QStringLiteral("/codes"));
        ASSERT_TRUE(userClick(exportButton(QStringLiteral("exportZipButton"))));
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.openedIn(), documents) << "where the user last saved";
    }
    EXPECT_TRUE(QFileInfo(elsewhere + QStringLiteral("/codes.zip")).isFile());

    SidebarMenu::shared().navigate(sidebarMenuItems::tokens);
    QWidget* tile = nullptr;
    WAIT_UNTIL((tile = RunningApp::find(QStringLiteral("tokenTile"))));
    QContextMenuEvent request(QContextMenuEvent::Mouse, tile->rect().center(),
                              tile->mapToGlobal(tile->rect().center()));
    QApplication::sendEvent(tile, &request);
    QMenu* menu = nullptr;
    WAIT_UNTIL((menu = RunningApp::find<QMenu>(QStringLiteral("tokenActionsMenu"))));
    QAction* saveQR = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Save as QRCode Image"))
            saveQR = action;
    ASSERT_NE(saveQR, nullptr);
    {
        SaveDialogAnswer answer(QStringLiteral("code"));
        menu->setActiveAction(saveQR);
        QTest::keyClick(menu, Qt::Key_Return);
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.openedIn(), elsewhere) << "where the user last saved";
    }
    EXPECT_TRUE(QFileInfo(elsewhere + QStringLiteral("/code.png")).isFile());
    EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList{QStringLiteral("mine.json")});
}

// The folder last saved to is the device's: the next start opens there too.
TEST(SaveDialogs, TheFolderLastSavedToIsKeptForTheNextStart)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    RunningApp running(
        {.defaults = {{QStringLiteral("protectExport"), false}, {QStringLiteral("lastSaveFolder"), elsewhere.path()}},
         .localTokens = 1});
    WAIT_UNTIL(running.mainWindow() && running.mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    ASSERT_TRUE(QDir().mkpath(running.documentsDir()));
    SidebarMenu::shared().navigate(sidebarMenuItems::inExport, 1, false);
    SaveDialogAnswer answer(QStringLiteral("codes"));
    ASSERT_TRUE(userClick(exportButton(QStringLiteral("exportJsonButton"))));
    WAIT_UNTIL(answer.answered());
    EXPECT_EQ(answer.openedIn(), QDir(elsewhere.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(elsewhere.filePath(QStringLiteral("codes.json"))).isFile());
}

} // namespace
