#include "framework/ui/FocusRing.h"

#include "framework/ui/FocusVisibilityWatch.h"
#include "framework/ui/Palette.h"
#include "framework/ui/ReadableIndicators.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTabBar>

using namespace Qt::StringLiterals;

namespace {

// The name of the style under the application's proxies: a proxy has none the factory knows.
QString styleInForce()
{
    const QStyle* style = QApplication::style();
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style->name();
}

// The application's style without its own focus looks, so an attached control shows the ring alone. It keeps the
// indicators' readable edges the application's style adds.
class WithoutFocusLook : public QProxyStyle
{
public:
    WithoutFocusLook() : QProxyStyle(new ReadableIndicators(QStyleFactory::create(styleInForce()))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect)
            return;
        unfocused(option, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        unfocused(option, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        unfocused(option, [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
    }

private:
    // The option is the caller's own of some subclass; clearing the flag for the call and putting it back spares
    // copying each kind.
    template <typename Draw> static void unfocused(const QStyleOption* option, Draw draw)
    {
        if (!option || !(option->state & State_HasFocus)) {
            draw();
            return;
        }
        auto* changed = const_cast<QStyleOption*>(option);
        changed->state &= ~State_HasFocus;
        draw();
        changed->state |= State_HasFocus;
    }
};

QStyle* withoutFocusLook()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new WithoutFocusLook;
        style->setParent(qApp);
    }
    return style;
}

// The part of `control` the ring goes around: a check box or radio button is as wide as its layout makes it, while
// its look ends with its label; a tab bar's keys act on its current tab.
QRect ringedArea(const QWidget* control)
{
    if (const auto* tabs = qobject_cast<const QTabBar*>(control); tabs && tabs->currentIndex() >= 0)
        return tabs->tabRect(tabs->currentIndex()) & control->rect();
    const auto* box = qobject_cast<const QAbstractButton*>(control);
    const bool check = qobject_cast<const QCheckBox*>(control) != nullptr;
    if (!box || (!check && !qobject_cast<const QRadioButton*>(control)))
        return control->rect();
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    option.icon = box->icon();
    option.iconSize = box->iconSize();
    const QStyle* style = control->style();
    QRect area =
        style->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, control);
    if (!box->text().isEmpty())
        area |= style->subElementRect(check ? QStyle::SE_CheckBoxFocusRect : QStyle::SE_RadioButtonFocusRect, &option,
                                      control);
    return area.adjusted(-1, -1, 1, 1) & control->rect();
}

// Where the ring is drawn: the first window or scroll-area viewport above the control, so that the ring moves and
// is clipped with what the control moves and is clipped with.
QWidget* hostOf(QWidget* control)
{
    QWidget* host = control->parentWidget();
    while (host && !host->isWindow()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(host->parentWidget());
        if (area && area->viewport() == host)
            break;
        host = host->parentWidget();
    }
    return host;
}

class RingOverlay : public QWidget
{
public:
    RingOverlay(QWidget* control, qreal radius, QWidget* host) : QWidget(host), m_control(control), m_radius(radius)
    {
        setObjectName(u"focusRing"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoChildEventsForParent);
        setFocusPolicy(Qt::NoFocus);
    }

    void setRadius(qreal radius)
    {
        m_radius = radius;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_control)
            return;
        QPainter painter(this);
        const int m = FocusRing::kMargin + FocusRing::kHalo;
        FocusRing::paint(painter, QRectF(rect()).adjusted(m, m, -m, -m), m_radius, FocusRing::color(m_control),
                         parentWidget()->palette().color(parentWidget()->backgroundRole()));
    }

private:
    QPointer<QWidget> m_control;
    qreal m_radius;
};

