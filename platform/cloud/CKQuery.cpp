/*
 * Builds, evaluates and serialises predicates; toJson and fromJson round-trip both kinds through a
 * "kind" field.
 */
#include "platform/cloud/CKQuery.h"

#include <QJsonArray>

CKPredicate CKPredicate::keyNotIn(QString key, QStringList values)
{
    CKPredicate p;
    p.m_kind = Kind::notIn;
    p.m_key = std::move(key);
    p.m_values = std::move(values);
    return p;
}

bool CKPredicate::evaluate(const CKRecord& record) const
{
    if (m_kind == Kind::always)
        return true;
    // A missing or non-text value is in no list of texts.
    const QVariant v = record.value(m_key);
    // Example: key "state" with values ["done"]: a record holding "done" fails, "open" passes, and
    // a record without the key passes.
    return v.typeId() != QMetaType::QString || !m_values.contains(v.toString());
}

QJsonObject CKPredicate::toJson() const
{
    if (m_kind == Kind::always)
        return {{QStringLiteral("kind"), QStringLiteral("true")}};
    return {{QStringLiteral("kind"), QStringLiteral("notIn")},
            {QStringLiteral("key"), m_key},
            {QStringLiteral("values"), QJsonArray::fromStringList(m_values)}};
}

std::optional<CKPredicate> CKPredicate::fromJson(const QJsonObject& json)
{
    const QString kind = json.value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("true"))
        return truePredicate();
    // An unknown kind yields none; a notIn object without values gives an empty list, which every
    // record passes.
    if (kind != QLatin1String("notIn"))
        return std::nullopt;
    QStringList values;
    for (const auto& v : json.value(QStringLiteral("values")).toArray())
        values << v.toString();
    return keyNotIn(json.value(QStringLiteral("key")).toString(), values);
}
