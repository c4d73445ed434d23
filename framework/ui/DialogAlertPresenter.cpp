/*
 * Builds an AlertDialog that deletes itself on close, is window-modal on a parent or
 * application-modal without one, and hands its answer to done when finished.
 */
#include "framework/ui/DialogAlertPresenter.h"

#include "framework/ui/AlertDialog.h"

void DialogAlertPresenter::present(const AlertContent& content, QWidget* parent, std::function<void(AlertAnswer)> done)
{
    auto* dialog = new AlertDialog(content, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, done = std::move(done)](int) { done(dialog->answer()); });
    // Destroying this object rejects the dialog, so the answer falls back to the cancel or lone
    // button.
    if (content.withdrawnWith)
        QObject::connect(content.withdrawnWith, &QObject::destroyed, dialog, &QDialog::reject);
    dialog->open();
}
