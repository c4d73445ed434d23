#pragma once

// A change message: tells the user's other devices what changed in the token list and what the list hashes to now.
#include "platform/cloud/CKRecord.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <optional>

// The kinds of change; only the raw text travels. `new_` and `delete_` carry an underscore because the plain words
// are reserved in C++.
enum class messageTypes { none, startup, test, drop, delete_, new_, edit, reconnect };

QString rawValue(messageTypes type);
// Exactly the eight raw texts (case-sensitive); any other text gives none.
std::optional<messageTypes> messageTypesFromRawValue(const QString& raw);

// The zone every change message lives in.
inline const CKRecordZoneID messageZoneID{QStringLiteral("AppMessages")};
inline const QString messageRecordType = QStringLiteral("Messages");

class CKMessage
{
public:
    // The default message: type startup from "INIT", with a present but empty hash.
    CKMessage();
    // An outgoing message from this device.
    CKMessage(QString senderID, QString deviceName, messageTypes type, QString text, qint64 count,
              std::optional<QString> hashCheck);
    // A received message; none when the record lacks one of its text keys or holds a non-text value there.
    static std::optional<CKMessage> fromRecord(const CKRecord& record);

    // Built afresh on each call.
    [[nodiscard]] CKRecord record() const;
    void updateNotificationText();

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QDateTime& creationDate() const { return m_creationDate; }
    [[nodiscard]] const QString& senderID() const { return m_senderID; }
    [[nodiscard]] const QString& senderOS() const { return m_senderOS; }
    [[nodiscard]] const QString& deviceName() const { return m_deviceName; }

    messageTypes type = messageTypes::startup;
    QString text;
    qint64 count = 0;
    std::optional<QString> hashCheck;
    QString notificationText = QStringLiteral("Sent a message");

private:
    QString m_id;
    QDateTime m_creationDate;
    QString m_senderID;
    QString m_senderOS;
    QString m_deviceName;
};

Q_DECLARE_METATYPE(CKMessage)
