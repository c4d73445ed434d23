#pragma once

// Orvane's own password prompt: says who asks and why, takes the password of the user who runs Orvane, and shows
// why the last answer was refused. It goes with the window it was opened over.
#include "framework/ui/KitDialog.h"

#include <QByteArray>

class QLabel;
class QLineEdit;
class QPushButton;

class PasswordDialog : public KitDialog
{
    Q_OBJECT

public:
    // The line that says why: "Orvane is trying to <reason>."
    [[nodiscard]] static QString reasonText(const QString& reason);

    PasswordDialog(const QString& userName, QWidget* parent = nullptr);

    void setReason(const QString& reason);
    // Empty hides the line.
    void setProblem(const QString& problem);
    // While a check runs nothing can be typed or pressed but Cancel.
    void setBusy(bool busy);

    // The typed password as UTF-8; the field is emptied. The caller wipes the bytes.
    [[nodiscard]] QByteArray takePassword();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // OK pressed with the password typed (take it with takePassword()).
    void submitted();

private:
    void updateOk();

    QLabel* m_reason;
    QLabel* m_problem;
    QLineEdit* m_password;
    QPushButton* m_ok;
    bool m_busy = false;
};
