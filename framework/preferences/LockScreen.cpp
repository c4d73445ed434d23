#include "framework/preferences/LockScreen.h"

#include "framework/preferences/BiometricLogin.h"
#include "framework/ui/EdgeBorder.h"
#include "framework/ui/Palette.h"
#include "framework/ui/StandardButton.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

QString LockScreen::reason()
{
    return tr("access the application");
}

bool LockScreen::startsCheck(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

namespace {

// The message stands this far below the top of the image; the image fills the room above it.
constexpr int messageOffset = 160;
constexpr int rowSpacing = 16;
constexpr int logoSide = messageOffset - rowSpacing;

// The application's logo above the message: the picture a locked Orvane shows. It has a row of its own, so nothing
// lies over the message or the button and a click on them reaches them. The logo is solid where an outline drawing
// would be light, so it is drawn faint.
class LockImage : public QWidget
{
public:
    explicit LockImage(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("lockImage"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    [[nodiscard]] QSize sizeHint() const override { return {logoSide, logoSide}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {logoSide, logoSide}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QIcon logo = QGuiApplication::windowIcon();
        if (logo.isNull())
            return;
        const int side = qMin(qMin(width(), height()), logoSide);
        QPainter p(this);
        p.setOpacity(0.15);
        logo.paint(&p, QRect((width() - side) / 2, 0, side, side));
    }
};

// The header's fill, the kit's tile background.
class LockHeader : public QWidget
{
public:
    explicit LockHeader(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("lockHeader")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Palette::color(u"token.background", this));
    }
};

} // namespace

LockScreen::LockScreen(BiometricLogin& login, QWidget* header, QWidget* parent)
    : QWidget(parent), m_login(login), m_button(new StandardButton(tr("Authenticate"), /*hasFocus=*/true, this))
{
    setObjectName(QStringLiteral("lockScreen"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* top = new LockHeader(this);
    auto* topLayout = new QVBoxLayout(top);
    if (header) {
        header->setParent(top);
        topLayout->addWidget(header);
    }
    EdgeBorder::attach(top, 1, {Edge::bottom}, QColor(128, 128, 128, 128));
    layout->addWidget(top);

    auto* message = new QLabel(
        tr("The Application has been locked in the preferences\nand requires authentication to start."), this);
    message->setObjectName(QStringLiteral("lockMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);

    m_button->setObjectName(QStringLiteral("authenticateButton"));
    m_button->setAccessibleName(tr("Authenticate"));
    m_button->setDefault(true);
    m_button->setEnabled(!m_login.isChecking());
    // The button is the screen's one stop: the screen itself would take a stop that shows nothing.
    setFocusProxy(m_button);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 16, 16);
    body->setSpacing(rowSpacing);
    body->addWidget(new LockImage(this));
    body->addWidget(message);
    body->addWidget(m_button, 0, Qt::AlignHCenter);
    body->addStretch(1);
    layout->addLayout(body, 1);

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
