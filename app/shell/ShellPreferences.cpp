/*
 * Reads the shell's flags from UserDefaults and falls back to a fixed table, writes flags straight
 * through, and relays the defaults' change signal.
 */
#include "app/shell/ShellPreferences.h"

#include "app/AppLog.h"
#include "platform/defaults/UserDefaults.h"

#include <QHash>

namespace {

// The defaults of the flags the shell reads.
bool defaultOf(const QString& key)
{
    // Keys missing from the table default to false.
    static const QHash<QString, bool> table{
        {QStringLiteral("iCloudEnabled"), true},       {QStringLiteral("protectApp"), false},
        {QStringLiteral("launchAsToolbar"), false},    {QStringLiteral("disableDockIcon"), false},
        {QStringLiteral("hideNotifications"), false},  {QStringLiteral("appToBackgroundSleep"), false},
        {QStringLiteral("toolbarSmallIcons"), false},  {QStringLiteral("toolbarShowKeychainTxt"), true},
        {QStringLiteral("toolbarSmallTokens"), false}, {QStringLiteral("enableCopyProtection"), true},
        {QStringLiteral("enableProgressbar"), true},   {QStringLiteral("enableToolProgressbar"), true},
    };
    return table.value(key, false);
}

} // namespace

DefaultsPreferences::DefaultsPreferences(UserDefaults& defaults, QObject* parent)
    : ShellPreferences(parent), m_defaults(defaults)
{
    // Each change in the defaults is passed on with the same key.
    connect(&m_defaults, &UserDefaults::changed, this, &ShellPreferences::changed);
}

bool DefaultsPreferences::flag(const QString& key) const
{
    const QVariant value = m_defaults.object(key);
    // Only a stored bool counts: a missing value, or "iCloudEnabled" stored as a string, gives the
    // table's default, here true.
    return value.typeId() == QMetaType::Bool ? value.toBool() : defaultOf(key);
}

void DefaultsPreferences::setFlag(const QString& key, bool value)
{
    // A failed save is only logged; the value is not retried.
    if (!m_defaults.set(key, value))
        qCWarning(lcApp) << "the preference" << key << "could not be saved";
}

void DefaultsPreferences::setCloudEnabled(bool enabled)
{
    setFlag(QStringLiteral("iCloudEnabled"), enabled);
}
