#include "app/shell/BannerView.h"

#include "app/navigation/PageRouter.h"
#include "app/shell/NotificationSheet.h"
#include "core/cloud/CKMessage.h"
#include "core/token/TokenName.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/ElidedLabel.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/Palette.h"
#include "framework/ui/Symbols.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace {

constexpr int topPadding = 24;
// Between the text and the banner's rounded edge, where a long line ends in "…".
constexpr int innerPadding = 8;
constexpr int symbolSize = 16;
constexpr int foldMs = 250;

// One line that gives way to the banner's width: cut with "…", the whole text then in its tooltip.
ElidedLabel* whiteLabel(const ElidedName& text, const char* name, QWidget* parent)
{
    auto* label = new ElidedLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setName(text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    return label;
}

// What the sender did. A change to one token names it as the sender's list labels it, "Issuer (account)": there the
// issuer gives way first, so changes to two tokens of one long issuer still read apart.
ElidedName lineOf(const CKMessage& message)
{
    const QString& line = message.notificationText;
    const bool oneToken =
        message.count == 1 && (message.type == messageTypes::new_ || message.type == messageTypes::edit ||
                               message.type == messageTypes::delete_);
    if (!oneToken || message.text.isEmpty() || !line.endsWith(message.text))
        return ElidedName(line);
    const std::optional<TokenName> name = TokenName::fromLabel(message.text);
    const QString verb = line.chopped(message.text.size());
    return name && !verb.contains(u'%') ? ElidedName::of(*name, verb) : ElidedName(line);
}

} // namespace

void BannerView::attach(PageRouter& router, NotificationSheet& sheet, Clock& clock, PreferencesUIModel& prefs)
{
    auto follow = [&router, &sheet, &clock, &prefs] {
        if (const auto& message = sheet.message()) {
            router.setBanner(new BannerView(*message, sheet, clock, prefs));
            return;
        }
        // A banner that closed itself folds away on its own; one whose message was taken goes at once.
        auto* banner = qobject_cast<BannerView*>(router.banner());
        if (banner && banner->m_controller.frameHeight() != 0)
            router.setBanner(nullptr);
    };
    QObject::connect(&sheet, &NotificationSheet::messageChanged, &router, follow);
    follow();
}

BannerView::BannerView(const CKMessage& message, NotificationSheet& sheet, Clock& clock, PreferencesUIModel& prefs,
                       QWidget* parent)
    : QWidget(parent), m_controller(sheet, clock), m_symbol(BannerController::symbolFor(message.senderOS())),
      m_icon(new QLabel(this)), m_device(whiteLabel(ElidedName(message.deviceName()), "bannerDeviceName", this)),
      m_text(whiteLabel(lineOf(message), "bannerText", this)), m_checkboxRow(new QWidget(this)),
      m_hide(new QCheckBox(tr("Don't display notifications"), m_checkboxRow)), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("messageBanner"));
    FocusRing::attach(m_hide, 3);
    setAccessibleName(message.deviceName() + u' ' + message.notificationText);
    setMinimumWidth(200);
    setFixedHeight(0);

    // The name keeps its width, up to half the banner (resizeEvent); the line gives way first.
    m_device->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_icon->setObjectName(QStringLiteral("bannerSymbol"));
    m_icon->setPixmap(Symbols::pixmap(m_symbol, {symbolSize, symbolSize}, Qt::white, devicePixelRatioF()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sideMargin + innerPadding, topPadding - liftedBy, sideMargin + innerPadding, 0);
    layout->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addWidget(m_device, 0, Qt::AlignTop);
    top->addWidget(m_text, 0, Qt::AlignTop);
    top->addStretch(1);
    layout->addLayout(top);

    auto* row = new QHBoxLayout(m_checkboxRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(m_hide);
    row->addStretch(1);
    m_hide->setObjectName(QStringLiteral("bannerHideNotifications"));
    m_hide->setAccessibleName(m_hide->text());
    QPalette p = m_hide->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    m_hide->setPalette(p);
    m_hide->setChecked(prefs.hideNotifications());
    connect(m_hide, &QCheckBox::toggled, &prefs, &PreferencesUIModel::setHideNotifications);
    connect(&prefs, &PreferencesUIModel::hideNotificationsChanged, m_hide, &QCheckBox::setChecked);
    m_checkboxRow->hide();
    layout->addWidget(m_checkboxRow);
    layout->addStretch(1);

    m_animation->setDuration(foldMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFixedHeight(value.toInt()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (height() == 0)
            folded();
    });
    connect(&m_controller, &BannerController::frameHeightChanged, this, &BannerView::followHeight);
    connect(&m_controller, &BannerController::hoveringChanged, m_checkboxRow, &QWidget::setVisible);
}

QString BannerView::deviceName() const
{
    return m_device->text();
}

QString BannerView::text() const
{
    return m_text->text();
}

void BannerView::followHeight(int height)
{
    // Opening and closing unfold and fold; the pointer's growth and shrink are immediate.
    m_animation->stop();
    if (height == 0 || this->height() == 0) {
        m_animation->setStartValue(this->height());
        m_animation->setEndValue(height);
        m_animation->start();
        return;
    }
    setFixedHeight(height);
}

void BannerView::folded()
{
    hide();
    deleteLater();
}

void BannerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_device->setMaximumWidth(std::max(m_device->minimumSizeHint().width(), width() / 2 - sideMargin - innerPadding));
}

void BannerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The time starts when the banner is first on screen, so a message for a hidden window waits for it.
    if (!std::exchange(m_appeared, true))
        m_controller.appeared();
}

void BannerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Palette::color(u"banner", this);
    fill.setAlphaF(0.8f);
    QPainterPath path;
    // Lifted above the pane's top edge, so only its lower corners show rounded.
    path.addRoundedRect(QRectF(rect()).adjusted(sideMargin, -liftedBy, -sideMargin, -liftedBy), 8, 8);
    painter.fillPath(path, fill);
}

void BannerView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_controller.setHovering(true);
}

void BannerView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_controller.setHovering(false);
}

void BannerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_controller.clicked();
    QWidget::mousePressEvent(event);
}
