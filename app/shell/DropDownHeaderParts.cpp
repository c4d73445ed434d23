/*
 * Paints the two header controls by hand: each draws a circle, lit with the accent colours under
 * the pointer, and a centred symbol tinted to match. Hover is tracked in enter and leave events,
 * which repaint and then pass the event on to KitButton. The badge's look and reachability are all
 * set in setCloud().
 */
#include "app/shell/DropDownHeaderParts.h"

#include "framework/ui/FocusRing.h"
#include "framework/ui/LitColours.h"
#include "framework/ui/Palette.h"
#include "framework/ui/Symbols.h"

#include <QPainter>

namespace {

QColor faintGray()
{
    QColor gray(Qt::gray);
    // A gray at 20% opacity: the idle fill of a mini button and the outline of the badge.
    gray.setAlphaF(0.2f);
    return gray;
}

} // namespace

MiniBarButton::MiniBarButton(const QString& img, const QString& label, const QString& shortcut, QWidget* parent)
    : KitButton(parent), m_img(img)
{
    setText(label);
    setAccessibleName(label);
    setToolTip(shortcut + u' ' + label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(32, 32);
    FocusRing::attach(this, 16);
}

void MiniBarButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    KitButton::enterEvent(event);
}

void MiniBarButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    KitButton::leaveEvent(event);
}

void MiniBarButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_hovering ? LitColours::fill(this) : faintGray());
    // Inset by half a pixel so that the antialiased edge stays inside the widget.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const QColor tint = m_hovering ? LitColours::text() : Palette::color(u"label.primary", this);
    // In the 32×32 button the 16-pixel symbol sits at (8, 8).
    const QRect symbol((width() - 16) / 2, (height() - 16) / 2, 16, 16);
    p.drawPixmap(symbol.topLeft(), Symbols::pixmap(m_img, symbol.size(), tint, devicePixelRatioF()));
}

KeychainBadge::KeychainBadge(bool cloud, QWidget* parent) : KitButton(parent)
{
    setObjectName(QStringLiteral("keychainBadge"));
    setFixedSize(32, 32);
    FocusRing::attach(this, 16);
    setCloud(cloud);
}

void KeychainBadge::setCloud(bool cloud)
{
    m_cloud = cloud;
    // The tool tip doubles as the accessible name, so both name the current keychain.
    setToolTip(cloud ? tr("You are working in the Cloud keychain") : tr("You are working in the Local keychain"));
    setAccessibleName(toolTip());
    // With the cloud keychain on, the badge is disabled, takes no focus and shows the arrow
    // cursor, so it can be neither clicked nor tabbed to.
    setEnabled(!cloud);
    setFocusPolicy(cloud ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(cloud ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

void KeychainBadge::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    KitButton::enterEvent(event);
}

void KeychainBadge::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    KitButton::leaveEvent(event);
}

void KeychainBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled badge never lights, even under the pointer.
    const bool lit = m_hovering && isEnabled();
    p.setPen(QPen(faintGray(), 1.1));
    p.setBrush(lit ? LitColours::fill(this) : QColor(Qt::transparent));
    // Inset one pixel to leave room for the 1.1-pixel outline.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    const QColor tint = lit ? LitColours::text() : Palette::color(u"label.primary", this);
    const QRect symbol((width() - 20) / 2, (height() - 20) / 2, 20, 20);
    p.drawPixmap(symbol.topLeft(),
                 Symbols::pixmap(m_cloud ? u"icloud" : u"icloud.slash", symbol.size(), tint, devicePixelRatioF()));
}
