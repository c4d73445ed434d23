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

} // namespace

namespace SaveDialog {

QString ask(QWidget* parent, SaveFolders& folders, const Request& request)
{
    QFileDialog dialog(parent, request.title, folders.proposal(request.defaultName), request.filter);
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
