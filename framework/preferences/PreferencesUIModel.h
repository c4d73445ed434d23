#pragma once

// The one shared model of the settings: every setting a typed property whose setter writes, announces and saves at
// once. The keychain choice also switches the core library over, and the start-at-login choice registers the
// launcher and reports what the system really holds.
#include "framework/preferences/KeychainSwitchHooks.h"
#include "framework/preferences/PreferenceWrapper.h"
#include "framework/preferences/prefsSwitcher.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>

class LoginItem;
class NotificationCenter;
class UserDefaults;

class PreferencesUIModel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesUIModel)
    Q_PROPERTY(bool iCloudEnabled READ iCloudEnabled WRITE setICloudEnabled NOTIFY iCloudEnabledChanged)
    Q_PROPERTY(bool showTokenMigrator READ showTokenMigrator WRITE setShowTokenMigrator NOTIFY showTokenMigratorChanged)
    Q_PROPERTY(bool launchAtStartup READ launchAtStartup WRITE setLaunchAtStartup NOTIFY launchAtStartupChanged)
    Q_PROPERTY(bool launchAsToolbar READ launchAsToolbar WRITE setLaunchAsToolbar NOTIFY launchAsToolbarChanged)
    Q_PROPERTY(bool disableDockIcon READ disableDockIcon WRITE setDisableDockIcon NOTIFY disableDockIconChanged)
    Q_PROPERTY(bool enableProgressbar READ enableProgressbar WRITE setEnableProgressbar NOTIFY enableProgressbarChanged)
    Q_PROPERTY(bool enableToolProgressbar READ enableToolProgressbar WRITE setEnableToolProgressbar NOTIFY
                   enableToolProgressbarChanged)
    Q_PROPERTY(bool useProgressAnimation READ useProgressAnimation WRITE setUseProgressAnimation NOTIFY
                   useProgressAnimationChanged)
    Q_PROPERTY(bool toolbarSmallIcons READ toolbarSmallIcons WRITE setToolbarSmallIcons NOTIFY toolbarSmallIconsChanged)
    Q_PROPERTY(
        bool toolbarSmallTokens READ toolbarSmallTokens WRITE setToolbarSmallTokens NOTIFY toolbarSmallTokensChanged)
    Q_PROPERTY(bool toolbarShowKeychainTxt READ toolbarShowKeychainTxt WRITE setToolbarShowKeychainTxt NOTIFY
                   toolbarShowKeychainTxtChanged)
    Q_PROPERTY(bool appToBackgroundSleep READ appToBackgroundSleep WRITE setAppToBackgroundSleep NOTIFY
                   appToBackgroundSleepChanged)
    Q_PROPERTY(bool enableCopyProtection READ enableCopyProtection WRITE setEnableCopyProtection NOTIFY
                   enableCopyProtectionChanged)
    Q_PROPERTY(bool oneClickTokenSelect READ oneClickTokenSelect WRITE setOneClickTokenSelect NOTIFY
                   oneClickTokenSelectChanged)
    Q_PROPERTY(
        int tokenDisplayColumns READ tokenDisplayColumns WRITE setTokenDisplayColumns NOTIFY tokenDisplayColumnsChanged)
    Q_PROPERTY(QString tokenSelectColor READ tokenSelectColor WRITE setTokenSelectColor NOTIFY tokenSelectColorChanged)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged)
    Q_PROPERTY(bool hideNotifications READ hideNotifications WRITE setHideNotifications NOTIFY hideNotificationsChanged)
    Q_PROPERTY(bool protectExport READ protectExport WRITE setProtectExport NOTIFY protectExportChanged)
    Q_PROPERTY(bool protectApp READ protectApp WRITE setProtectApp NOTIFY protectAppChanged)
    Q_PROPERTY(bool loginItemEnabled READ loginItemEnabled NOTIFY loginItemChanged)
    Q_PROPERTY(QString loginItemError READ loginItemError NOTIFY loginItemChanged)

