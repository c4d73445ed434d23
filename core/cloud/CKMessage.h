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

class Clock;

class CKMessage
{
public:
    // The default message: type startup from "INIT", with a present but empty hash, created now by `clock`.
    explicit CKMessage(const Clock& clock);
    // An outgoing message from this device, created now by `clock`.
    CKMessage(QString senderID, QString deviceName, messageTypes type, QString text, qint64 count,
              std::optional<QString> hashCheck, const Clock& clock);
    // A received message; none when the record lacks one of its text keys or holds a non-text value there. A record
    // without a creation date counts as created now by `clock`.
    static std::optional<CKMessage> fromRecord(const CKRecord& record, const Clock& clock);
    // The default message without a date, for containers and queued signals.
    CKMessage();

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
