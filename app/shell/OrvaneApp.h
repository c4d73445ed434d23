#pragma once

// The composition root: over a Device (the platform edges) it builds every application part in start-up order, on
// the GUI thread, and attaches the application delegate. main() and the in-process end-to-end tests assemble the
// program through this one class; nothing of it can be swapped.
#include "app/shell/AppDelegate.h"

#include <QObject>
#include <memory>

class AfterFirstFrame;
class BackgroundSleep;
class Device;
class Globals;
class NativeAlertHost;
class KeyCapture;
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
    explicit OrvaneApp(Device& device, QObject* parent = nullptr);
    ~OrvaneApp() override;

    // Shows the first screen; `trayAvailable` false keeps the main window up.
    void start(bool trayAvailable);

    [[nodiscard]] AppDelegate& delegate() { return *m_delegate; }
    [[nodiscard]] AppContext& context() { return *m_context; }

private:
    void startUp();
    [[nodiscard]] AppDelegate::Views views();
    [[nodiscard]] AppDelegate::ImportHandler importer();
    void setUpAboutWindow();
    void readBothKeychains();

    Device& m_device;
    std::unique_ptr<SidebarNavigator> m_navigator;
    std::unique_ptr<ShellNavigationHost> m_host;
    std::unique_ptr<KeyCapture> m_keys;
    std::unique_ptr<AfterFirstFrame> m_afterFirstFrame;
    std::unique_ptr<NotificationSheet> m_notificationSheet;
    std::unique_ptr<NativeAlertHost> m_alertHost;
    std::unique_ptr<Globals> m_globals;
    std::unique_ptr<StoreReview> m_storeReview;
    std::unique_ptr<iCloudConnector> m_connector;
    std::unique_ptr<BackgroundSleep> m_sleep;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<AppDelegate> m_delegate;
};
