#include "framework/ui/DialogAlertPresenter.h"

#include "framework/ui/AlertDialog.h"

void DialogAlertPresenter::present(const AlertContent& content, QWidget* parent, std::function<void(AlertAnswer)> done)
{
    auto* dialog = new AlertDialog(content, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, done = std::move(done)](int) { done(dialog->answer()); });
    dialog->open();
}
