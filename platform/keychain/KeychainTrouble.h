#pragma once

// Why a keychain folder does not open, as far as its files tell without the key. The user can mend access or
// restore a backup; being told to drop a key that still opens their tokens would cost them the tokens.
#include <QString>

enum class KeychainTrouble : quint8 {
    noFolder,        // the folder does not exist and cannot be made
    notAFolder,      // a file stands where the folder would be
    noAccess,        // the folder or one of its files is closed to this user
    databaseLost,    // the database is missing, empty or holds no keychain
    databaseDamaged, // the database fails SQLite's own check
    undetermined,    // the files look sound: the key is missing or foreign, or a read failed
};

struct KeychainDiagnosis
{
    KeychainTrouble trouble = KeychainTrouble::undetermined;
    QString path; // the folder or file the trouble is in
};

// Reads only; never creates, repairs or tightens anything.
[[nodiscard]] KeychainDiagnosis diagnoseKeychain(const QString& dir);
