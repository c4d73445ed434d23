/*
 * Carries out the shell's navigation on a SidebarMenu. Shell pages are mapped to sidebar menu
 * items and page keys to keycodes, then each request is handed to the menu. The sidebar widget is
 * held through a QPointer, so it can go away first.
 */
#include "app/shell/SidebarNavigator.h"

#include "app/navigation/SidebarMenu.h"
#include "app/navigation/TokenListWatch.h"

sidebarMenuItems SidebarNavigator::pageFor(ShellPage page)
{
    switch (page) {
    case ShellPage::tokens:
        return sidebarMenuItems::tokens;
    case ShellPage::inExport:
        return sidebarMenuItems::inExport;
    case ShellPage::addToken:
        return sidebarMenuItems::addToken;
    case ShellPage::migrator:
        return sidebarMenuItems::migrator;
    case ShellPage::loading:
        return sidebarMenuItems::loading;
    case ShellPage::faq:
        return sidebarMenuItems::faq;
    case ShellPage::welcome:
        return sidebarMenuItems::welcome;
    }
    // Reached only by a value outside the listed pages; it falls back to the token list.
    return sidebarMenuItems::tokens;
}

Keycode SidebarNavigator::keycodeFor(PageKey key)
{
    switch (key) {
    case PageKey::returnKey:
        return Keycode::returnKey;
    case PageKey::enter:
        return Keycode::enter;
    case PageKey::escape:
        return Keycode::escape;
    case PageKey::upArrow:
        return Keycode::upArrow;
    case PageKey::downArrow:
        return Keycode::downArrow;
    case PageKey::leftArrow:
        return Keycode::leftArrow;
    case PageKey::rightArrow:
        return Keycode::rightArrow;
    case PageKey::search:
        return Keycode::search;
    case PageKey::end:
        return Keycode::end;
    case PageKey::home:
        return Keycode::home;
    case PageKey::pageUp:
        return Keycode::pageUp;
    case PageKey::pageDown:
        return Keycode::pageDown;
    }
    // A key outside the listed ones maps to Keycode::none instead of being dropped.
    return Keycode::none;
}

QList<Keycode> SidebarNavigator::keycodesFor(const PageKeys& keys)
{
    QList<Keycode> codes;
    // One keycode per key, in the same order, so the list never grows past the reserved size.
    codes.reserve(keys.size());
    for (const PageKey key : keys)
        codes.append(keycodeFor(key));
    return codes;
}

void SidebarNavigator::navigate(ShellPage page, std::optional<int> tab, bool redirect)
{
    m_menu.navigate(pageFor(page), tab, redirect);
}

QList<Keycode> SidebarNavigator::keysOf(ShellPage page) const
{
    // The keys that page declares, whether or not it is the selected page.
    return keycodesFor(SidebarMenuItems::keys(pageFor(page)));
}

QList<Keycode> SidebarNavigator::selectedPageKeys() const
{
    return keycodesFor(SidebarMenuItems::keys(m_menu.selectedMenu()));
}

void SidebarNavigator::appDidBecomeActive()
{
    m_menu.appDidBecomeActive();
}

void SidebarNavigator::appDidEnterBackground()
{
    m_menu.appDidEnterBackground();
}

void SidebarNavigator::focusContent()
{
    // Focus moves by making the content column the split pane's current page.
    m_menu.setCurrentPage(splitpanePages::content);
}

void SidebarNavigator::toggleSidebar()
{
    // A no-op before setSidebar, or once the widget is destroyed and the QPointer is null.
    if (m_sidebar)
        m_sidebar->setVisible(!m_sidebar->isVisible());
}

void SidebarNavigator::tokenListEmptied()
{
    // TokenListWatch decides from the menu and the import review; the page changes to welcome only
    // when it says the emptied list leaves.
    if (TokenListWatch::emptiedListLeaves(m_menu, m_review))
        m_menu.navigate(sidebarMenuItems::welcome);
}
