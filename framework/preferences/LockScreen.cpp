#include "framework/preferences/LockScreen.h"

#include "framework/preferences/BiometricLogin.h"
#include "framework/ui/Divider.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString LockScreen::reason()
{
    return tr("access the application");
}

bool LockScreen::startsCheck(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

LockScreen::LockScreen(BiometricLogin& login, QWidget* header, QWidget* parent)
    : QWidget(parent), m_login(login), m_button(new QPushButton(tr("Authenticate"), this))
{
    setObjectName(QStringLiteral("lockScreen"));
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("lockHeader"));
    top->setAutoFillBackground(true);
    // The header sits on the palette's alternate background, set off by a line.
    top->setBackgroundRole(QPalette::AlternateBase);
    auto* topLayout = new QVBoxLayout(top);
    if (header) {
        header->setParent(top);
        topLayout->addWidget(header);
    }
    layout->addWidget(top);
    layout->addWidget(Divider::hairline(this));

    auto* message = new QLabel(
        tr("The Application has been locked in the preferences\nand requires authentication to start."), this);
    message->setObjectName(QStringLiteral("lockMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);

    m_button->setObjectName(QStringLiteral("authenticateButton"));
    m_button->setAccessibleName(tr("Authenticate"));
    m_button->setDefault(true);
    m_button->setEnabled(!m_login.isChecking());

    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    column->addWidget(message);
    column->addWidget(m_button, 0, Qt::AlignHCenter);

    layout->addStretch(1);
    layout->addLayout(column);
    layout->addStretch(2);

    connect(m_button, &QPushButton::clicked, this, &LockScreen::authenticate);
    connect(&m_login, &BiometricLogin::isCheckingChanged, m_button,
            [this](bool checking) { m_button->setEnabled(!checking); });
}

void LockScreen::setPreferredSize(QSize size)
{
    if (size.isValid() && size != m_size) {
        m_size = size;
        updateGeometry();
    }
}

void LockScreen::keyPressEvent(QKeyEvent* event)
{
    if (startsCheck(event->key())) {
        authenticate();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LockScreen::authenticate()
{
    m_login.authenticate(reason());
}
