#pragma once

// The application object: holds the shared models the windows hand down, builds them on the GUI thread in start-up
// order, and attaches the application delegate.
#include "app/shell/AppDelegate.h"
#include "app/shell/ShellNavigator.h"

#include <QObject>
#include <QPointer>
#include <memory>

class AboutWindow;
class Device;
class Globals;
class KeyCache;
class KeyMonitor;
class KeyboardEvent;
class NotificationSheet;
class ShellNavigationHost;
class SidebarNavigator;
class StoreReview;
class iCloudConnector;
struct AppContext;

class OrvaneApp : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrvaneApp)

public:
    // Given parts replace the defaults: the navigation's sidebar and pages.
    struct Parts
    {
        std::unique_ptr<ShellNavigator> navigator;
        AppDelegate::Views views;
        AppDelegate::ImportHandler importer;
    };

    OrvaneApp(Device& device, Parts parts, QObject* parent = nullptr);
    ~OrvaneApp() override;

    // Shows the first screen; `trayAvailable` false keeps the main window up.
    void start(bool trayAvailable);

    [[nodiscard]] AppDelegate& delegate() { return *m_delegate; }
    [[nodiscard]] AppContext& context() { return *m_context; }

private:
    void startUp();
    void wireNavigation(AppDelegate::Views& views);
    void buildAboutWindow();

    Device& m_device;
    std::unique_ptr<ShellNavigator> m_navigator;
    SidebarNavigator* m_sidebarNavigator = nullptr;
    std::unique_ptr<ShellNavigationHost> m_host;
    std::unique_ptr<KeyCache> m_keyCache;
    std::unique_ptr<KeyboardEvent> m_keyboard;
    std::unique_ptr<NotificationSheet> m_notificationSheet;
    std::unique_ptr<Globals> m_globals;
    std::unique_ptr<StoreReview> m_storeReview;
    std::unique_ptr<iCloudConnector> m_connector;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<AppDelegate> m_delegate;
    KeyMonitor* m_keyMonitor = nullptr;
    // Owned by the delegate; the About page brings it forward too.
    QPointer<AboutWindow> m_about;
};
