#include "framework/ui/SaveDialog.h"

#include "framework/ui/AlertDialog.h"
#include "platform/folders/SaveFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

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

// Qt's own dialog asks before replacing the name as typed, but a name that gets the extension is not the file written:
// the longer name is put in the field and asked about instead, once, and Qt's own checks then run on it.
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
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (chosen.size() != 1 || !field || QFileInfo(chosen.constFirst()).isDir()) {
            QFileDialog::accept();
            return;
        }
        const QString path = SaveFolders::withExtension(chosen.constFirst(), m_extension);
        if (path == chosen.constFirst()) {
            QFileDialog::accept();
            return;
        }
        // The field as typed, folders and all, not selectFile(): that leaves a field with the keyboard as it is.
        if (field->text().isEmpty())
            selectFile(path);
        else
            field->setText(SaveFolders::withExtension(field->text(), m_extension));
        if (!QFileInfo(path).isFile()) {
            QFileDialog::accept();
            return;
        }
        // Cancel leaves the dialog up with the longer name, for the user to change; it takes the keyboard back from
        // the question, whatever the window system hands it to.
        if (!replaceConfirmed(this, path)) {
            activateWindow();
            return;
        }
        setOption(QFileDialog::DontConfirmOverwrite, true);
        QFileDialog::accept();
        setOption(QFileDialog::DontConfirmOverwrite, false);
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = SaveFolders::withExtension(dialog.selectedFiles().constFirst(), request.extension);
    folders.saved(path);
    return path;
}

} // namespace SaveDialog
