/*
 * Turns a keychain that failed to open into what the user reads about it. `of` records which
 * keychain (cloud or local), its folder and the status the listing returned, and runs
 * `diagnoseKeychain` on the folder. `cause` folds that diagnosis, and the status when the
 * diagnosis is undetermined, into one of seven causes. `alert` and `notice` pick the translated
 * sentence for that cause and keychain, then fill its placeholders. The three text helpers and the
 * two filling switches must agree on how many placeholders each cause's text holds.
 */
#include "core/storage/ClosedKeychain.h"

namespace {

// Each message is one whole text per keychain, tied to its cause by a switch the compiler checks, so that a
// translation can order every sentence freely.
QString alertText(ClosedKeychain::Cause cause, bool cloud)
{
    using Cause = ClosedKeychain::Cause;
    // The two variants differ only in which keychain they name; each keeps its `%1`/`%2` count
    // equal to what `alert` fills for the same cause.
    switch (cause) {
    // One placeholder: the folder itself, not the database path.
    case Cause::noFolder:
        return cloud ? ClosedKeychain::tr("The cloud account's keychain cannot be opened: its folder %1 does not "
                                          "exist and cannot be created. No token can be shown or saved until it opens.")
                     : ClosedKeychain::tr("This computer's keychain cannot be opened: its folder %1 does not exist and "
                                          "cannot be created. No token can be shown or saved until it opens.");
    case Cause::notAFolder:
        return cloud ? ClosedKeychain::tr("The cloud account's keychain cannot be opened: its folder %1 is a file, "
                                          "not a folder. No token can be shown or saved until it opens.")
                     : ClosedKeychain::tr("This computer's keychain cannot be opened: its folder %1 is a file, not a "
                                          "folder. No token can be shown or saved until it opens.");
    // Two placeholders: `%1` is the database location and `%2` is the path the diagnosis found
    // unreadable, which may be the folder or the file.
    case Cause::noAccess:
        return cloud ? ClosedKeychain::tr("The cloud account's keychain (%1) cannot be opened: permission denied on "
                                          "%2. No token can be shown or saved until it opens.")
                     : ClosedKeychain::tr("This computer's keychain (%1) cannot be opened: permission denied on %2. "
                                          "No token can be shown or saved until it opens.");
    case Cause::databaseLost:
        return cloud ? ClosedKeychain::tr("The cloud account's keychain (%1) cannot be opened: the database is "
                                          "missing or empty while its key is still there. No token can be shown or "
                                          "saved until it opens.")
                     : ClosedKeychain::tr("This computer's keychain (%1) cannot be opened: the database is missing or "
                                          "empty while its key is still there. No token can be shown or saved until "
                                          "it opens.");
    case Cause::databaseDamaged:
        return cloud ? ClosedKeychain::tr("The cloud account's keychain (%1) cannot be opened: the database is "
                                          "damaged. No token can be shown or saved until it opens.")
                     : ClosedKeychain::tr("This computer's keychain (%1) cannot be opened: the database is damaged. "
                                          "No token can be shown or saved until it opens.");
    // `%2` receives the platform's message for the listing status, so the reason is whatever
    // `SecCopyErrorMessageString` gives.
    case Cause::readFailed:
        return cloud ? ClosedKeychain::tr("The cloud account's keychain (%1) cannot be read: %2. No token can be "
                                          "shown or saved until it opens.")
                     : ClosedKeychain::tr("This computer's keychain (%1) cannot be read: %2. No token can be shown or "
                                          "saved until it opens.");
    // No second placeholder: a missing or foreign key and a keyring that does not answer are not
    // told apart, so one sentence covers all three.
    case Cause::key:
        return cloud ? ClosedKeychain::tr("The cloud account's keychain (%1) cannot be opened: its key is missing or "
                                          "belongs to another keychain, or the desktop keyring holding it does not "
                                          "answer. No token can be shown or saved until it opens.")
                     : ClosedKeychain::tr("This computer's keychain (%1) cannot be opened: its key is missing or "
                                          "belongs to another keychain, or the desktop keyring holding it does not "
                                          "answer. No token can be shown or saved until it opens.");
    }
    // A cause outside the seven enumerators cannot come from `cause()`; the empty return gives
    // compilers that still ask for one a result.
    Q_UNREACHABLE();
    return {};
}

// Only the cloud keychain takes part in sync: its advice also says that sync is halted.
QString explainText(ClosedKeychain::Cause cause, bool cloud)
{
    using Cause = ClosedKeychain::Cause;
    // The explanation only tells the user how to repair the keychain. The cloud variant adds a
    // paragraph saying sync is halted, which matters only for the keychain that takes part in
    // sync.
    switch (cause) {
    case Cause::noFolder:
    case Cause::notAFolder:
        // Both keychains are mended the same way.
        return cloud ? ClosedKeychain::tr("Nothing was changed or deleted. Move what stands in the way, or start "
                                          "Orvane with %1 naming a folder, then start Orvane again.\n\nCloud "
                                          "synchronisation is halted.")
                     : ClosedKeychain::tr("Nothing was changed or deleted. Move what stands in the way, or start "
                                          "Orvane with %1 naming a folder, then start Orvane again.");
    // `%1` is the path the diagnosis names, the same one the alert text reports.
    case Cause::noAccess:
        // The tokens are all still there: only the access is to be given back, nothing to restore or remove.
        return cloud ? ClosedKeychain::tr("Nothing was changed or deleted. Give your user read and write access to "
                                          "%1 again; the tokens are listed again when you next bring an Orvane window "
                                          "to the front.\n\nCloud synchronisation is halted.")
                     : ClosedKeychain::tr("Nothing was changed or deleted. Give your user read and write access to "
                                          "%1 again; the tokens are listed again when you next bring an Orvane window "
                                          "to the front.");
    case Cause::databaseLost:
        // A database deleted on purpose leaves its key behind, which keeps the keychain closed until the key goes too.
        return cloud ? ClosedKeychain::tr("Nothing was changed or deleted. Restore the folder from a backup, then "
                                          "start Orvane again. If the database is lost for good, remove its key as "
                                          "well (the file keychain.key beside it, or the desktop keyring's entry) and "
                                          "Orvane starts with an empty keychain.\n\nCloud synchronisation is halted.")
                     : ClosedKeychain::tr("Nothing was changed or deleted. Restore the folder from a backup, then "
                                          "start Orvane again. If the database is lost for good, remove its key as "
                                          "well (the file keychain.key beside it, or the desktop keyring's entry) and "
                                          "Orvane starts with an empty keychain.");
    // Only this cause and the lost database advise removing the key, because the tokens are
    // already gone. Giving that advice for any other cause would destroy a keychain that could
    // still open.
    case Cause::databaseDamaged:
        return cloud ? ClosedKeychain::tr("Nothing was changed or deleted. Restore keychain.db from a backup, then "
                                          "start Orvane again. If no backup is left, the tokens in it are lost: "
                                          "remove keychain.db and its key (the file keychain.key beside it, or the "
                                          "desktop keyring's entry) and Orvane starts with an empty keychain.\n\n"
                                          "Cloud synchronisation is halted.")
                     : ClosedKeychain::tr("Nothing was changed or deleted. Restore keychain.db from a backup, then "
                                          "start Orvane again. If no backup is left, the tokens in it are lost: "
                                          "remove keychain.db and its key (the file keychain.key beside it, or the "
                                          "desktop keyring's entry) and Orvane starts with an empty keychain.");
    // No placeholder: the status message already appears in the alert text.
    case Cause::readFailed:
        return cloud ? ClosedKeychain::tr("Nothing was changed or deleted. The tokens are listed again when you next "
                                          "bring an Orvane window to the front.\n\nCloud synchronisation is halted.")
                     : ClosedKeychain::tr("Nothing was changed or deleted. The tokens are listed again when you next "
                                          "bring an Orvane window to the front.");
    // No placeholder here, unlike the two folder causes, whose `%1` is the setting name that
    // chooses the folder.
    case Cause::key:
        return cloud ? ClosedKeychain::tr("Nothing was changed or deleted. Put back the keychain's key (the file "
                                          "keychain.key beside it, or the desktop keyring that holds it) or restore "
                                          "the folder from a backup, then start Orvane again.\n\nCloud "
                                          "synchronisation is halted.")
                     : ClosedKeychain::tr("Nothing was changed or deleted. Put back the keychain's key (the file "
                                          "keychain.key beside it, or the desktop keyring that holds it) or restore "
                                          "the folder from a backup, then start Orvane again.");
    }
    Q_UNREACHABLE();
    return {};
}

// One short sentence per cause, with at most one placeholder, for the spot where the token list
// would stand.
QString noticeText(ClosedKeychain::Cause cause, bool cloud)
{
    using Cause = ClosedKeychain::Cause;
    switch (cause) {
    case Cause::noFolder:
        return cloud ? ClosedKeychain::tr("The Cloud Keychain cannot be opened: its folder %1 does not exist.")
                     : ClosedKeychain::tr("The Local Keychain cannot be opened: its folder %1 does not exist.");
    case Cause::notAFolder:
        return cloud ? ClosedKeychain::tr("The Cloud Keychain cannot be opened: a file stands where its folder %1 "
                                          "would be.")
                     : ClosedKeychain::tr("The Local Keychain cannot be opened: a file stands where its folder %1 "
                                          "would be.");
    case Cause::noAccess:
        return cloud ? ClosedKeychain::tr("The Cloud Keychain cannot be opened: permission denied on %1.")
                     : ClosedKeychain::tr("The Local Keychain cannot be opened: permission denied on %1.");
    case Cause::databaseLost:
        return cloud ? ClosedKeychain::tr("The Cloud Keychain cannot be opened: its database %1 is missing or empty.")
                     : ClosedKeychain::tr("The Local Keychain cannot be opened: its database %1 is missing or empty.");
    case Cause::databaseDamaged:
        return cloud ? ClosedKeychain::tr("The Cloud Keychain cannot be opened: its database %1 is damaged.")
                     : ClosedKeychain::tr("The Local Keychain cannot be opened: its database %1 is damaged.");
    case Cause::readFailed:
        return cloud ? ClosedKeychain::tr("The Cloud Keychain cannot be opened: its database %1 cannot be read.")
                     : ClosedKeychain::tr("The Local Keychain cannot be opened: its database %1 cannot be read.");
    case Cause::key:
        return cloud ? ClosedKeychain::tr("The Cloud Keychain cannot be opened: its key is missing or does not fit "
                                          "its database.")
                     : ClosedKeychain::tr("The Local Keychain cannot be opened: its key is missing or does not fit "
                                          "its database.");
    }
    // Unreachable for the same reason as in the other two helpers.
    Q_UNREACHABLE();
    return {};
}

} // namespace

