#pragma once

// Query builders shared by the keychain tests.
#include "platform/keychain/SecItem.h"

#include <QDir>
#include <QFile>

namespace kq {

inline const QString service = QStringLiteral("org.example.Test");
inline const QString group = QStringLiteral("TEAM000000.org.example.Test");

// The identity of one item: class, service, access group, synchronizable, account.
inline QVariantMap item(const QString& account, bool sync)
{
    QVariantMap q{{kSecClass, kSecClassGenericPassword},
                  {kSecAttrService, service},
                  {kSecAttrAccessGroup, group},
                  {kSecAttrSynchronizable, sync}};
    if (!account.isEmpty())
        q.insert(kSecAttrAccount, account);
    return q;
}

inline QVariantMap with(QVariantMap q, std::initializer_list<std::pair<QString, QVariant>> more)
{
    for (const auto& [k, v] : more)
        q.insert(k, v);
    return q;
}

inline OSStatus add(const QString& account, bool sync, const QByteArray& value, const QString& comment = {})
{
    QVariantMap q = with(item(account, sync),
                         {{kSecValueData, value}, {kSecAttrLabel, QString(account + QStringLiteral(" label"))}});
    if (!comment.isEmpty())
        q.insert(kSecAttrComment, comment);
    return SecItemAdd(q);
}

// The item's attributes and data, or the failing status.
inline std::pair<OSStatus, QVariantMap> read(const QString& account, bool sync)
{
    QVariant result;
    const OSStatus status = SecItemCopyMatching(
        with(item(account, sync),
             {{kSecMatchLimit, kSecMatchLimitOne}, {kSecReturnAttributes, true}, {kSecReturnData, true}}),
        &result);
    return {status, result.toMap()};
}

// Accounts of every readable item in one keychain, in listing order.
inline QStringList accounts(bool sync)
{
    QVariant result;
    SecItemCopyMatching(with(item({}, sync), {{kSecMatchLimit, kSecMatchLimitAll}, {kSecReturnAttributes, true}}),
                        &result);
    QStringList out;
    for (const QVariant& v : result.toList())
        out << v.toMap().value(kSecAttrAccount).toString();
    return out;
}

// Every byte of every file in a folder (database, journal and key files alike).
inline QByteArray allBytes(const QString& dir)
{
    QByteArray all;
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files)) {
        QFile f(fi.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

} // namespace kq
