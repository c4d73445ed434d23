/*
 * Stands in for the application shell during navigation tests. Its queries answer from public
 * fields the tests set directly. Its state changes and window actions append a short string to
 * events, so a test can check what was asked and in what order. Cloud set-up, banners and modal
 * alerts are only stored, and a test decides when a set-up completes or an alert button runs.
 */
#pragma once

// A navigation host over plain values that records what navigation asked of it.
#include "app/navigation/NavigationHost.h"
#include "core/cloud/CKMessage.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class FakeNavigationHost : public NavigationHost
{
public:
    bool isFirstRun() const override { return firstRun; }
    void setIsFirstRun(bool value) override
    {
        // A bool argument is written as 0 or 1, which is the form the tests' expected strings such
        // as "setICloudEnabled:0" use.
        events.append(QStringLiteral("setIsFirstRun:%1").arg(value));
        firstRun = value;
    }
    bool needsMigration() const override { return migration; }
    void setMainWindowShowProgress(bool show) override { mainWindowShowProgress = show; }

    // A key the test has not set falls back to the defaults table, so iCloudEnabled reads true
    // unless a test inserts false.
    bool boolPreference(const QString& key) const override { return prefs.value(key, defaultTrue(key)); }
    void setBoolPreference(const QString& key, bool value) override
    {
        events.append(QStringLiteral("pref:%1=%2").arg(key).arg(value));
        prefs.insert(key, value);
    }
    void setICloudEnabled(bool enabled) override
    {
        events.append(QStringLiteral("setICloudEnabled:%1").arg(enabled));
        // This writes the same key boolPreference reads, so later reads see the switch. The hook
        // then lets a fixture do what switching keychains does in the real program.
        prefs.insert(QStringLiteral("iCloudEnabled"), enabled);
        if (onSetICloudEnabled)
            onSetICloudEnabled(enabled);
    }
    void openCloudPreferences() override { events.append(QStringLiteral("openCloudPreferences")); }

    // Nothing runs here. The set-up stays pending until the test calls completeSetup, or forever
    // if it never does.
    void startCloudSetup(QObject* context, std::function<void()> whenComplete) override
    {
        ++setupStarts;
        setupContext = context;
        setupDone = std::move(whenComplete);
    }
    // Answers the pending set-up, as the connector does when it completes.
    void completeSetup()
    {
        // The QPointer turns null once the context object is destroyed, so a set-up whose
        // requester is gone is never answered.
        if (setupContext && setupDone)
            setupDone();
    }
    bool isAccountUsable() const override { return accountUsable; }
    // Both account questions follow the single accountUsable flag.
    bool canUseCloudAccount() const override { return accountUsable; }
    QString cloudAccountFolder() const override { return accountFolder; }
    void showBanner(const CKMessage& message, double seconds) override { banners.push_back({message, seconds}); }

    void closeAboutAndPreferencesWindows() override { events.append(QStringLiteral("closeAboutAndPreferences")); }
    bool dropDownShowing() const override { return dropDown; }
    void closeDropDown() override
    {
        events.append(QStringLiteral("closeDropDown"));
        dropDown = false;
    }
    void showMainWindow() override { events.append(QStringLiteral("showMainWindow")); }
    void quitApplication() override { events.append(QStringLiteral("quit")); }
    // The request is kept without being shown, and tests call its button actions themselves.
    void showModalAlert(const ModalAlertRequest& request) override { alerts.push_back(request); }
    QString versionLine() const override { return QStringLiteral("Version: 1.0.0 Build: (1)"); }
    std::optional<QKeySequence> dropDownShortcut() const override { return shortcut; }

    bool firstRun = false;
    bool migration = false;
    // Empty means navigation never asked to show or hide the progress bar.
    std::optional<bool> mainWindowShowProgress;
    QHash<QString, bool> prefs;
    bool accountUsable = true;
    QString accountFolder = QStringLiteral("/home/user/.local/share/orvane/cloud");
    bool dropDown = false;
    int setupStarts = 0;
    QPointer<QObject> setupContext;
    std::function<void()> setupDone;
    // Optional hook, run after the preference is stored.
    std::function<void(bool)> onSetICloudEnabled;
    std::vector<std::pair<CKMessage, double>> banners;
    std::vector<ModalAlertRequest> alerts;
    QStringList events;
    std::optional<QKeySequence> shortcut = QKeySequence(Qt::SHIFT | Qt::ALT | Qt::CTRL | Qt::Key_O);

private:
    static bool defaultTrue(const QString& key)
    {
        // The defaults table: these start on, the others off.
        return key == QLatin1String("iCloudEnabled") || key == QLatin1String("showTokenMigrator") ||
               key == QLatin1String("enableProgressbar");
    }
};
