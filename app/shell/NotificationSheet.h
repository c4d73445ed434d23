#pragma once

// The change message on show in the main window's banner, and how long a new banner stays.
#include "core/cloud/CKMessage.h"

#include <QObject>
#include <optional>

class NotificationSheet : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationSheet)

public:
    explicit NotificationSheet(QObject* parent = nullptr) : QObject(parent) {}

    // Set the duration first: the banner made for the message takes the duration in place when it appears.
    void show(const CKMessage& message, double duration);

    [[nodiscard]] double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    [[nodiscard]] const std::optional<CKMessage>& message() const { return m_message; }
    void setMessage(const std::optional<CKMessage>& message);

    [[nodiscard]] bool isShowingMessage() const { return m_message.has_value(); }
    // Writing false clears the message; true has no effect.
    void setShowingMessage(bool showing);

Q_SIGNALS:
    // Every new message, and the clearing.
    void messageChanged();

private:
    double m_duration = 6.0;
    std::optional<CKMessage> m_message;
};
