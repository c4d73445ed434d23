// The save dialogs of the running application: Export › JSON, the QR ZIP and a token's QR image open in the
// user's Documents, then where the user last saved, never in the folder Orvane was started from; a name typed
// without the format's extension gets it, so every export can be dropped back in.
#include "app/navigation/SidebarMenu.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/support/ClippedTexts.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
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

// Runs `act` in an event of its own once the step has returned: a question it opens runs a modal loop, inside which
// the next steps still have to be polled.
void afterTheStep(std::function<void()> act)
{
    QTimer::singleShot(0, qApp, std::move(act));
}

// Types `name` into the save dialog as a user does, through its window, and presses Return.
UserSteps::Step typeNameAndReturn(QString name, QString* reopenedWith = nullptr)
{
    return [name = std::move(name), reopenedWith] {
        auto* dialog = RunningApp::find<QFileDialog>(QStringLiteral("saveDialog"));
        auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        activateAsWindowManager(dialog);
        if (!field || QApplication::focusWidget() != field)
            return false;
        if (reopenedWith)
            *reopenedWith = field->text();
        field->selectAll();
        for (const QChar c : name)
            QTest::keyClick(dialog->windowHandle(), c.toLatin1());
        if (field->text() != name)
            ADD_FAILURE() << "typed " << name.toStdString() << ", the field shows " << field->text().toStdString();
        afterTheStep([window = QPointer<QWindow>(dialog->windowHandle())] {
            if (window)
                QTest::keyClick(window, Qt::Key_Return);
        });
        return true;
    };
}

// In the save dialog: notes the folder it opened in and the file it reports chosen, types `name` and presses Return.
UserSteps::Step typeInSaveDialog(QString name, QString* openedIn, QString* selected)
{
    return [type = typeNameAndReturn(std::move(name)), openedIn, selected] {
        auto* dialog = RunningApp::find<QFileDialog>(QStringLiteral("saveDialog"));
        if (!dialog)
            return false;
        *openedIn = dialog->directory().absolutePath();
        if (!type())
            return false;
        QObject::connect(dialog, &QFileDialog::fileSelected, [selected](const QString& file) { *selected = file; });
        return true;
    };
}

// Chooses the save command, then waits until the user's steps are done and the save dialog is gone.
void chooseSaveQR(QMenu* menu, QAction* saveQR, UserSteps& steps)
{
    ASSERT_TRUE(userClickAt(menu, menu->actionGeometry(saveQR).center()));
    WAIT_UNTIL(steps.done());
    WAIT_UNTIL(RunningApp::find(QStringLiteral("saveDialog")) == nullptr);
}

// Clicks the question's first button once the step that saw it has returned.
void answerWithFirstButton(QDialog* alert)
{
    afterTheStep([button = QPointer<QWidget>(alert->findChild<QWidget*>(QStringLiteral("alertButton0")))] {
        EXPECT_TRUE(userClick(button));
    });
}

// Once the save dialog is back with no question over it, leaves it with Escape.
UserSteps::Step leaveTheSaveDialog()
{
    return [] {
        auto* dialog = RunningApp::find<QFileDialog>(QStringLiteral("saveDialog"));
        if (!dialog || RunningApp::shownAlert())
            return false;
        afterTheStep([window = QPointer<QWindow>(dialog->windowHandle())] {
            if (window)
                QTest::keyClick(window, Qt::Key_Escape);
        });
        return true;
    };
}

// Answers the save dialog the next step opens as a user would: types `name` into its name field and presses Return.
class SaveDialogAnswer
{
public:
    explicit SaveDialogAnswer(QString name) : m_steps({typeInSaveDialog(std::move(name), &m_openedIn, &m_selected)}) {}

