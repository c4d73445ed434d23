/*
 * Builds a ContentView over a temporary profile. The constructor registers every page and fills
 * one PageContext with pointers to the fixture's own members; makeView then hands that context and
 * the registry to a new view. The context holds plain pointers, so every member it names must
 * outlive the view.
 */
#pragma once

// The main window's content over a throw-away profile: a real token list and user defaults, a fake clock and a
// fake host standing in for the shell.
#include "app/navigation/ContentView.h"
#include "app/navigation/PageRegistry.h"
#include "app/navigation/PageRouter.h"
#include "app/navigation/SheetSelector.h"
#include "app/navigation/SidebarMenu.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenTimer.h"
#include "framework/ui/NativeAlertHost.h"
#include "framework/ui/PendingAlertPresenter.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/events/NotificationCenter.h"
#include "platform/folders/SaveFolders.h"
#include "tests/app/navigation/FakeNavigationHost.h"
#include "tests/app/navigation/TokenListHarness.h"
#include "tests/support/FakeClock.h"

#include <QTemporaryDir>
#include <memory>

class NavigationFixture : public ::testing::Test, protected TokenListHarness
{
protected:
    NavigationFixture()
    {
        registerAllPages(registry);
        SidebarMenu::Effects effects;
        // The sidebar's countdown switch drives the fixture's real TokenTimer, so tests can check
        // isRunning.
        effects.runCountdown = [this](bool run) { run ? timer.start() : timer.stop(); };
        // Deferred work runs at once inside the call instead of on a later turn.
        effects.nextTurn = [](std::function<void()> work) { work(); };
        menu.setEffects(std::move(effects));
        // Switching keychains reloads the list, as the preference model does.
        host.onSetICloudEnabled = [this](bool enabled) {
            // Uses the harness's root and list, so the token list reflects the newly chosen
            // keychain.
            root.setICloudEnabled(enabled);
            list.loadTokens();
        };
        context.menu = &menu;
        context.sheets = &sheets;
        context.host = &host;
        context.tokens = &list;
        context.timer = &timer;
        context.alerts = &alerts;
        // The presenter is shared: the context and alertHost both hold it, and tests inspect it
        // through the fixture.
        context.alertPresenter = alertPresenter;
        // The process-wide notification center, so a post in a test reaches the view.
        context.notifications = &NotificationCenter::instance();
        context.defaults = &defaults;
        context.clock = &clock;
        context.saveFolders = &saveFolders;
    }

    ContentView& makeView()
    {
        // Calling this again replaces and destroys the previous view.
        view = std::make_unique<ContentView>(context, registry);
        return *view;
    }

    QTemporaryDir dir;
    // Declared after dir because it writes a file inside that directory.
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    FakeClock clock;
    SaveFolders saveFolders{dir.path(), dir.path(), &defaults};
    TokenTimer timer{clock};
    SidebarMenu menu;
    SheetSelector sheets;
    NativeAlert alerts;
    std::shared_ptr<PendingAlertPresenter> alertPresenter = std::make_shared<PendingAlertPresenter>();
    // The application hosts the alerts, whichever window is up.
    NativeAlertHost alertHost{alerts, nullptr, alertPresenter};
    FakeNavigationHost host;
    PageRegistry registry;
    PageContext context;
    // Declared last, so it is destroyed first, before the members its context points at.
    std::unique_ptr<ContentView> view;
};
