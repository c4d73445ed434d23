/*
 * Declares the shell's implementation of NavigationHost. It holds references to the shared context
 * and the device, and a callback for the delegate. The callback is used because the delegate and
 * its windows are built after the host, and it may return null.
 */
#pragma once

// What the navigation needs of the application, served by the shell's shared objects and windows.
#include "app/navigation/NavigationHost.h"

#include <functional>

class AppDelegate;
class Device;
struct AppContext;

class ShellNavigationHost final : public NavigationHost
{
public:
    // `delegate` is asked for lazily: the windows exist after the host.
    ShellNavigationHost(AppContext& context, Device& device, std::function<AppDelegate*()> delegate);

    bool isFirstRun() const override;
    void setIsFirstRun(bool firstRun) override;
    bool needsMigration() const override;
    void setMainWindowShowProgress(bool show) override;
    bool boolPreference(const QString& key) const override;
    void setBoolPreference(const QString& key, bool value) override;
    void setICloudEnabled(bool enabled) override;
    void openCloudPreferences() override;
    void startCloudSetup(QObject* context, std::function<void()> whenComplete) override;
    bool isAccountUsable() const override;
    bool canUseCloudAccount() const override;
    QString cloudAccountFolder() const override;
    void showBanner(const CKMessage& message, double seconds) override;
    void closeAboutAndPreferencesWindows() override;
    bool dropDownShowing() const override;
    void closeDropDown() override;
    void showMainWindow() override;
    void quitApplication() override;
    void showModalAlert(const ModalAlertRequest& request) override;
    QString versionLine() const override;
    std::optional<QKeySequence> dropDownShortcut() const override;

private:
    // Held by reference: the context and the device must outlive the host.
    AppContext& m_context;
    Device& m_device;
    // Asked on every call; every call site checks the result for null.
    std::function<AppDelegate*()> m_delegate;
};