// The diagnosis is made here, once, by looking at the folder's files. Later calls to `cause`,
// `alert` and `notice` reuse it without touching the disk again.
ClosedKeychain ClosedKeychain::of(bool cloud, const QString& folder, OSStatus status)
{
    return {cloud, folder, status, diagnoseKeychain(folder)};
}

// The diagnosis wins whenever it names a trouble. The listing status is consulted only when the
// files looked sound.
ClosedKeychain::Cause ClosedKeychain::cause() const
{
    switch (diagnosis.trouble) {
    case KeychainTrouble::noFolder:
        return Cause::noFolder;
    case KeychainTrouble::notAFolder:
        return Cause::notAFolder;
    case KeychainTrouble::noAccess:
        return Cause::noAccess;
    case KeychainTrouble::databaseLost:
        return Cause::databaseLost;
    case KeychainTrouble::databaseDamaged:
        return Cause::databaseDamaged;
    // Falls out of the switch so the status decides. For example, an undetermined diagnosis with
    // `errSecNotAvailable` gives `key`, and with any other status gives `readFailed`. A value
    // built without a status keeps the default `errSecNotAvailable` and so reads as `key`.
    case KeychainTrouble::undetermined:
        break;
    }
    // The listing failed on a file that looks sound: a read failed, not the key.
    return status != errSecNotAvailable ? Cause::readFailed : Cause::key;
}

