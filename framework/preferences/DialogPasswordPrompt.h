#pragma once

// The password prompt as Orvane's own dialog, modal over the window the caller names (else the active window).
#include "framework/preferences/PasswordPrompt.h"

#include <QPointer>
#include <functional>

class PasswordDialog;
class QWidget;

class DialogPasswordPrompt final : public PasswordPrompt
{
public:
    // `userName` is shown in the dialog; `parent` gives the window to sit on at each question (may give null).
    explicit DialogPasswordPrompt(QString userName, std::function<QWidget*()> parent = {});
    ~DialogPasswordPrompt() override;

    void ask(const QString& reason, const QString& problem, Answer answer) override;
    void close() override;

    // The dialog on screen, if any.
    [[nodiscard]] PasswordDialog* dialog() const { return m_dialog; }

private:
    QString m_userName;
    std::function<QWidget*()> m_parent;
    QPointer<PasswordDialog> m_dialog;
    Answer m_answer;
    bool m_cancelled = false;
};
