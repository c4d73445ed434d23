#include "framework/preferences/PasswordDialog.h"

#include "framework/ui/FocusRing.h"
#include "platform/secrets/SecretBytes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString PasswordDialog::reasonText(const QString& reason)
{
    return tr("Orvane is trying to %1.").arg(reason);
}

PasswordDialog::PasswordDialog(const QString& userName, QWidget* parent)
    : KitDialog(parent), m_reason(new QLabel(this)), m_problem(new QLabel(this)), m_password(new QLineEdit(this)),
      m_ok(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("passwordDialog"));
    setWindowTitle(tr("Authentication"));
    setAccessibleName(tr("Authentication"));

    m_reason->setObjectName(QStringLiteral("reasonLabel"));
    m_reason->setWordWrap(true);
    QFont bold = m_reason->font();
    bold.setBold(true);
    m_reason->setFont(bold);

    auto* hint = new QLabel(tr("Enter the password of the user “%1” to allow this.").arg(userName), this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setWordWrap(true);

    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setAccessibleName(tr("Password"));
    m_password->setPlaceholderText(tr("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumWidth(260);

    m_problem->setObjectName(QStringLiteral("problemLabel"));
    m_problem->setWordWrap(true);
    m_problem->setFont(bold);
    m_problem->hide();

    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAccessibleName(tr("Cancel"));
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setAccessibleName(tr("OK"));
    m_ok->setDefault(true);
    // Focus shows as the ring alone: a button that became the default on focus would also take the default's look
    // from OK. Return still presses the focused button (KitDialog).
    for (QPushButton* button : {cancel, m_ok}) {
        button->setAutoDefault(false);
        FocusRing::attach(button, 3);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_ok);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_reason);
    layout->addWidget(hint);
    layout->addSpacing(8);
    layout->addWidget(m_password);
    layout->addWidget(m_problem);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The keyboard walks the buttons as they stand, left to right.
    setTabOrder(m_password, cancel);
    setTabOrder(cancel, m_ok);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &PasswordDialog::submitted);
    // An empty password is never sent: a double Return or a repeating key would spend a login attempt that a
    // lockout module counts.
    connect(m_password, &QLineEdit::textChanged, this, &PasswordDialog::updateOk);
    updateOk();
    m_password->setFocus();
    // Left behind when its window goes, it would take keys meant for whatever comes up next.
    if (parent)
        parent->window()->installEventFilter(this);
}

bool PasswordDialog::eventFilter(QObject* watched, QEvent* event)
{
    const auto* over = qobject_cast<QWidget*>(watched);
    // A minimised window is still visible; only a window closed or hidden takes its prompt along.
    if (event->type() == QEvent::Hide && over && !over->isVisible() && isVisible())
        reject();
    return KitDialog::eventFilter(watched, event);
}

void PasswordDialog::updateOk()
{
    m_ok->setEnabled(!m_busy && !m_password->text().isEmpty());
}

void PasswordDialog::setReason(const QString& reason)
{
    m_reason->setText(reasonText(reason));
}

void PasswordDialog::setProblem(const QString& problem)
{
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

void PasswordDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_password->setEnabled(!busy);
    updateOk();
    if (!busy)
        m_password->setFocus();
}

QByteArray PasswordDialog::takePassword()
{
    QString text = m_password->text();
    m_password->clear();
    QByteArray bytes = text.toUtf8();
    // The field no longer shares this text, so its one copy is ours to overwrite.
    SecretBytes::wipe(text);
    return bytes;
}
