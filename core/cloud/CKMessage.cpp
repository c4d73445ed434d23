/*
 * Converts change messages to and from cloud records and builds their banner text. A fixed table
 * ties each type to its raw text and banner verb, and both lookups go through it. fromRecord
 * rebuilds a message from the record's text fields and record writes them back. A received message
 * gets its notificationText from updateNotificationText, which reads type, count and text.
 */
#include "core/cloud/CKMessage.h"

#include "core/common/Corekin.h"
#include "core/common/UuidText.h"
#include "platform/dispatch/Clock.h"

#include <QUuid>
#include <array>

namespace {

struct TypeRow
{
    messageTypes type;
    const char* raw;
    const char* verb; // none: the banner says "Sent a Message"
};

// Rows must stay in the enum's declaration order, because row() indexes the table by the enum's
// integer value; at() throws on a value past the eight rows.
constexpr std::array<TypeRow, 8> kTypes{{
    {messageTypes::none, "none", nullptr},
    {messageTypes::startup, "startup", nullptr},
    {messageTypes::test, "test", "Tested "},
    {messageTypes::drop, "drop", "Reordered "},
    {messageTypes::delete_, "delete", "Deleted "},
    {messageTypes::new_, "new", "Added "},
    {messageTypes::edit, "edit", "Edited "},
    {messageTypes::reconnect, "reconnect", nullptr},
}};

const TypeRow& row(messageTypes type)
{
    return kTypes.at(static_cast<size_t>(type));
}

// Seconds with a fraction become whole milliseconds, rounded, in UTC: 12.3456 s gives 12346 ms.
QDateTime dateOf(double secondsSince1970)
{
    return QDateTime::fromMSecsSinceEpoch(qRound64(secondsSince1970 * 1000.0), Qt::UTC);
}

QString newID()
{
    return uuidText(QUuid::createUuid());
}

// Only a value stored as text counts; a number or an absent key gives none.
std::optional<QString> textValue(const CKRecord& record, const QString& key)
{
    const QVariant v = record.value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

} // namespace

QString rawValue(messageTypes type)
{
    return QString::fromLatin1(row(type).raw);
}

// Linear scan of the raw texts, so "delete" gives delete_ and "Delete" gives none.
std::optional<messageTypes> messageTypesFromRawValue(const QString& raw)
{
    for (const auto& r : kTypes)
        if (raw == QLatin1String(r.raw))
            return r.type;
    return std::nullopt;
}

// The hash starts present but empty, unlike a received record without one, where it stays none.
CKMessage::CKMessage()
    : hashCheck(QString()), m_id(newID()), m_senderID(QStringLiteral("INIT")), m_senderOS(Corekin::osName)
{
}

CKMessage::CKMessage(const Clock& clock) : CKMessage()
{
    m_creationDate = dateOf(clock.now());
}

CKMessage::CKMessage(QString senderID, QString deviceName, messageTypes type, QString text, qint64 count,
                     std::optional<QString> hashCheck, const Clock& clock)
    : type(type), text(std::move(text)), count(count), hashCheck(std::move(hashCheck)), m_id(newID()),
      m_creationDate(dateOf(clock.now())), m_senderID(std::move(senderID)), m_senderOS(Corekin::osName),
      m_deviceName(std::move(deviceName))
{
}

std::optional<CKMessage> CKMessage::fromRecord(const CKRecord& record, const Clock& clock)
{
    CKMessage m;
    m.m_id = record.recordID().recordName;
    m.m_creationDate = dateOf(record.creationDate().value_or(clock.now()));
    const auto senderID = textValue(record, QStringLiteral("senderID"));
    const auto senderOS = textValue(record, QStringLiteral("senderOS"));
    const auto deviceName = textValue(record, QStringLiteral("deviceName"));
    const auto type = textValue(record, QStringLiteral("type"));
    const auto text = textValue(record, QStringLiteral("text"));
    if (!senderID || !senderOS || !deviceName || !type || !text)
        return std::nullopt;
    m.m_senderID = *senderID;
    m.m_senderOS = *senderOS;
    m.m_deviceName = *deviceName;
    // An unknown raw type does not reject the record; it is read as none and gets the generic
    // banner.
    m.type = messageTypesFromRawValue(*type).value_or(messageTypes::none);
    m.text = *text;
    const QVariant count = record.value(QStringLiteral("count"));
    // A count stored as any type other than a 64-bit integer reads as 0.
    m.count = count.typeId() == QMetaType::LongLong ? count.toLongLong() : 0;
    m.hashCheck = textValue(record, QStringLiteral("hashCheck"));
    m.updateNotificationText();
    return m;
}

CKRecord CKMessage::record() const
{
    CKRecord r(messageRecordType, CKRecordID{m_id, messageZoneID});
    r.setValue(QStringLiteral("senderID"), m_senderID);
    r.setValue(QStringLiteral("senderOS"), m_senderOS);
    r.setValue(QStringLiteral("deviceName"), m_deviceName);
    r.setValue(QStringLiteral("type"), rawValue(type));
    r.setValue(QStringLiteral("text"), text);
    r.setValue(QStringLiteral("count"), count);
    // Written only when present, so an absent hash travels as a missing key rather than as empty
    // text.
    if (hashCheck)
        r.setValue(QStringLiteral("hashCheck"), *hashCheck);
    return r;
}

void CKMessage::updateNotificationText()
{
    const char* verb = row(type).verb;
    if (!verb) {
        notificationText = QStringLiteral("Sent a Message");
        return;
    }
    // A count of 1 names the item by its text: delete_ with text "Issuer 4" gives "Deleted Issuer
    // 4", while drop ignores the text. Any other count, zero included, gives the number: edit with
    // count 3 gives "Edited 3 Tokens".
    if (count == 1) {
        notificationText =
            type == messageTypes::drop ? QStringLiteral("Reordered the list") : QString::fromLatin1(verb) + text;
        return;
    }
    notificationText = QString::fromLatin1(verb) + QString::number(count) + QStringLiteral(" Tokens");
}
