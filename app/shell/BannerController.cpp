/*
 * Drives one banner's height and hover state: appeared() resets the state and starts the timer,
 * pointer and click calls move the height between 64 and 80, and close() drops it to zero once. A
 * height change is emitted only when the value differs.
 */
#include "app/shell/BannerController.h"

#include "app/shell/NotificationSheet.h"
#include "framework/AssignChanged.h"

BannerController::BannerController(NotificationSheet& sheet, Clock& clock, QObject* parent)
    : QObject(parent), m_sheet(sheet), m_clock(clock), m_duration(sheet.duration())
{
}

QString BannerController::symbolFor(const QString& senderOS)
{
    if (senderOS == u"iOS")
        return QStringLiteral("ipad");
    if (senderOS == u"watchOS")
        return QStringLiteral("applewatch.watchface");
    return QStringLiteral("display");
}

void BannerController::appeared()
{
    m_hasHovered = false;
    m_closed = false;
    if (m_hovering) {
        m_hovering = false;
        Q_EMIT hoveringChanged(false);
    }
    setFrameHeight(minFrameHeight);
    // If the pointer is on the banner when the time runs out, nothing happens here; the later
    // leave closes it instead, since m_hasHovered is then true.
    m_clock.after(m_duration, this, [this] {
        if (!m_hovering)
            close();
    });
}

void BannerController::setHovering(bool hovering)
{
    // Once closed, pointer moves during the fold cannot grow the banner again.
    if (m_closed || m_hovering == hovering)
        return;
    m_hovering = hovering;
    Q_EMIT hoveringChanged(hovering);
    if (hovering)
        m_hasHovered = true;
    setFrameHeight(hovering ? maxFrameHeight : minFrameHeight);
    if (!hovering && m_hasHovered)
        close();
}

void BannerController::clicked()
{
    if (m_hovering) {
        close();
        return;
    }
    // A click the pointer tracking missed opens the banner as an entering pointer would.
    setHovering(true);
}

void BannerController::close()
{
    // The timer and a leave may both ask; closed() is emitted only once.
    if (m_closed)
        return;
    m_closed = true;
    setFrameHeight(0);
    m_hasHovered = false;
    m_hovering = false;
    Q_EMIT closed();
    m_sheet.setMessage(std::nullopt);
}

void BannerController::setFrameHeight(int height)
{
    if (assignChanged(m_frameHeight, height))
        Q_EMIT frameHeightChanged(height);
}
