#pragma once

// Query builders shared by the keychain tests.
#include "platform/keychain/Keychain.h"
#include "platform/keychain/SecItem.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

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

inline OSStatus add(Keychain& kc, const QString& account, bool sync, const QByteArray& value,
                    const QString& comment = {})
{
    QVariantMap q = with(item(account, sync),
                         {{kSecValueData, value}, {kSecAttrLabel, QString(account + QStringLiteral(" label"))}});
    if (!comment.isEmpty())
        q.insert(kSecAttrComment, comment);
    return SecItemAdd(kc, q);
}

// The item's attributes and data, or the failing status.
inline std::pair<OSStatus, QVariantMap> read(Keychain& kc, const QString& account, bool sync)
{
    QVariant result;
    const OSStatus status = SecItemCopyMatching(
        kc,
        with(item(account, sync),
             {{kSecMatchLimit, kSecMatchLimitOne}, {kSecReturnAttributes, true}, {kSecReturnData, true}}),
        &result);
    return {status, result.toMap()};
}

// Accounts of every readable item in one keychain, in listing order.
inline QStringList accounts(Keychain& kc, bool sync)
{
    QVariant result;
    SecItemCopyMatching(kc, with(item({}, sync), {{kSecMatchLimit, kSecMatchLimitAll}, {kSecReturnAttributes, true}}),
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

// Runs one statement on a keychain file behind the keychain's back, as an attacker, a broken disk or another
// process would.
inline void rawExec(const QString& db, const char* sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &h), SQLITE_OK);
    sqlite3_busy_timeout(h, 2000);
    char* error = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
}

// Changes one byte of an item's column to a different value; writing a fixed byte left the item intact whenever the
// sealed bytes already held it.
inline void flipByte(const QString& db, const char* column, int position, const char* account)
{
    const QByteArray c(column);
    const QByteArray p = QByteArray::number(position);
    const QByteArray sql = "UPDATE items SET " + c + " = substr(" + c + ", 1, " + QByteArray::number(position - 1) +
                           ") || CASE WHEN substr(" + c + ", " + p +
                           ", 1) = x'00' THEN x'01' ELSE x'00' END || substr(" + c + ", " +
                           QByteArray::number(position + 1) + ") WHERE account = '" + account + "'";
    rawExec(db, sql.constData());
}

} // namespace kq
