/*
 * Serves the password prompt with one PasswordDialog, created on the first ask and reused for the
 * retries of a check. ask stores the answer callback and refreshes the reason and problem. A
 * submit hands the password to that callback with the dialog busy, and a rejection answers
 * nullopt. A cancel while no answer is pending, that is while a password is being checked, sets
 * m_cancelled, so the next ask refuses at once. close drops the pending answer and the dialog.
 */
#include "framework/preferences/DialogPasswordPrompt.h"

#include "framework/preferences/PasswordDialog.h"

#include <QApplication>

DialogPasswordPrompt::DialogPasswordPrompt(QString userName, std::function<QWidget*()> parent)
    : m_userName(std::move(userName)), m_parent(std::move(parent))
{
}

DialogPasswordPrompt::~DialogPasswordPrompt()
{
    // The QPointer yields null once the dialog is gone, and deleting null does nothing.
    delete m_dialog.data();
}

void DialogPasswordPrompt::ask(const QString& reason, const QString& problem, Answer answer)
{
    // Cancelled while the last password was being checked: a refusal ends the check instead of asking again.
    if (m_cancelled) {
        m_cancelled = false;
        answer(std::nullopt);
        return;
    }
    m_answer = std::move(answer);
    if (!m_dialog) {
        // The provider is consulted only when a dialog is built; with no parent at all the dialog
        // blocks the whole application instead of one window.
        QWidget* parent = m_parent ? m_parent() : QApplication::activeWindow();
        m_dialog = new PasswordDialog(m_userName, parent);
        m_dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        QObject::connect(m_dialog, &PasswordDialog::submitted, m_dialog, [this] {
            if (!m_answer)
                return;
            m_dialog->setBusy(true);
            // Taken out first: the answer may ask again and install the next one.
            Answer answer = std::move(m_answer);
            // A moved-from std::function is left in an unspecified state, so it is emptied
            // explicitly before the answer may install a new one.
            m_answer = {};
            answer(m_dialog->takePassword());
        });
        QObject::connect(m_dialog, &QDialog::rejected, m_dialog, [this] {
            Answer answer = std::move(m_answer);
            m_answer = {};
            if (answer)
                answer(std::nullopt);
            else
                m_cancelled = true;
        });
    }
    m_dialog->setReason(reason);
    m_dialog->setProblem(problem);
    m_dialog->setBusy(false);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void DialogPasswordPrompt::close()
{
    m_answer = {};
    m_cancelled = false;
    if (m_dialog) {
        m_dialog->hide();
        // Deleted later rather than at once, so no event or slot still running on the dialog is
        // cut off; the pointer is cleared now so the next ask builds a fresh dialog.
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
}