    [[nodiscard]] bool answered() const { return m_steps.done(); }
    [[nodiscard]] QString openedIn() const { return m_openedIn; }
    // What the dialog told its listeners was chosen, after its own checks.
    [[nodiscard]] QString selected() const { return m_selected; }

private:
    QString m_openedIn;
    QString m_selected;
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

// A right click on the first token's tile, and the Save as QR command in the actions menu it opens.
void openSaveQRCommand(QMenu*& menu, QAction*& saveQR)
{
    QWidget* tile = nullptr;
    WAIT_UNTIL((tile = RunningApp::find(QStringLiteral("tokenTile"))));
    ASSERT_TRUE(userClick(tile, Qt::RightButton));
    WAIT_UNTIL((menu = RunningApp::find<QMenu>(QStringLiteral("tokenActionsMenu"))));
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Save as QRCode Image"))
            saveQR = action;
    ASSERT_NE(saveQR, nullptr);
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

    ASSERT_TRUE(userOpenInExportTab(running, 1));
    {
        SaveDialogAnswer answer(QStringLiteral("mine"));
        ASSERT_TRUE(userClick(exportButton(QStringLiteral("exportJsonButton"))));
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.openedIn(), documents);
        EXPECT_EQ(answer.selected(), documents + QStringLiteral("/mine.json"));
    }
    EXPECT_TRUE(QFileInfo(documents + QStringLiteral("/mine.json")).isFile());
    {
        SaveDialogAnswer answer(elsewhere + QStringLiteral("/codes"));
        ASSERT_TRUE(userClick(exportButton(QStringLiteral("exportZipButton"))));
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.openedIn(), documents) << "where the user last saved";
    }
    EXPECT_TRUE(QFileInfo(elsewhere + QStringLiteral("/codes.zip")).isFile());

    ASSERT_TRUE(userOpenPage(running, sidebarMenuItems::tokens));
    QMenu* menu = nullptr;
    QAction* saveQR = nullptr;
    ASSERT_NO_FATAL_FAILURE(openSaveQRCommand(menu, saveQR));
    {
        SaveDialogAnswer answer(QStringLiteral("code"));
        ASSERT_TRUE(userClickAt(menu, menu->actionGeometry(saveQR).center()));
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
    ASSERT_TRUE(userOpenInExportTab(running, 1));
    SaveDialogAnswer answer(QStringLiteral("codes"));
    ASSERT_TRUE(userClick(exportButton(QStringLiteral("exportJsonButton"))));
    WAIT_UNTIL(answer.answered());
    EXPECT_EQ(answer.openedIn(), QDir(elsewhere.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(elsewhere.filePath(QStringLiteral("codes.json"))).isFile());
}

// A name typed without the extension over a file of the longer name: the program asks once, about the file the
// export writes; Cancel keeps that file and brings the dialog back with the longer name, Replace writes it. A file of
// the name as typed is not written, so nobody asks about it.
struct LongerNameCase
{
    const char* exportButton;
    const char* typed;
    const char* written;
    bool typedNameExists;
    const char* name() const { return typed; }
    ORVANE_ROW_NAME(LongerNameCase)
};

class ReplacingTheLongerName : public ::testing::TestWithParam<LongerNameCase>
{
};

// What the user sees and answers along the way.
struct ReplaceRound
{
    QStringList questions;   // the program's, by title
    QStringList dialogAsked; // Qt's own dialog's
    QString reopenedWith;    // the name in the dialog after Cancel
    QByteArray afterCancel;  // the existing file's bytes then
    QPointer<QMessageBox> answering;
};

// Answers the program's replace question with the button `answer` (0 Cancel, 1 Replace), clicked. A question from
// Qt's own dialog is noted and answered Yes, so that the program's question still comes.
UserSteps::Step answerReplace(int answer, ReplaceRound* round)
{
    return [answer, round] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box && box->isVisible() && box != round->answering) {
                round->dialogAsked << box->text();
                round->answering = box;
                afterTheStep(
                    [yes = QPointer<QAbstractButton>(box->button(QMessageBox::Yes))] { EXPECT_TRUE(userClick(yes)); });
                return false;
            }
        }
        QDialog* alert = RunningApp::shownAlert();
        if (!alert)
            return false;
        round->questions << alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text();
        afterTheStep([button = QPointer<QWidget>(alert->findChild<QWidget*>(
                          QStringLiteral("alertButton%1").arg(answer)))] { EXPECT_TRUE(userClick(button)); });
        return true;
    };
}

