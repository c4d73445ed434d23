/*
 * Builds the bundle of models and callbacks that token views use from a page context, and
 * registers factories for the token list, countdown bar, add page and edit page, plus a maker for
 * the drop-down list. Each factory first checks, through complete(), that the required shared
 * models are present and returns null otherwise. It then builds a fresh services bundle with
 * tokenViewServices() for the widget it creates. Optional pieces of the context (host, menu,
 * login) leave their callbacks unset when absent, so the views must tolerate empty std::function
 * members.
 */
#include "app/tokens/TokenPages.h"

#include "app/importexport/ImportDropTarget.h"
#include "app/navigation/NavigationHost.h"
#include "app/navigation/PageRegistry.h"
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/WelcomePage.h"
#include "app/tokens/AddTokenView.h"
#include "app/tokens/CountdownBar.h"
#include "app/tokens/DropDownTokenList.h"
#include "app/tokens/EditTokenView.h"
#include "app/tokens/TokenListView.h"
#include "core/common/Corekin.h"
#include "core/token/EmptyTokenModel.h"
#include "framework/importexport/QRImage.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/ui/SaveDialog.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/folders/SaveFolders.h"

#include <QApplication>

TokenViewServices tokenViewServices(const PageContext& context)
{
    TokenViewServices services;
    services.tokenUI = context.tokens;
    services.timer = context.timer;
    services.sleep = context.sleep;
    services.clock = context.clock;
    services.alert = context.alerts;
    services.form = &EmptyTokenModel::shared();
    services.keyCache = context.keyCache;
    // Captured by pointer, so preferences are read live at each call; with no defaults object the
    // reader returns an invalid QVariant and TokenPreferences falls back to its built-in table.
    UserDefaults* defaults = context.defaults;
    services.prefs =
        TokenPreferences([defaults](const QString& key) { return defaults ? defaults->object(key) : QVariant(); });
    NavigationHost* host = context.host;
    SidebarMenu* menu = context.menu;
    // Without a host the drop-down and main-window callbacks stay empty.
    if (host) {
        services.dropDownShown = [host] { return host->dropDownShowing(); };
        services.closeDropDown = [host] { host->closeDropDown(); };
        // The other windows are closed before the main window is shown.
        services.openMainWindow = [host] {
            host->closeAboutAndPreferencesWindows();
            host->showMainWindow();
        };
    }
    if (menu) {
        services.showEditPage = [menu] {
            menu->setCurrentPage(splitpanePages::content);
            menu->navigate(sidebarMenuItems::editToken);
        };
        services.showTokensPage = [menu] {
            menu->setCurrentPage(splitpanePages::content);
            menu->navigate(sidebarMenuItems::tokens);
        };
    }
    services.makeQRImage = [](const QString& text) { return makeQRImage(text); };
    SaveFolders* folders = context.saveFolders;
    // Dereferences the save folders unconditionally; the factories here only reach this after
    // complete() has checked that they are present.
    services.askSavePath = [folders](const QString& defaultName) {
        return SaveDialog::ask(
            QApplication::activeWindow(), *folders,
            {QObject::tr("Save QR Code"), defaultName, QObject::tr("PNG image (*.png)"), QStringLiteral("png")});
    };
    // Read from the shared core object at call time, not from the preferences reader.
    services.iCloudEnabled = [] { return bool(Corekin::shared().iCloudEnabled); };
    // Without a login object unlockExport stays empty.
    if (BiometricLogin* login = context.login)
        services.unlockExport = [login](std::function<void()> proceed) {
            login->authenticate(QObject::tr("export the token"), std::move(proceed));
        };
    return services;
}

namespace {

// Token views need the shared list, countdown, clock, alert presenter and the folders a QR code is saved to; without
// them nothing is built.
bool complete(const PageContext& context)
{
    return context.tokens && context.timer && context.clock && context.alerts && context.saveFolders;
}

} // namespace

DropDownTokenList* makeDropDownTokenList(const PageContext& context, QWidget* parent)
{
    if (!complete(context))
        return nullptr;
    DropDownTokenList::EmptyView welcome;
    // The welcome page is offered only when both menu and host exist; the lambda copies the
    // context so it can build the page later.
    if (context.menu && context.host)
        welcome = [context](QWidget* parent) { return new WelcomePage(context, parent); };
    return new DropDownTokenList(tokenViewServices(context), std::move(welcome), parent);
}

void registerTokenPages(PageRegistry& registry)
{
    registry.addPart(QStringLiteral("tokenList"), [](const PageContext& context, QWidget* parent) -> QWidget* {
        if (!complete(context))
            return nullptr;
        return new TokenListView(tokenViewServices(context), TokenPlace::mainWindow, parent);
    });
    registry.addPart(QStringLiteral("countdownBar"), [](const PageContext& context, QWidget* parent) -> QWidget* {
        if (!complete(context))
            return nullptr;
        return new CountdownBar(tokenViewServices(context), TokenPlace::mainWindow, parent);
    });
    registry.add(sidebarMenuItems::addToken, [](const PageContext& context, QWidget* parent) -> QWidget* {
        if (!complete(context))
            return nullptr;
        auto* form = new AddTokenView(tokenViewServices(context), parent);
        ImportDropTarget::install(form, context); // dropped token files open the import review
        return form;
    });
    registry.add(sidebarMenuItems::editToken, [](const PageContext& context, QWidget* parent) -> QWidget* {
        if (!complete(context))
            return nullptr;
        return new EditTokenView(tokenViewServices(context), parent);
    });
}
