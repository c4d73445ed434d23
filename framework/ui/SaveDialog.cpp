#include "framework/ui/SaveDialog.h"

#include "platform/folders/SaveFolders.h"

#include <QFileDialog>
#include <QFileInfo>

namespace SaveDialog {

QString ask(QWidget* parent, SaveFolders& folders, const Request& request)
{
    QFileDialog dialog(parent, request.title, folders.proposal(request.defaultName), request.filter);
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds it to a name without any extension, and asks before replacing a file of the full name.
    dialog.setDefaultSuffix(request.extension);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().constFirst();
        const QString path = SaveFolders::withExtension(chosen, request.extension);
        // A name with another ending ("tokens.backup") gets the extension too; a file of that name is not
        // replaced unasked, so the dialog comes back with it.
        if (path == chosen || !QFileInfo::exists(path)) {
            folders.saved(path);
            return path;
        }
        dialog.selectFile(path);
    }
}

} // namespace SaveDialog