TEST_P(ReplacingTheLongerName, IsAskedOnceAboutTheFileWritten)
{
    const LongerNameCase& row = GetParam();
    const QString typed = QString::fromLatin1(row.typed);
    const QString written = QString::fromLatin1(row.written);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray existing("kept");
    for (const QString& name : row.typedNameExists ? QStringList{written, typed} : QStringList{written}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(existing) == existing.size());
    }
    const auto bytes = [&](const QString& name) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    RunningApp running(
        {.defaults = {{QStringLiteral("protectExport"), false}, {QStringLiteral("lastSaveFolder"), folder.path()}},
         .localTokens = 1});
    WAIT_UNTIL(running.mainWindow() && running.mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    ASSERT_TRUE(userOpenInExportTab(running, 1));

    ReplaceRound round;
    UserSteps steps({typeNameAndReturn(typed), answerReplace(0, &round),
                     [&] {
                         if (!RunningApp::find(QStringLiteral("saveDialog")))
                             return false;
                         round.afterCancel = bytes(written);
                         return true;
                     },
                     typeNameAndReturn(typed, &round.reopenedWith), answerReplace(1, &round)});
    ASSERT_TRUE(userClick(exportButton(QString::fromLatin1(row.exportButton))));
    WAIT_UNTIL(steps.done());
    WAIT_UNTIL(RunningApp::find(QStringLiteral("saveDialog")) == nullptr);

    const QString question = QStringLiteral("“%1” already exists. Do you want to replace it?").arg(written);
    EXPECT_EQ(round.questions.join(u'|').toStdString(), QStringList({question, question}).join(u'|').toStdString());
    EXPECT_TRUE(round.dialogAsked.isEmpty())
        << "asked about a file that is not written: " << round.dialogAsked.join(u'|').toStdString();
    EXPECT_EQ(round.afterCancel, existing) << "Cancel";
    EXPECT_EQ(round.reopenedWith.toStdString(), row.written);
    WAIT_UNTIL(bytes(written) != existing);
    EXPECT_GT(bytes(written).size(), existing.size()) << "Replace writes the export";
    if (row.typedNameExists) {
        EXPECT_EQ(bytes(typed), existing);
    }
}

// The text of `label` as its lines on screen read one after the other: a line after a slash goes on without a blank,
// as a path broken at its separators reads on; any other line after a blank.
QString readOn(const QLabel* label)
{
    QString text = label->text();
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QString read;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        QString shown = text.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        read += (read.isEmpty() || read.endsWith(u'/') ? QString() : QStringLiteral(" ")) + shown;
    }
    layout.endLayout();
    return read;
}

