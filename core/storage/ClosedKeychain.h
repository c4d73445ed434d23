#pragma once

// A keychain that does not open: which one, why, and what the user is told of it, in the alert and where the
// token list would be. Only a database that is gone or damaged comes with the advice to give up its key.
#include "platform/keychain/KeychainTrouble.h"
#include "platform/keychain/SecItem.h"

#include <QCoreApplication>
#include <QString>

struct ClosedKeychain
{
    Q_DECLARE_TR_FUNCTIONS(ClosedKeychain)

public:
    bool cloud = false;
    QString folder;
    OSStatus status = errSecNotAvailable; // what the listing answered
    KeychainDiagnosis diagnosis;

    // Looks at the folder's files to tell the cause.
    [[nodiscard]] static ClosedKeychain of(bool cloud, const QString& folder, OSStatus status);

    [[nodiscard]] bool operator==(const ClosedKeychain& other) const
    {
        return cloud == other.cloud && folder == other.folder && diagnosis.trouble == other.diagnosis.trouble &&
               diagnosis.path == other.diagnosis.path;
    }

    struct Alert
    {
        QString title;
        QString text;
        QString explain;
    };
    [[nodiscard]] Alert alert() const;
    // One sentence for where the tokens would be listed.
    [[nodiscard]] QString notice() const;

    // The troubles as the user is told of them: a sound-looking file is either unreadable or closed by its key.
    enum class Cause : quint8 { noFolder, notAFolder, noAccess, databaseLost, databaseDamaged, readFailed, key };

private:
    [[nodiscard]] Cause cause() const;
    [[nodiscard]] QString location() const { return folder + QStringLiteral("/keychain.db"); }
};
