#include "app/importexport/InExportVisit.h"

#include "app/navigation/SidebarMenu.h"
#include "framework/importexport/ImportExportUIModel.h"

InExportVisit::InExportVisit(SidebarMenu* menu, ImportExportUIModel& model, std::function<void(int tab)> showTab,
                             QObject* parent)
    : QObject(parent), m_menu(menu), m_model(model), m_showTab(std::move(showTab))
{
    if (!m_menu)
        return;
    takeTabRequest();
    if (!m_menu->redirect())
        m_model.clearImport();
    m_menu->setRedirect(false);
    connect(m_menu, &SidebarMenu::tabSelectChanged, this, &InExportVisit::takeTabRequest);
    // The lists were built for the page already showing, which keeps them; left set, the request would make a later
    // visit from the sidebar keep what it must throw away.
    connect(m_menu, &SidebarMenu::redirectChanged, this, [this](bool redirect) {
        if (redirect)
            m_menu->setRedirect(false);
    });
    connect(m_menu, &SidebarMenu::selectedMenuChanged, this, [this](sidebarMenuItems page) {
        if (page != sidebarMenuItems::inExport)
            left(page);
    });
}

void InExportVisit::takeTabRequest()
{
    const std::optional<int> tab = m_menu->tabSelect();
    if (!tab)
        return;
    m_menu->setTabSelect(std::nullopt);
    if (m_showTab)
        m_showTab(*tab);
}

void InExportVisit::left(sidebarMenuItems to)
{
    // The page goes later; from here on the requests belong to the next visit.
    disconnect(m_menu, nullptr, this, nullptr);
    // The start-up page, shown again after a keychain choice, leads back to a waiting review.
    if (!m_keepReviewOnLeave && to != sidebarMenuItems::loading)
        m_model.clearImport();
}