// Assembles the title, text and explanation for a dialog. The title is the same for every cause;
// only the text and the explanation vary.
ClosedKeychain::Alert ClosedKeychain::alert() const
{
    // `cause()` is computed once so that all three texts describe the same cause.
    const Cause why = cause();
    const QString text = alertText(why, cloud);
    const QString explain = explainText(why, cloud);
    // The text and explanation start empty; every case of the switch below sets both of them.
    Alert shown{tr("Keychain cannot be opened"), {}, {}};
    // Each case fills exactly the placeholders its texts hold. Supplying an extra `arg` would only
    // add a warning, but leaving one out would show a raw `%1` to the user.
    switch (why) {
    case Cause::noFolder:
    case Cause::notAFolder:
        shown.text = text.arg(folder);
        // The explanation names the setting that chooses the folder: one name for the cloud
        // keychain, another for the local one.
        shown.explain = explain.arg(cloud ? QStringLiteral("ORVANE_CLOUD_DIR") : QStringLiteral("ORVANE_HOME"));
        break;
    case Cause::noAccess:
        // For example, with the folder `/data/kc` and the diagnosis path `/data/kc`, the text
        // reads "…(/data/kc/keychain.db) cannot be opened: permission denied on /data/kc."
        shown.text = text.arg(location(), diagnosis.path);
        shown.explain = explain.arg(diagnosis.path);
        break;
    case Cause::readFailed:
        // The status is the one the listing answered, so the user sees the platform's own reason
        // for the failed read.
        shown.text = text.arg(location(), SecCopyErrorMessageString(status));
        shown.explain = explain;
        break;
    case Cause::databaseLost:
    case Cause::databaseDamaged:
    case Cause::key:
        // These texts name only the database location; their explanations take no argument and are
        // passed through as they are.
        shown.text = text.arg(location());
        shown.explain = explain;
        break;
    }
    return shown;
}

// The short form for the token list area, filled from the same cause as the alert, so the two
// never disagree.
QString ClosedKeychain::notice() const
{
    const Cause why = cause();
    const QString text = noticeText(why, cloud);
    // Uses the same placeholder choice as `alert` for each cause. The one difference is
    // `readFailed`, whose notice shows the location and not the status message.
    switch (why) {
    case Cause::noFolder:
    case Cause::notAFolder:
        return text.arg(folder);
    case Cause::noAccess:
        return text.arg(diagnosis.path);
    case Cause::databaseLost:
    case Cause::databaseDamaged:
    case Cause::readFailed:
        return text.arg(location());
    // The key sentence has no placeholder, so it is returned unfilled below.
    case Cause::key:
        break;
    }
    return text;
}
