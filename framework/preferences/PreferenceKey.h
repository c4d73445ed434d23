/*
 * Names each stored setting once as a shared string constant, so the defaults table, the typed
 * getters and setters and the per-key signal table all use the same keys. Changing a value here
 * leaves anything stored under the old name unread, because load only reads keys that the table
 * already holds.
 */
#pragma once

// The user-defaults keys of the settings; stored files and other devices' tools know them by these names.
#include <QString>

namespace PreferenceKey {

// An inline variable gives one object per key across every file that includes this header.
inline const QString iCloudEnabled = QStringLiteral("iCloudEnabled");
inline const QString showTokenMigrator = QStringLiteral("showTokenMigrator");
inline const QString launchAtStartup = QStringLiteral("launchAtStartup");
inline const QString launchAsToolbar = QStringLiteral("launchAsToolbar");
inline const QString disableDockIcon = QStringLiteral("disableDockIcon");
inline const QString useProgressAnimation = QStringLiteral("useProgressAnimation");
inline const QString enableProgressbar = QStringLiteral("enableProgressbar");
inline const QString enableToolProgressbar = QStringLiteral("enableToolProgressbar");
inline const QString appToBackgroundSleep = QStringLiteral("appToBackgroundSleep");
inline const QString toolbarSmallIcons = QStringLiteral("toolbarSmallIcons");
inline const QString toolbarShowKeychainTxt = QStringLiteral("toolbarShowKeychainTxt");
inline const QString toolbarSmallTokens = QStringLiteral("toolbarSmallTokens");
inline const QString enableCopyProtection = QStringLiteral("enableCopyProtection");
inline const QString oneClickTokenSelect = QStringLiteral("oneClickTokenSelect");
inline const QString tokenDisplayColumns = QStringLiteral("tokenDisplayColumns");
inline const QString tokenSelectColor = QStringLiteral("tokenSelectColor");
inline const QString displayName = QStringLiteral("displayName");
inline const QString hideNotifications = QStringLiteral("hideNotifications");
inline const QString protectExport = QStringLiteral("protectExport");
inline const QString protectApp = QStringLiteral("protectApp");
// This is the version key. The store only checks whether it is present, to tell a first run, and
// never compares its value.
inline const QString OTPPrefsVersion = QStringLiteral("OTPPrefsVersion");

} // namespace PreferenceKey
