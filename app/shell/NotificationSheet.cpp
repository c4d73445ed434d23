/*
 * Keeps the banner's message and signals each change; clearing an empty one emits nothing, but
 * setting any message emits, even the same again.
 */
#include "app/shell/NotificationSheet.h"

void NotificationSheet::show(const CKMessage& message, double duration)
{
    m_duration = duration;
    setMessage(message);
}

void NotificationSheet::setMessage(const std::optional<CKMessage>& message)
{
    if (!message && !m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void NotificationSheet::setShowingMessage(bool showing)
{
    if (!showing)
        setMessage(std::nullopt);
}
