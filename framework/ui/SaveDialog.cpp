#include "framework/ui/SaveDialog.h"

#include "framework/ui/AlertDialog.h"
#include "platform/folders/SaveFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

bool replaceConfirmed(QWidget* parent, const QString& path)
{
    const QFileInfo file(path);
    AlertContent content;
    content.title = QObject::tr("“%1” already exists. Do you want to replace it?").arg(file.fileName());
    content.message = QObject::tr("A file with the same name already exists in %1. Replacing it will overwrite its "
                                  "contents.")
                          .arg(QDir::toNativeSeparators(file.absolutePath()));
    content.buttons = {{QObject::tr("Cancel"), AlertContent::Role::cancel},
                       {QObject::tr("Replace"), AlertContent::Role::destructive}};
    AlertDialog question(content, parent);
    question.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    question.exec();
    return question.answer().button == 1;
}

// Qt's own dialog asks before replacing the name as typed. A name that gets the extension is not the file written:
// "tokens" beside "tokens.json" was asked about first, and then the longer name too.
class ExportFileDialog : public QFileDialog
{
public:
    ExportFileDialog(QWidget* parent, const SaveDialog::Request& request, const QString& proposal)
        : QFileDialog(parent, request.title, proposal, request.filter), m_extension(request.extension)
    {
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1 && !QFileInfo(chosen.constFirst()).isDir() &&
            SaveFolders::withExtension(chosen.constFirst(), m_extension) != chosen.constFirst()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    QString m_extension;
};

} // namespace

namespace SaveDialog {

QString ask(QWidget* parent, SaveFolders& folders, const Request& request)
{
    ExportFileDialog dialog(parent, request, folders.proposal(request.defaultName));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // No default suffix: Qt adds it after a desktop's own dialog has asked about the name as typed, so a file of the
    // longer name would be replaced unasked. The extension is added here, and that name is asked about here.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().constFirst();
        const QString path = SaveFolders::withExtension(chosen, request.extension);
        // The dialog itself asked before replacing the name it was given.
        if (path == chosen || !QFileInfo::exists(path) || replaceConfirmed(parent, path)) {
            folders.saved(path);
            return path;
        }
        dialog.selectFile(path);
    }
}

} // namespace SaveDialog
