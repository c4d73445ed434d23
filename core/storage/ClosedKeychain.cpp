#include "core/storage/ClosedKeychain.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ClosedKeychain", text);
}

} // namespace

ClosedKeychain ClosedKeychain::of(bool cloud, const QString& folder, OSStatus status)
{
    return {cloud, folder, status, diagnoseKeychain(folder)};
}

ClosedKeychain::Alert ClosedKeychain::alert() const
{
    const QString which = cloud ? tr("The cloud account's keychain") : tr("This computer's keychain");
    const QString closed = tr(" No token can be shown or saved until it opens.");
    QString explain = tr("Nothing was changed or deleted. ");
    QString text;
    switch (diagnosis.trouble) {
    case KeychainTrouble::noFolder:
    case KeychainTrouble::notAFolder:
        text = which + tr(" cannot be opened: its folder ") + folder +
               (diagnosis.trouble == KeychainTrouble::notAFolder ? tr(" is a file, not a folder.")
                                                                 : tr(" does not exist and cannot be created.")) +
               closed;
        explain += tr("Move what stands in the way, or start Orvane with ") +
                   (cloud ? QStringLiteral("ORVANE_CLOUD_DIR") : QStringLiteral("ORVANE_HOME")) +
                   tr(" naming a folder, then start Orvane again.");
        break;
    case KeychainTrouble::noAccess:
        text = which + QStringLiteral(" (") + location() + tr(") cannot be opened: permission denied on ") +
               diagnosis.path + u'.' + closed;
        // The tokens are all still there: only the access is to be given back, nothing to restore or remove.
        explain += tr("Give your user read and write access to ") + diagnosis.path +
                   tr(" again; the tokens are listed again when you next bring an Orvane window to the front.");
        break;
    case KeychainTrouble::databaseLost:
        text = which + QStringLiteral(" (") + location() +
               tr(") cannot be opened: the database is missing or empty while its key is still there.") + closed;
        // A database deleted on purpose leaves its key behind, which keeps the keychain closed until the key goes too.
        explain += tr("Restore the folder from a backup, then start Orvane again. If the database is lost for good, "
                      "remove its key as well (the file keychain.key beside it, or the desktop keyring's entry) and "
                      "Orvane starts with an empty keychain.");
        break;
    case KeychainTrouble::databaseDamaged:
        text = which + QStringLiteral(" (") + location() + tr(") cannot be opened: the database is damaged.") + closed;
        explain += tr("Restore keychain.db from a backup, then start Orvane again. If no backup is left, the tokens "
                      "in it are lost: remove keychain.db and its key (the file keychain.key beside it, or the "
                      "desktop keyring's entry) and Orvane starts with an empty keychain.");
        break;
    case KeychainTrouble::undetermined:
        if (readFailed()) {
            text = which + QStringLiteral(" (") + location() + tr(") cannot be read: ") +
                   SecCopyErrorMessageString(status) + u'.' + closed;
            explain += tr("The tokens are listed again when you next bring an Orvane window to the front.");
            break;
        }
        text = which + QStringLiteral(" (") + location() +
               tr(") cannot be opened: its key is missing or belongs to another keychain, or the desktop keyring "
                  "holding it does not answer.") +
               closed;
        explain += tr("Put back the keychain's key (the file keychain.key beside it, or the desktop keyring that "
                      "holds it) or restore the folder from a backup, then start Orvane again.");
        break;
    }
    // Only the cloud keychain takes part in sync; a local one has no sync to halt.
    if (cloud)
        explain += tr("\n\nCloud synchronisation is halted.");
    return {tr("Keychain cannot be opened"), text, explain};
}

QString ClosedKeychain::notice() const
{
    const QString which =
        cloud ? tr("The Cloud Keychain cannot be opened: ") : tr("The Local Keychain cannot be opened: ");
    switch (diagnosis.trouble) {
    case KeychainTrouble::noFolder:
        return which + tr("its folder %1 does not exist.").arg(folder);
    case KeychainTrouble::notAFolder:
        return which + tr("a file stands where its folder %1 would be.").arg(folder);
    case KeychainTrouble::noAccess:
        return which + tr("permission denied on %1.").arg(diagnosis.path);
    case KeychainTrouble::databaseLost:
        return which + tr("its database %1 is missing or empty.").arg(location());
    case KeychainTrouble::databaseDamaged:
        return which + tr("its database %1 is damaged.").arg(location());
    case KeychainTrouble::undetermined:
        break;
    }
    return readFailed() ? which + tr("its database %1 cannot be read.").arg(location())
                        : which + tr("its key is missing or does not fit its database.");
}