public:
    // The 21 entries: the twenty settings and the version key, with their types and first values.
    static QVariantMap defaultsTable();

    // `loginItem` may be null (no start at login on this system). The stored start-at-login choice is applied to
    // it at once, as at every launch.
    PreferencesUIModel(UserDefaults& uDefaults, LoginItem* loginItem, NotificationCenter& centre,
                       KeychainSwitchHooks hooks, QObject* parent = nullptr);
    ~PreferencesUIModel() override;

    // The store behind the properties; other parts read it with get and write with set then save.
    [[nodiscard]] PreferenceWrapper& items() { return *m_items; }
    [[nodiscard]] const PreferenceWrapper& items() const { return *m_items; }
    // The settings' hash right after launch; never updated.
    [[nodiscard]] const QString& initialHash() const { return m_initialHash; }

    [[nodiscard]] prefsSwitcher selectedMenu() const { return m_selectedMenu; }
    void setSelectedMenu(prefsSwitcher page);
    [[nodiscard]] bool deviceNameChange() const { return m_deviceNameChange; }
    void setDeviceNameChange(bool changed);

    // Whether a login would start Orvane now, read back from the system; and why the last change did not take.
    [[nodiscard]] bool loginItemEnabled() const { return m_loginItemEnabled; }
    [[nodiscard]] const QString& loginItemError() const { return m_loginItemError; }

    [[nodiscard]] bool iCloudEnabled() const;
    [[nodiscard]] bool showTokenMigrator() const;
    [[nodiscard]] bool launchAtStartup() const;
    [[nodiscard]] bool launchAsToolbar() const;
    [[nodiscard]] bool disableDockIcon() const;
    [[nodiscard]] bool enableProgressbar() const;
    [[nodiscard]] bool enableToolProgressbar() const;
    [[nodiscard]] bool useProgressAnimation() const;
    [[nodiscard]] bool toolbarSmallIcons() const;
    [[nodiscard]] bool toolbarSmallTokens() const;
    [[nodiscard]] bool toolbarShowKeychainTxt() const;
    [[nodiscard]] bool appToBackgroundSleep() const;
    [[nodiscard]] bool enableCopyProtection() const;
    [[nodiscard]] bool oneClickTokenSelect() const;
    [[nodiscard]] int tokenDisplayColumns() const;
    [[nodiscard]] QString tokenSelectColor() const;
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] bool hideNotifications() const;
    [[nodiscard]] bool protectExport() const;
    [[nodiscard]] bool protectApp() const;

    // Writes, tells the core library, reloads the token list, restarts the cloud set-up when turned on, and posts
    // "keychainSwitch" when the keychain left behind still holds tokens. Runs every step even for the same value.
    void setICloudEnabled(bool value);
    // Registers or removes the launcher; when the system does not take the change, the setting keeps the real
    // state and loginItemError says why.
    void setLaunchAtStartup(bool value);
    // An empty name is stored as the platform's name.
    void setDisplayName(const QString& value);
    void setShowTokenMigrator(bool value);
    void setLaunchAsToolbar(bool value);
    void setDisableDockIcon(bool value);
    void setEnableProgressbar(bool value);
    void setEnableToolProgressbar(bool value);
    void setUseProgressAnimation(bool value);
    void setToolbarSmallIcons(bool value);
    void setToolbarSmallTokens(bool value);
    void setToolbarShowKeychainTxt(bool value);
    void setAppToBackgroundSleep(bool value);
    void setEnableCopyProtection(bool value);
    void setOneClickTokenSelect(bool value);
    void setTokenDisplayColumns(int value);
    void setTokenSelectColor(const QString& value);
    void setHideNotifications(bool value);
    void setProtectExport(bool value);
    void setProtectApp(bool value);

Q_SIGNALS:
    // Any setting changed, whoever wrote it (a property setter or a direct write to items()).
    void valueChanged(const QString& key);
    void iCloudEnabledChanged(bool value);
    void showTokenMigratorChanged(bool value);
    void launchAtStartupChanged(bool value);
    void launchAsToolbarChanged(bool value);
    void disableDockIconChanged(bool value);
    void enableProgressbarChanged(bool value);
    void enableToolProgressbarChanged(bool value);
    void useProgressAnimationChanged(bool value);
    void toolbarSmallIconsChanged(bool value);
    void toolbarSmallTokensChanged(bool value);
    void toolbarShowKeychainTxtChanged(bool value);
    void appToBackgroundSleepChanged(bool value);
    void enableCopyProtectionChanged(bool value);
    void oneClickTokenSelectChanged(bool value);
    void tokenDisplayColumnsChanged(int value);
    void tokenSelectColorChanged(const QString& value);
    void displayNameChanged(const QString& value);
    void hideNotificationsChanged(bool value);
    void protectExportChanged(bool value);
    void protectAppChanged(bool value);
    void selectedMenuChanged(prefsSwitcher page);
    void deviceNameChangeChanged(bool changed);
    // The login item's real state or its error changed; a failed change fires it even when the state stays.
    void loginItemChanged();

private:
    void setPlain(const QString& key, const QVariant& value);
    void announce(const QString& key, const QVariant& value);
    void applyLoginItem(bool enabled);

    std::unique_ptr<PreferenceWrapper> m_items;
    QString m_initialHash;
    prefsSwitcher m_selectedMenu = prefsSwitcher::general;
    bool m_deviceNameChange = false;
    LoginItem* m_loginItem;
    NotificationCenter& m_centre;
    KeychainSwitchHooks m_hooks;
    bool m_loginItemEnabled = false;
    QString m_loginItemError;
};
