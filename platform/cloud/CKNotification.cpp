/*
 * Reads and builds cloud push dictionaries. The base parser types a push by which sub-dictionary
 * sits under its top-level entry. The query parser reparses the same dictionary for the record id,
 * and userInfo builds the dictionary that the query parser reads back. Both directions share the
 * same fixed keys.
 */
#include "platform/cloud/CKNotification.h"

#include <QUuid>

namespace {

const QString kCK = QStringLiteral("ck");
const QString kQuery = QStringLiteral("qry");
const QString kZone = QStringLiteral("fcz");
const QString kDatabase = QStringLiteral("met");

QVariantMap mapAt(const QVariantMap& map, const QString& key)
{
    return map.value(key).toMap();
}

} // namespace

std::optional<CKNotification> CKNotification::fromRemoteNotificationDictionary(const QVariantMap& userInfo)
{
    const QVariant ck = userInfo.value(kCK);
    // A dictionary without a map under this key is not a cloud push.
    if (ck.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap body = ck.toMap();
    CKNotification n;
    QVariantMap part;
    // The sub-keys are tried in this order, so a body that holds more than one is typed by the
    // first match.
    if (body.contains(kQuery)) {
        n.m_type = NotificationType::query;
        part = mapAt(body, kQuery);
    } else if (body.contains(kZone)) {
        n.m_type = NotificationType::recordZone;
        part = mapAt(body, kZone);
    } else if (body.contains(kDatabase)) {
        n.m_type = NotificationType::database;
        part = mapAt(body, kDatabase);
    } else {
        return std::nullopt;
    }
    const QVariant sid = part.value(QStringLiteral("sid"));
    // A subscription id of any other type is left absent rather than converted.
    if (sid.typeId() == QMetaType::QString)
        n.m_subscriptionID = sid.toString();
    return n;
}

std::optional<CKQueryNotification> CKQueryNotification::fromRemoteNotificationDictionary(const QVariantMap& userInfo)
{
    const auto base = CKNotification::fromRemoteNotificationDictionary(userInfo);
    if (!base || base->notificationType() != NotificationType::query)
        return std::nullopt;
    CKQueryNotification n;
    static_cast<CKNotification&>(n) = *base;
    // Reparses the raw dictionary, since the base notification keeps only its type and
    // subscription id.
    const QVariantMap query = mapAt(mapAt(userInfo, kCK), kQuery);
    const QVariant rid = query.value(QStringLiteral("rid"));
    if (rid.typeId() == QMetaType::QString) {
        CKRecordZoneID zone{query.value(QStringLiteral("zid")).toString(),
                            query.value(QStringLiteral("zoid")).toString()};
        // An absent or empty owner falls back to the signed-in user, so a record id with the
        // default owner compares equal after a round trip through userInfo.
        if (zone.ownerName.isEmpty())
            zone.ownerName = CKCurrentUserDefaultName;
        n.m_recordID = CKRecordID{rid.toString(), zone};
    }
    return n;
}

QVariantMap CKQueryNotification::userInfo(const QString& subscriptionID, const CKRecordID& recordID)
{
    const QVariantMap query{{QStringLiteral("sid"), subscriptionID},
                            {QStringLiteral("rid"), recordID.recordName},
                            {QStringLiteral("zid"), recordID.zoneID.zoneName},
                            {QStringLiteral("zoid"), recordID.zoneID.ownerName},
                            {QStringLiteral("fo"), 1},
                            {QStringLiteral("dbs"), 2}};
    // A fresh UUID on each call, so two dictionaries built for the same record differ in this
    // entry.
    const QVariantMap ck{{QStringLiteral("ce"), 2},
                         {QStringLiteral("nid"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                         {kQuery, query}};
    return {{QStringLiteral("aps"), QVariantMap{{QStringLiteral("content-available"), 1}}}, {kCK, ck}};
}