class RingTracker : public QObject
{
public:
    RingTracker(QWidget* control, qreal radius) : QObject(control), m_control(control), m_radius(radius)
    {
        setObjectName(u"focusRingTracker"_s);
        control->installEventFilter(this);
        // A control whose focus lives in a part of it (a key recorder's line) hears of focus there.
        if (QWidget* proxy = control->focusProxy())
            proxy->installEventFilter(this);
        connect(&FocusVisibilityWatch::shared(), &FocusVisibilityWatch::shownChanged, this, [this] { place(); });
        if (auto* tabs = qobject_cast<QTabBar*>(control))
            connect(tabs, &QTabBar::currentChanged, this, [this] { place(); });
    }
    ~RingTracker() override { delete m_ring; }

    void setRadius(qreal radius)
    {
        m_radius = radius;
        if (m_ring)
            m_ring->setRadius(radius);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
            // A ring hidden while its control lay outside its list's view comes back as the list scrolls to it.
            if (watched == m_control || watched == m_control->focusProxy() || (m_ring && m_ring->isVisible()) ||
                FocusRing::shows(m_control))
                place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place()
    {
        QWidget* host = hostOf(m_control);
        if (!host || !FocusRing::shows(m_control) || !m_control->isVisible()) {
            if (m_ring)
                m_ring->hide();
            return;
        }
        if (!m_ring)
            m_ring = new RingOverlay(m_control, m_radius, host);
        else if (m_ring->parentWidget() != host)
            m_ring->setParent(host);
        // The ring follows the control when a container between them moves or resizes, and the host's edges when
        // it resizes.
        for (QWidget* between = m_control->parentWidget(); between; between = between->parentWidget()) {
            between->installEventFilter(this);
            if (between == host)
                break;
        }
        const QRect area = ringedArea(m_control);
        const int m = FocusRing::kMargin + FocusRing::kHalo;
        // Where the host's edge would cut the ring off (a row flush with a list's top), it closes in over the
        // control's own edge instead.
        const QRect ring =
            QRect(m_control->mapTo(host, area.topLeft()), area.size()).adjusted(-m, -m, m, m) & host->rect();
        if (ring.width() <= 2 * m || ring.height() <= 2 * m) {
            m_ring->hide();
            return;
        }
        m_ring->setGeometry(ring);
        m_ring->raise();
        m_ring->show();
        m_ring->update();
    }

    QWidget* m_control;
    qreal m_radius;
    QPointer<RingOverlay> m_ring;
};

RingTracker* trackerOf(QWidget* control)
{
    return static_cast<RingTracker*>(control->findChild<QObject*>(u"focusRingTracker"_s, Qt::FindDirectChildrenOnly));
}

} // namespace

namespace FocusRing {

QColor color(const QWidget* widget)
{
    return Palette::color(u"accent", widget);
}

void paint(QPainter& painter, const QRectF& control, qreal radius, const QColor& colour, const QColor& window)
{
    // Each pen runs along the middle of its band; the corners follow the control's at the band's distance.
    const auto band = [&](qreal from, qreal width, const QColor& bandColour) {
        const qreal middle = from + width / 2;
        const QRectF path = control.adjusted(-middle, -middle, middle, middle);
        const qreal round = qMin(radius + middle, qMin(path.width(), path.height()) / 2);
        painter.setPen(QPen(bandColour, width));
        painter.drawRoundedRect(path, round, round);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    band(0, kMargin + kHalo, window);
    band(kGap, kWidth, colour);
    painter.restore();
}

bool shows(const QWidget* control)
{
    return control->hasFocus() && FocusVisibilityWatch::shared().shown();
}

void attach(QWidget* control, qreal radius)
{
    if (auto* tracker = trackerOf(control)) {
        tracker->setRadius(radius);
        return;
    }
    new RingTracker(control, radius);
    control->setStyle(withoutFocusLook());
    if (QWidget* proxy = control->focusProxy())
        proxy->setStyle(withoutFocusLook());
}

void detach(QWidget* control)
{
    delete trackerOf(control);
}

} // namespace FocusRing
