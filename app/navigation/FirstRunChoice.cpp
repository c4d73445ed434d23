#include "app/navigation/FirstRunChoice.h"

#include "app/navigation/NavigationHost.h"
#include "app/navigation/SheetSelector.h"
#include "framework/AssignChanged.h"
#include "platform/defaults/UserDefaults.h"

FirstRunChoice::FirstRunChoice(NavigationHost& host, UserDefaults& defaults, SheetSelector& sheets)
    : m_host(host), m_defaults(defaults), m_sheets(sheets)
{
}

void FirstRunChoice::appear()
{
    // Offering the cloud keychain where no account can be used would lead straight to the sign-in sheet.
    choose(m_host.boolPreference(QStringLiteral("iCloudEnabled")) && m_host.canUseCloudAccount());
}

void FirstRunChoice::choose(bool iCloud)
{
    if (!assignChanged(m_iCloudKeychain, iCloud))
        return;
    m_host.setICloudEnabled(iCloud);
}

void FirstRunChoice::getStarted()
{
    m_defaults.set(QStringLiteral("isFirstRun"), 1);
    m_host.setIsFirstRun(false);
    m_sheets.setActiveSheet(std::nullopt);
}
