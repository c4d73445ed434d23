#include "core/storage/ClosedKeychain.h"

#include <array>

namespace {

// Every message is one whole text in each keychain's words, so that a translation can order it freely.
struct Words
{
    const char* cloud;
    const char* local;
};

// In the order of ClosedKeychain::Cause.
constexpr std::array<Words, 7> alertTexts{{
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The cloud account's keychain cannot be opened: its folder %1 does not exist "
                                         "and cannot be created. No token can be shown or saved until it opens."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "This computer's keychain cannot be opened: its folder %1 does not exist and "
                                         "cannot be created. No token can be shown or saved until it opens.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The cloud account's keychain cannot be opened: its folder %1 is a file, not "
                                         "a folder. No token can be shown or saved until it opens."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "This computer's keychain cannot be opened: its folder %1 is a file, not a "
                                         "folder. No token can be shown or saved until it opens.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The cloud account's keychain (%1) cannot be opened: permission denied on "
                                         "%2. No token can be shown or saved until it opens."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "This computer's keychain (%1) cannot be opened: permission denied on %2. No "
                                         "token can be shown or saved until it opens.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain",
                       "The cloud account's keychain (%1) cannot be opened: the database is missing or empty while its "
                       "key is still there. No token can be shown or saved until it opens."),
     QT_TRANSLATE_NOOP("ClosedKeychain",
                       "This computer's keychain (%1) cannot be opened: the database is missing or empty while its key "
                       "is still there. No token can be shown or saved until it opens.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The cloud account's keychain (%1) cannot be opened: the database is "
                                         "damaged. No token can be shown or saved until it opens."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "This computer's keychain (%1) cannot be opened: the database is damaged. No "
                                         "token can be shown or saved until it opens.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The cloud account's keychain (%1) cannot be read: %2. No token can be shown "
                                         "or saved until it opens."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "This computer's keychain (%1) cannot be read: %2. No token can be shown or "
                                         "saved until it opens.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain",
                       "The cloud account's keychain (%1) cannot be opened: its key is missing or belongs to another "
                       "keychain, or the desktop keyring holding it does not answer. No token can be shown or saved "
                       "until it opens."),
     QT_TRANSLATE_NOOP("ClosedKeychain",
                       "This computer's keychain (%1) cannot be opened: its key is missing or belongs to another "
                       "keychain, or the desktop keyring holding it does not answer. No token can be shown or saved "
                       "until it opens.")},
}};

// Both keychains are mended the same way.
constexpr const char* moveAside =
    QT_TRANSLATE_NOOP("ClosedKeychain", "Nothing was changed or deleted. Move what stands in the way, or start Orvane "
                                        "with %1 naming a folder, then start Orvane again.");
constexpr std::array<const char*, 7> explainTexts{
    moveAside,
    moveAside,
    // The tokens are all still there: only the access is to be given back, nothing to restore or remove.
    QT_TRANSLATE_NOOP("ClosedKeychain",
                      "Nothing was changed or deleted. Give your user read and write access to %1 again; the tokens "
                      "are listed again when you next bring an Orvane window to the front."),
    // A database deleted on purpose leaves its key behind, which keeps the keychain closed until the key goes too.
    QT_TRANSLATE_NOOP("ClosedKeychain",
                      "Nothing was changed or deleted. Restore the folder from a backup, then start Orvane again. If "
                      "the database is lost for good, remove its key as well (the file keychain.key beside it, or the "
                      "desktop keyring's entry) and Orvane starts with an empty keychain."),
    QT_TRANSLATE_NOOP("ClosedKeychain",
                      "Nothing was changed or deleted. Restore keychain.db from a backup, then start Orvane again. If "
                      "no backup is left, the tokens in it are lost: remove keychain.db and its key (the file "
                      "keychain.key beside it, or the desktop keyring's entry) and Orvane starts with an empty "
                      "keychain."),
    QT_TRANSLATE_NOOP("ClosedKeychain", "Nothing was changed or deleted. The tokens are listed again when you next "
                                        "bring an Orvane window to the front."),
    QT_TRANSLATE_NOOP("ClosedKeychain",
                      "Nothing was changed or deleted. Put back the keychain's key (the file keychain.key beside it, "
                      "or the desktop keyring that holds it) or restore the folder from a backup, then start Orvane "
                      "again."),
};

constexpr std::array<Words, 7> noticeTexts{{
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The Cloud Keychain cannot be opened: its folder %1 does not exist."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "The Local Keychain cannot be opened: its folder %1 does not exist.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The Cloud Keychain cannot be opened: a file stands where its folder %1 "
                                         "would be."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "The Local Keychain cannot be opened: a file stands where its folder %1 "
                                         "would be.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The Cloud Keychain cannot be opened: permission denied on %1."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "The Local Keychain cannot be opened: permission denied on %1.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The Cloud Keychain cannot be opened: its database %1 is missing or empty."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "The Local Keychain cannot be opened: its database %1 is missing or empty.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The Cloud Keychain cannot be opened: its database %1 is damaged."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "The Local Keychain cannot be opened: its database %1 is damaged.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The Cloud Keychain cannot be opened: its database %1 cannot be read."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "The Local Keychain cannot be opened: its database %1 cannot be read.")},
    {QT_TRANSLATE_NOOP("ClosedKeychain", "The Cloud Keychain cannot be opened: its key is missing or does not fit its "
                                         "database."),
     QT_TRANSLATE_NOOP("ClosedKeychain", "The Local Keychain cannot be opened: its key is missing or does not fit its "
                                         "database.")},
}};

} // namespace

ClosedKeychain ClosedKeychain::of(bool cloud, const QString& folder, OSStatus status)
{
    return {cloud, folder, status, diagnoseKeychain(folder)};
}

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
    case KeychainTrouble::undetermined:
        break;
    }
    // The listing failed on a file that looks sound: a read failed, not the key.
    return status != errSecNotAvailable ? Cause::readFailed : Cause::key;
}

ClosedKeychain::Alert ClosedKeychain::alert() const
{
    const Cause why = cause();
    const auto index = std::size_t(why);
    const QString text = tr(cloud ? alertTexts.at(index).cloud : alertTexts.at(index).local);
    const QString explain = tr(explainTexts.at(index));
    Alert shown{tr("Keychain cannot be opened"), {}, {}};
    switch (why) {
    case Cause::noFolder:
    case Cause::notAFolder:
        shown.text = text.arg(folder);
        shown.explain = explain.arg(cloud ? QStringLiteral("ORVANE_CLOUD_DIR") : QStringLiteral("ORVANE_HOME"));
        break;
    case Cause::noAccess:
        shown.text = text.arg(location(), diagnosis.path);
        shown.explain = explain.arg(diagnosis.path);
        break;
    case Cause::readFailed:
        shown.text = text.arg(location(), SecCopyErrorMessageString(status));
        shown.explain = explain;
        break;
    case Cause::databaseLost:
    case Cause::databaseDamaged:
    case Cause::key:
        shown.text = text.arg(location());
        shown.explain = explain;
        break;
    }
    // Only the cloud keychain takes part in sync; a local one has no sync to halt.
    if (cloud)
        shown.explain = tr("%1\n\nCloud synchronisation is halted.").arg(shown.explain);
    return shown;
}

QString ClosedKeychain::notice() const
{
    const Cause why = cause();
    const Words& words = noticeTexts.at(std::size_t(why));
    const QString text = tr(cloud ? words.cloud : words.local);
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
    case Cause::key:
        break;
    }
    return text;
}
