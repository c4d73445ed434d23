/*
 * Every page change funnels into navigate(page). It updates the selection, signalling only a real
 * change, and then calls the injected effects, skipping any that are empty. Backgrounding saves
 * and clears the attended pane; activation restores it at once and defers the effects to the next
 * event-loop turn.
 */
#include "app/navigation/SidebarMenu.h"

#include "framework/AssignChanged.h"
#include "platform/dispatch/MainQueue.h"

#include <QPointer>

SidebarMenu::SidebarMenu(Effects effects, QObject* parent) : QObject(parent), m_effects(std::move(effects)) {}

SidebarMenu::~SidebarMenu() = default;

SidebarMenu& SidebarMenu::shared()
{
    static auto* menu = new SidebarMenu;
    return *menu;
}

const QHash<sidebarMenuItems, QList<sidebarMenuItems>>& SidebarMenu::submenuGroups()
{
    using P = sidebarMenuItems;
    // Each group lists its head first. isActive lights any member's row while another member of
    // the same group is selected; for example, with glossary selected, isActive(faq) is true.
    static const QHash<P, QList<P>> groups{
        {P::tokens, {P::tokens, P::addToken, P::editToken}},
        {P::legal, {P::legal, P::privacypolicy, P::termsofuse}},
        {P::faq,
         {P::faq, P::glossary, P::whatisOrvane, P::secretStored, P::howtoBackup, P::whatis2FA, P::bestPractice,
          P::isKeychainSafe, P::enableiCloud, P::faqTheKeychains, P::faqConfigiCloud}},
    };
    return groups;
}

void SidebarMenu::navigate(sidebarMenuItems page)
{
    if (m_selectedMenu != page) {
        m_selectedMenu = page;
        Q_EMIT selectedMenuChanged(page);
    }
    // Keys and countdown are applied even when the page did not change, so a repeated navigate
    // installs them again.
    if (m_effects.installBlockedKeys)
        m_effects.installBlockedKeys(SidebarMenuItems::keys(page));
    if (m_effects.runCountdown)
        m_effects.runCountdown(page == sidebarMenuItems::tokens);
}

void SidebarMenu::navigate(sidebarMenuItems page, std::optional<int> tab, bool redirect)
{
    // Tab and redirect are set before the selection changes, so listeners of selectedMenuChanged
    // already see them.
    if (tab)
        setTabSelect(tab);
    if (redirect)
        setRedirect(true);
    navigate(page);
}

bool SidebarMenu::isActive(sidebarMenuItems item) const
{
    if (m_selectedMenu == item)
        return true;
    for (const QList<sidebarMenuItems>& members : submenuGroups()) {
        if (members.contains(item) && members.contains(m_selectedMenu))
            return true;
    }
    return false;
}

void SidebarMenu::appDidEnterBackground()
{
    // A second call before the next activation must not forget the pane to restore.
    if (m_currentPage != splitpanePages::none)
        m_lastActivePage = m_currentPage;
    setCurrentPage(splitpanePages::none);
    // The countdown stops only when the sleep preference holds, and backgroundSleep is read only
    // if it is present.
    if (m_effects.backgroundSleep && m_effects.backgroundSleep() && m_effects.runCountdown)
        m_effects.runCountdown(false);
}

void SidebarMenu::appDidBecomeActive()
{
    // The pane is restored only when backgrounding cleared it; the saved pane is then forgotten,
    // so a later activation does not restore it again.
    if (m_currentPage == splitpanePages::none) {
        setCurrentPage(m_lastActivePage);
        m_lastActivePage = splitpanePages::none;
    }
    // The QPointer skips the deferred work if the menu is destroyed before it runs.
    nextTurn([menu = QPointer<SidebarMenu>(this)] {
        if (!menu)
            return;
        if (menu->m_effects.showMainWindowProgress)
            menu->m_effects.showMainWindowProgress();
        if (menu->m_effects.installBlockedKeys)
            menu->m_effects.installBlockedKeys(SidebarMenuItems::keys(menu->m_selectedMenu));
        if (menu->m_effects.runCountdown)
            menu->m_effects.runCountdown(true);
    });
}

void SidebarMenu::setCurrentPage(splitpanePages page)
{
    if (assignChanged(m_currentPage, page))
        Q_EMIT currentPageChanged(page);
}

void SidebarMenu::setTabSelect(std::optional<int> tab)
{
    if (assignChanged(m_tabSelect, tab))
        Q_EMIT tabSelectChanged();
}

void SidebarMenu::setRedirect(bool redirect)
{
    if (assignChanged(m_redirect, redirect))
        Q_EMIT redirectChanged(redirect);
}

void SidebarMenu::nextTurn(std::function<void()> work)
{
    if (m_effects.nextTurn)
        m_effects.nextTurn(std::move(work));
    else
        MainQueue::async(std::move(work));
}
