/*
 * Registers the factory that builds the keychain migration page for its sidebar item. The factory
 * uses the migrator from the context, or else the installed shared one. It builds no page without
 * a migrator or alerts. When the context holds an alert presenter, the page gets its own MacAlert;
 * otherwise it uses the shared one.
 */
#include "app/migration/MigrationPages.h"

#include "app/migration/KeychainMigrationView.h"
#include "app/migration/KeychainMigrator.h"
#include "app/navigation/PageRegistry.h"
#include "framework/ui/MacAlert.h"

#include <memory>

void registerMigrationPages(PageRegistry& registry)
{
    registry.add(sidebarMenuItems::migrator, [](const PageContext& context, QWidget* parent) -> QWidget* {
        KeychainMigrator* migrator = context.migrator ? context.migrator() : nullptr;
        if (!migrator && KeychainMigrator::isInstalled())
            migrator = &KeychainMigrator::shared();
        if (!migrator || !context.alerts)
            return nullptr;
        if (!context.alertPresenter)
            return new KeychainMigrationView(*migrator, *context.alerts, MacAlert::shared(), context.menu, parent,
                                             context.tokens);
        // The page's own modal presenter lives as long as the page.
        auto modal = std::make_shared<MacAlert>(context.alertPresenter);
        auto* view =
            new KeychainMigrationView(*migrator, *context.alerts, *modal, context.menu, parent, context.tokens);
        // The empty lambda holds a copy of the shared pointer, so the alert lives until the view
        // is destroyed.
        QObject::connect(view, &QObject::destroyed, [modal] {});
        return view;
    });
}
