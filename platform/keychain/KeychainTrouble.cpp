#include "platform/keychain/KeychainTrouble.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that is there but that this user may not use as the keychain must. The effective ids, as every open
// is checked against.
bool closedToUser(const QString& path, int mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::faccessat(AT_FDCWD, name.constData(), F_OK, AT_EACCESS) == 0 &&
           ::faccessat(AT_FDCWD, name.constData(), mode, AT_EACCESS) != 0;
}

// One read-only connection of its own: the keychain's connection may be gone or refused.
KeychainTrouble checkDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    int failure = SQLITE_OK;
    // The first column of the first row; none when the statement fails, and `failure` says how.
    const auto ask = [&db, &failure](const char* sql) -> std::optional<QByteArray> {
        sqlite3_stmt* st = nullptr;
        std::optional<QByteArray> answer;
        failure = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (failure == SQLITE_OK) {
            failure = sqlite3_step(st);
            if (failure == SQLITE_ROW) {
                answer = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                failure = SQLITE_OK;
            }
        }
        sqlite3_finalize(st);
        return answer;
    };
    KeychainTrouble trouble = KeychainTrouble::undetermined;
    failure = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (failure == SQLITE_OK) {
        if (const auto tables = ask("SELECT count(*) FROM sqlite_master WHERE name = 'meta'"); tables == "0")
            trouble = KeychainTrouble::databaseLost;
        else if (const auto check = tables ? ask("PRAGMA quick_check(1)") : std::nullopt; check && check != "ok")
            trouble = KeychainTrouble::databaseDamaged;
    }
    if ((failure & 0xff) == SQLITE_CORRUPT || (failure & 0xff) == SQLITE_NOTADB)
        trouble = KeychainTrouble::databaseDamaged;
    sqlite3_close_v2(db);
    return trouble;
}

} // namespace

KeychainDiagnosis diagnoseKeychain(const QString& dir)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return {errno == EACCES ? KeychainTrouble::noAccess : KeychainTrouble::noFolder, dir};
    if (!S_ISDIR(st.st_mode))
        return {KeychainTrouble::notAFolder, dir};
    if (closedToUser(dir, R_OK | W_OK | X_OK))
        return {KeychainTrouble::noAccess, dir};
    const QString db = dir + QStringLiteral("/keychain.db");
    for (const QString& file : {db, QString(db + QStringLiteral("-wal")), QString(db + QStringLiteral("-shm"))})
        if (closedToUser(file, R_OK | W_OK))
            return {KeychainTrouble::noAccess, file};
    if (const QString key = dir + QStringLiteral("/keychain.key"); closedToUser(key, R_OK))
        return {KeychainTrouble::noAccess, key};
    if (QFileInfo(db).size() == 0)
        return {KeychainTrouble::databaseLost, db};
    return {checkDatabase(db), db};
}