// A long name in a deep folder: the question's title reads on one line, so the title bar, in a font no larger,
// shows it whole too; the folder's path stands whole in the message, or broken only after its slashes, never at a
// hyphen and never with a blank put in; and the question stays on the screen.
TEST(SaveDialogs, TheReplaceQuestionShowsTheNameAndTheFolderWhole)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + QStringLiteral("/exports-for-the-team/quarterly-archive");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile existing(folder + QStringLiteral("/GitHub Enterprise.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    RunningApp running(
        {.defaults = {{QStringLiteral("protectExport"), false}, {QStringLiteral("lastSaveFolder"), folder}},
         .localTokens = 1,
         .localNames = {{QStringLiteral("GitHub Enterprise"), QStringLiteral("me")}}});
    WAIT_UNTIL(running.mainWindow() && running.mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    QMenu* menu = nullptr;
    QAction* saveQR = nullptr;
    ASSERT_NO_FATAL_FAILURE(openSaveQRCommand(menu, saveQR));

    const QString path = QDir::toNativeSeparators(QDir(folder).absolutePath());
    QStringList seen;
    UserSteps steps({typeNameAndReturn(QStringLiteral("GitHub Enterprise")),
                     [&] {
                         QDialog* alert = RunningApp::shownAlert();
                         if (!alert)
                             return false;
                         const auto* title = alert->findChild<QLabel*>(QStringLiteral("alertTitle"));
                         const auto* message = alert->findChild<QLabel*>(QStringLiteral("alertMessage"));
                         if (title->height() >= 2 * title->fontMetrics().lineSpacing())
                             seen << QStringLiteral("the title takes %1 px: ").arg(title->height()) + title->text();
                         for (const QString& cut : clippedTexts(alert))
                             seen << cut;
                         if (!readOn(message).contains(path))
                             seen << QStringLiteral("the path is broken or changed at %1 px: ").arg(message->width()) +
                                         readOn(message);
                         if (!alert->screen()->availableGeometry().contains(alert->frameGeometry()))
                             seen << QStringLiteral("off the screen");
                         answerWithFirstButton(alert);
                         return true;
                     },
                     leaveTheSaveDialog()});
    ASSERT_NO_FATAL_FAILURE(chooseSaveQR(menu, saveQR, steps));
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Exports, ReplacingTheLongerName,
                         ::testing::Values(LongerNameCase{"exportJsonButton", "tokens", "tokens.json", false},
                                           LongerNameCase{"exportZipButton", "codes", "codes.zip", true}),
                         [](const auto& info) { return std::string(info.param.typed); });

struct OfferedNameCase
{
    ORVANE_ROW_NAME(OfferedNameCase)
    const char* name;
    QString issuer;
    QString offered;
};

class QRImageName : public ::testing::TestWithParam<OfferedNameCase>
{
};

// The name a token's QR image is offered under, read in the save dialog the tile's menu opens: the issuer as the user
// stored it, blanks and signs kept, then "_Token.png"; a slash, which no file name holds, gives way.
TEST_P(QRImageName, IsTheIssuerAsStored)
{
    const OfferedNameCase& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    RunningApp running(
        {.defaults = {{QStringLiteral("protectExport"), false}, {QStringLiteral("lastSaveFolder"), folder.path()}},
         .localTokens = 1,
         .localNames = {{row.issuer, QStringLiteral("me")}}});
    WAIT_UNTIL(running.mainWindow() && running.mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    QMenu* menu = nullptr;
    QAction* saveQR = nullptr;
    ASSERT_NO_FATAL_FAILURE(openSaveQRCommand(menu, saveQR));

    QString offered;
    UserSteps steps({[&offered] {
                         auto* dialog = RunningApp::find<QFileDialog>(QStringLiteral("saveDialog"));
                         auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
                         if (!field)
                             return false;
                         offered = field->text();
                         return true;
                     },
                     leaveTheSaveDialog()});
    ASSERT_NO_FATAL_FAILURE(chooseSaveQR(menu, saveQR, steps));
    EXPECT_EQ(offered.toStdString(), row.offered.toStdString());
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "left without saving";
}

INSTANTIATE_TEST_SUITE_P(Issuers, QRImageName,
                         ::testing::Values(OfferedNameCase{"Ampersand", QStringLiteral("Smith & Wesson"),
                                                           QStringLiteral("Smith & Wesson_Token.png")},
                                           OfferedNameCase{"Slash", QStringLiteral("AT/T Mobile"),
                                                           QStringLiteral("AT-T Mobile_Token.png")},
                                           OfferedNameCase{"BlanksAtTheEnds", QStringLiteral("  Bank of Nowhere "),
                                                           QStringLiteral("  Bank of Nowhere _Token.png")},
                                           OfferedNameCase{"ColonAndSigns", QStringLiteral("Acme: Cloud (EU) #2"),
                                                           QStringLiteral("Acme: Cloud (EU) #2_Token.png")}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A file name is the user's text: the replace question names it whole in its title bar too, where Qt would take a
// "[*]" in it for the mark of unsaved changes and leave it out.
TEST(SaveDialogs, TheReplaceQuestionsWindowTitleNamesTheFileAsTyped)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = QStringLiteral("Smith & Wesson [*]");
    QFile existing(folder.filePath(name + QStringLiteral(".png")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    RunningApp running(
        {.defaults = {{QStringLiteral("protectExport"), false}, {QStringLiteral("lastSaveFolder"), folder.path()}},
         .localTokens = 1});
    WAIT_UNTIL(running.mainWindow() && running.mainWindow()->isVisible());
    WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::tokens);
    QMenu* menu = nullptr;
    QAction* saveQR = nullptr;
    ASSERT_NO_FATAL_FAILURE(openSaveQRCommand(menu, saveQR));

    QString titleBar;
    UserSteps steps({typeNameAndReturn(name),
                     [&] {
                         QDialog* alert = RunningApp::shownAlert();
                         if (!alert || !alert->windowHandle())
                             return false;
                         titleBar = alert->windowHandle()->title();
                         answerWithFirstButton(alert);
                         return true;
                     },
                     leaveTheSaveDialog()});
    ASSERT_NO_FATAL_FAILURE(chooseSaveQR(menu, saveQR, steps));
    EXPECT_EQ(titleBar.toStdString(),
              QStringLiteral("“%1.png” already exists. Do you want to replace it?").arg(name).toStdString());
}
