/*
 * Returns the factory the sidebar calls with its page context. The factory builds a
 * MigrateTokensSheet whose model services come from that context and from the captured migrator.
 * The migrator is captured by reference, so it must outlive the factory; setNeedsMigration is
 * copied into it.
 */
#include "app/migration/ConversionSheetFactory.h"

#include "app/migration/MigrateTokensSheet.h"
#include "app/navigation/NavigationHost.h"
#include "app/navigation/SheetSelector.h"
#include "framework/preferences/PreferencesUIModel.h"

SidebarView::SheetFactory conversionSheetFactory(Migrator& migrator, std::function<void(bool)> setNeedsMigration)
{
    return [&migrator, setNeedsMigration](const PageContext& context, QWidget* parent) -> QDialog* {
        // Missing any of host, defaults, sheets or alerts yields no sheet; preferences alone may
        // be absent.
        if (!context.host || !context.defaults || !context.sheets || !context.alerts)
            return nullptr;
        NavigationHost* host = context.host;
        SheetSelector* sheets = context.sheets;
        // Closing the sheet clears the active sheet selection, and a keychain choice goes through
        // the host's iCloud switch.
        ConversionSheetModel::Services services{migrator,
                                                *context.alerts,
                                                *context.defaults,
                                                setNeedsMigration,
                                                [sheets] { sheets->setActiveSheet(std::nullopt); },
                                                [host](bool iCloud) { host->setICloudEnabled(iCloud); }};
        auto* sheet =
            new MigrateTokensSheet(std::move(services), host->boolPreference(QStringLiteral("iCloudEnabled")), parent);
        // Without a preferences model, the sheet does not follow keychain switches made elsewhere.
        if (context.preferences)
            QObject::connect(context.preferences, &PreferencesUIModel::iCloudEnabledChanged, sheet,
                             &MigrateTokensSheet::keychainSwitched);
        return sheet;
    };
}
