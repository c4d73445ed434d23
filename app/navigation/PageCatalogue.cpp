// The one place where each folder's page factories are wired in (see PageRegistry.h).
#include "app/importexport/InExportPage.h"
#include "app/info/InfoPageCatalogue.h"
#include "app/migration/MigrationPages.h"
#include "app/navigation/DeveloperPage.h"
#include "app/navigation/PageRegistry.h"
#include "app/navigation/StartupPage.h"
#include "app/navigation/TokenPage.h"
#include "app/navigation/WelcomePage.h"
#include "app/tokens/TokenPages.h"

namespace {

// The "none" item gets a bare widget, so it shows nothing rather than the empty frame that
// PageRegistry::build falls back to.
void registerNavigationPages(PageRegistry& registry)
{
    registry.add(sidebarMenuItems::none, [](const PageContext&, QWidget* parent) { return new QWidget(parent); });
    registry.add(sidebarMenuItems::loading, [](const PageContext& context, QWidget* parent) -> QWidget* {
        return new StartupPage(context, parent);
    });
    registry.add(sidebarMenuItems::welcome, [](const PageContext& context, QWidget* parent) -> QWidget* {
        return new WelcomePage(context, parent);
    });
    registry.add(sidebarMenuItems::tokens, [](const PageContext& context, QWidget* parent) -> QWidget* {
        // The token page reads the registry from context.registry, which the router sets before
        // building, to build the parts it hosts.
        return new TokenPage(context, *context.registry, parent);
    });
#ifndef NDEBUG
    // Only builds without NDEBUG have the developer page, and without a key-value store the
    // factory returns null, so the registry shows the empty frame instead.
    registry.add(sidebarMenuItems::test, [](const PageContext& context, QWidget* parent) -> QWidget* {
        return context.keyValues ? new DeveloperPage(*context.keyValues, parent) : nullptr;
    });
#endif
}

} // namespace

void registerAllPages(PageRegistry& registry)
{
    // Every folder adds to the same registry; a later add for the same page replaces the earlier
    // factory, so this order settles any clash.
    registerNavigationPages(registry);
    registerInfoPages(registry);
    registerTokenPages(registry);
    registerMigrationPages(registry);
    registerImportExportPages(registry);
}
