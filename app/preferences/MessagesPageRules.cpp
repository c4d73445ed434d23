/*
 * Rules of the notifications page: building the test message, showing it, and choosing whether the
 * device name goes to the core library on leaving.
 */
#include "app/preferences/MessagesPageRules.h"

#include "app/shell/NotificationSheet.h"

CKMessage MessagesPageRules::testMessage(const QString& senderID, const QString& deviceName, const Clock& clock)
{
    // A drop message with empty fields and count 1, sent by the given sender and device.
    CKMessage message(senderID, deviceName, messageTypes::drop, QString(), 1, QString(), clock);
    message.updateNotificationText();
    return message;
}

void MessagesPageRules::showTestBanner(NotificationSheet& sheet, const CKMessage& message)
{
    sheet.show(message, testBannerDuration);
}

std::optional<QString> MessagesPageRules::deviceNameOnLeave(const QString& currentHash, const QString& initialHash,
                                                            const QString& displayName)
{
    // Equal hashes mean nothing changed since launch, so no name is handed on.
    if (currentHash == initialHash)
        return std::nullopt;
    return displayName;
}
