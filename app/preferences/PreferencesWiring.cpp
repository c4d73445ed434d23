/*
 * Makes the factory that builds the preferences view: each call assembles a PreferencesEnvironment
 * from the app context, then fills its outside effects from the device, the delegate getter and
 * shared objects, leaving empty the ones this desktop or key store cannot offer.
 */
#include "app/preferences/PreferencesWiring.h"

#include "app/device/Device.h"
#include "app/navigation/SidebarMenu.h"
#include "app/preferences/PreferencesView.h"
#include "app/preferences/prefsBlocker.h"
#include "app/shell/AppContext.h"
#include "app/shell/KeyboardEvent.h"
#include "app/shell/ShellNavigator.h"
#include "core/cloud/iCloudConnection.h"
#include "core/common/Corekin.h"

#include <QGuiApplication>
#include <QLayout>

AppDelegate::ViewFactory preferencesViewFactory(Device& device, std::function<AppDelegate*()> delegate)
{
    // The device is held by reference and must outlive the factory; the delegate is asked anew on
    // each use, and each effect does nothing when it answers null.
    return [&device, delegate = std::move(delegate)](AppContext& context, QWidget* parent) -> QWidget* {
        PreferencesEnvironment env(context.prefs, context.login, prefsBlocker::shared(), context.notificationSheet,
                                   context.defaults, context.clock, &context.keyCache);
        // Gives back the keys the main window's selected page blocks.
        env.restoreMainKeys = [&context] { context.keyboard.setBlockedKeys(context.navigator.selectedPageKeys()); };
        env.showMainWindow = [delegate] {
            if (AppDelegate* app = delegate())
                app->showMainWindow();
        };
        env.openCloudHelp = [delegate] {
            if (AppDelegate* app = delegate())
                app->openMainWindowThen([] { SidebarMenu::shared().navigate(sidebarMenuItems::enableiCloud); });
        };
        env.setCoreDeviceName = [](const QString& name) { Corekin::shared().setDeviceName(name); };
        // Only X11 lets a program grab a key for itself.
        if (QGuiApplication::platformName() == u"xcb")
            env.grabShortcut = [delegate](const QKeySequence& sequence) {
                AppDelegate* app = delegate();
                // Without a delegate the grab answers unsupported.
                return app ? app->setGlobalShortcut(sequence) : GlobalHotkey::Result::unsupported;
            };
        env.cloudFolder = device.environment().cloudAccountDir;
        env.accountStatus = [] { return iCloudConnection::shared().accountStatus(); };
        env.isAccountUsable = [] { return iCloudConnection::shared().isAccountUsable(); };
        // With the file-only key store no keyring is asked, so the callback stays empty and the
        // security page gets false.
        if (device.environment().keyStore != KeychainKey::Policy::fileOnly)
            env.keyringRefused = &KeychainKey::keyringRefused;
        // The bar runs from edge to edge.
        if (parent && parent->layout())
            parent->layout()->setContentsMargins(0, 0, 0, 0);
        // The environment moves into the view, which keeps it for its lifetime.
        return new PreferencesView(std::move(env), parent);
    };
}
