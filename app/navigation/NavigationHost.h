#pragma once

// What navigation needs of the application around it: the shared application state, the preferences, the cloud
// start-up, the windows and the modal alert. The start-up wiring implements it over the real shared objects;
// tests implement it over fakes. Every operation runs on the main thread.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class CKMessage;

// A modal alert with ordered buttons and an optional "don't ask again" box, whose action runs before the button's.
// A button without an action only closes the alert; "Cancel" is what Escape and closing choose.
struct ModalAlertRequest
{
    struct Button
    {
        QString label;
        std::function<void()> action;
    };
    QString title;
    QString message;
    QString explanation;
    QList<Button> buttons;
    QString suppressionLabel;
    std::function<void()> suppressionAction;
    // The alert closes as Cancel would when this object goes; null: it stays until answered.
    QObject* withdrawnWith = nullptr;
};

class NavigationHost
{
public:
    virtual ~NavigationHost() = default;

    // Shared application state.
    [[nodiscard]] virtual bool isFirstRun() const = 0;
    virtual void setIsFirstRun(bool firstRun) = 0;
    [[nodiscard]] virtual bool needsMigration() const = 0;
    virtual void setMainWindowShowProgress(bool show) = 0;

    // Preferences, read when used. Setting one stores it, announces the change and saves.
    [[nodiscard]] virtual bool boolPreference(const QString& key) const = 0;
    virtual void setBoolPreference(const QString& key, bool value) = 0;
    // The preference model's keychain switch, with all its effects (reload, "keychainSwitch", start-up page).
    virtual void setICloudEnabled(bool enabled) = 0;
    // Brings the preferences window up on its cloud page.
    virtual void openCloudPreferences() = 0;

    // Cloud start-up: starts the chain and calls `whenComplete` each time the set-up turns complete, as long as
    // `context` lives.
    virtual void startCloudSetup(QObject* context, std::function<void()> whenComplete) = 0;
    [[nodiscard]] virtual bool isAccountUsable() const = 0;
    // Asks the account itself, at once, whether this device has a cloud account it can use; the answer above may
    // not have come yet.
    [[nodiscard]] virtual bool canUseCloudAccount() const = 0;
    // The folder that holds the cloud account, for the sign-in sheet's instructions.
    [[nodiscard]] virtual QString cloudAccountFolder() const = 0;
    // The message banner over the page.
    virtual void showBanner(const CKMessage& message, double seconds) = 0;

    // Windows and the application.
    virtual void closeAboutAndPreferencesWindows() = 0;
    [[nodiscard]] virtual bool dropDownShowing() const = 0;
    virtual void closeDropDown() = 0;
    virtual void showMainWindow() = 0;
    virtual void quitApplication() = 0;
    virtual void showModalAlert(const ModalAlertRequest& request) = 0;
    // Short version and build number, for the welcome page.
    [[nodiscard]] virtual QString versionLine() const = 0;
    // The global shortcut that shows the drop-down; none where the desktop lets no program take a key, so the user
    // binds `orvane --toggle` instead.
    [[nodiscard]] virtual std::optional<QKeySequence> dropDownShortcut() const = 0;
};
