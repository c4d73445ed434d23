/*
 * Fills InfoSettings from build-time macros and from folders recorded at start-up, showing folders
 * under the home directory with a tilde.
 */
#include "framework/info/InfoSettings.h"

#include <QDir>
#include <QUrl>

namespace {

// A function-local static, so current() reads empty folders until setDeviceFolders has run.
InfoSettings::Folders& deviceFolders()
{
    static InfoSettings::Folders folders;
    return folders;
}

// A folder under the home directory is shown the way a user types it.
QString shown(const QString& folder)
{
    const QString home = QDir::homePath();
    // Requiring home plus a slash keeps a sibling from matching: with home /home/u, "/home/u/data"
    // becomes "~/data" but "/home/user" is left as it is.
    if (!home.isEmpty() && (folder == home || folder.startsWith(home + u'/')))
        return u'~' + folder.mid(home.size());
    return folder;
}

} // namespace

QString InfoSettings::contactMailUrl() const
{
    if (contactMail.isEmpty())
        return QString();
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(contactMail);
    mail.setQuery(QStringLiteral("subject=Orvane"));
    return mail.toString();
}

InfoSettings InfoSettings::current()
{
    InfoSettings settings;
    settings.version = QString::fromUtf8(ORVANE_VERSION);
    settings.build = QString::fromUtf8(ORVANE_BUILD_NUMBER);
    // Both values are trimmed, so a macro of only spaces counts as empty.
    settings.contactMail = QString::fromUtf8(ORVANE_CONTACT_ADDRESS).trimmed();
    settings.reviewUrl = QString::fromUtf8(ORVANE_REVIEW_URL).trimmed();
    settings.dataFolder = shown(deviceFolders().data);
    settings.cloudFolder = shown(deviceFolders().cloudAccount);
    return settings;
}

void InfoSettings::setDeviceFolders(const Folders& folders)
{
    deviceFolders() = folders;
}
