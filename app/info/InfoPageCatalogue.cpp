/*
 * Maps each sidebar case to an information page name through one table, and registers one builder
 * per table row with the page registry. Each builder calls InfoPages::build with its row's name
 * and with actions made afresh from the page context it is given, so links, the About action and
 * the cloud account status reach the pages through the shared models. pageFor and nameOf search
 * the same table in opposite directions.
 */
#include "app/info/InfoPageCatalogue.h"

#include "app/AppLog.h"
#include "app/info/InfoActions.h"
#include "app/info/InfoPages.h"
#include "app/navigation/PageContext.h"
#include "app/navigation/PageRegistry.h"
#include "app/navigation/SidebarMenu.h"
#include "core/cloud/iCloudConnection.h"

#include <utility>

namespace {

// Page names are the sidebar case names.
constexpr std::pair<sidebarMenuItems, const char*> pageNames[] = {
    {sidebarMenuItems::about, "about"},
    {sidebarMenuItems::sendFeedback, "sendFeedback"},
    {sidebarMenuItems::changelog, "changelog"},
    {sidebarMenuItems::legal, "legal"},
    {sidebarMenuItems::privacypolicy, "privacypolicy"},
    {sidebarMenuItems::termsofuse, "termsofuse"},
    {sidebarMenuItems::faq, "faq"},
    {sidebarMenuItems::glossary, "glossary"},
    {sidebarMenuItems::whatisOrvane, "whatisOrvane"},
    {sidebarMenuItems::secretStored, "secretStored"},
    {sidebarMenuItems::howtoBackup, "howtoBackup"},
    {sidebarMenuItems::faqConfigiCloud, "faqConfigiCloud"},
    {sidebarMenuItems::whatis2FA, "whatis2FA"},
    {sidebarMenuItems::bestPractice, "bestPractice"},
    {sidebarMenuItems::isKeychainSafe, "isKeychainSafe"},
    {sidebarMenuItems::appFamily, "appFamily"},
    {sidebarMenuItems::enableiCloud, "enableiCloud"},
    {sidebarMenuItems::faqTheKeychains, "faqTheKeychains"},
};

} // namespace

namespace InfoPageCatalogue {

std::optional<sidebarMenuItems> pageFor(const QString& name)
{
    // Linear, case-sensitive search: "faq" gives sidebarMenuItems::faq, while "FAQ" or any name
    // absent from the table gives nullopt.
    for (const auto& [page, pageName] : pageNames)
        if (name == QLatin1String(pageName))
            return page;
    return std::nullopt;
}

QString nameOf(sidebarMenuItems page)
{
    for (const auto& [p, pageName] : pageNames)
        if (p == page)
            return QLatin1String(pageName);
    // A case with no row in the table gives an empty string.
    return {};
}

InfoActions actions(const PageContext& context)
{
    InfoActions a;
    // The menu is copied out of the context when the actions are made. A link whose name is not in
    // the table, or a context with no menu, logs a warning instead of navigating.
    a.navigate = [menu = context.menu](const QString& name) {
        const auto page = pageFor(name);
        if (menu && page)
            menu->navigate(*page);
        else
            qCWarning(lcApp) << "information page link leads nowhere:" << name;
    };
    a.showAbout = context.showAbout;
    // Without a cloud connection the status is nullopt, so the pages see no account status.
    a.accountStatus = [cloud = context.cloud]() -> std::optional<CKAccountStatus> {
        return cloud ? cloud->accountStatus() : std::nullopt;
    };
    return a;
}

} // namespace InfoPageCatalogue

void registerInfoPages(PageRegistry& registry)
{
    for (const auto& [page, name] : pageNames) {
        // The name becomes a QString once, at registration. The actions are built again from
        // whatever context each call passes in.
        registry.add(page, [name = QString::fromLatin1(name)](const PageContext& context, QWidget* parent) {
            return InfoPages::build(name, InfoPageCatalogue::actions(context), parent);
        });
    }
}
