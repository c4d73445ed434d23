#include "app/navigation/PageRouter.h"

#include "app/navigation/CloudSignInSheet.h"
#include "app/navigation/PageRegistry.h"
#include "app/navigation/PressWithin.h"
#include "app/navigation/RouterHandlers.h"
#include "app/navigation/SheetSelector.h"
#include "app/navigation/SidebarMenu.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/FocusChain.h"
#include "framework/ui/ScrollingPane.h"
#include "framework/ui/WindowCentring.h"
#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

PageRouter::PageRouter(const PageContext& context, const PageRegistry& registry, QWidget* parent)
    : QWidget(parent), m_context(context), m_registry(registry),
      m_handlers(new RouterHandlers(*context.menu, *context.host, this)), m_pane(ScrollingPane::fill(*this)),
      m_layout(new QVBoxLayout(m_pane->widget()))
{
    m_context.registry = &registry;
    setObjectName(QStringLiteral("pageRouter"));
    setAccessibleName(tr("Page"));
    setMinimumWidth(340);
    // Pages are laid out for this least width; a bar across it for the few points the vertical bar takes would
    // only cover the bottom row.
    m_pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    connect(context.menu, &SidebarMenu::selectedMenuChanged, this, &PageRouter::showSelected);
    connect(m_handlers, &RouterHandlers::alertNoCloudAccountChanged, this, &PageRouter::showSignInSheet);
    if (context.sheets) {
        connect(context.sheets, &SheetSelector::activeSheetChanged, this, [this, sheets = context.sheets] {
            if (!sheets->activeSheet())
                m_handlers->startSheetsClosed();
        });
    }

    NotificationCenter& center = context.notifications ? *context.notifications : NotificationCenter::instance();
    center.observe(Notification::tokenMessage, this,
                   [this](const QVariant& object) { m_handlers->showCloudMessage(object); });
    center.observe(Notification::CloudAccountChanged, this,
                   [this](const QVariant&) { m_handlers->checkCloudAccount(); });
    center.observe(Notification::keychainSwitch, this,
                   [this](const QVariant& object) { m_handlers->promptMigration(object); });
    if (context.preferences)
        connect(context.preferences, &PreferencesUIModel::iCloudEnabledChanged, m_handlers,
                &RouterHandlers::keychainChosen);

    // Clicks anywhere in the pane give it the user's attention, without taking them from the controls inside.
    PressWithin::watch(this, [menu = context.menu] { menu->setCurrentPage(splitpanePages::content); });
    showSelected();
}

PageRouter::~PageRouter() = default;

void PageRouter::setBanner(QWidget* banner)
{
    if (m_banner) {
        m_banner->hide();
        m_banner->deleteLater();
    }
    m_banner = banner;
    if (!banner)
        return;
    banner->setParent(this);
    banner->setGeometry(0, 0, width(), banner->height());
    banner->raise();
    banner->show();
}

void PageRouter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_banner)
        m_banner->resize(width(), m_banner->height());
}

void PageRouter::showSelected()
{
    if (m_building) {
        if (!m_rebuildQueued) {
            m_rebuildQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_rebuildQueued = false;
                showSelected();
            });
        }
        return;
    }
    const sidebarMenuItems page = m_context.menu->selectedMenu();
    if (m_page && page == m_shownPage)
        return;

    // A page that goes while it has the keyboard (a form saved, a link followed) hands it to the next page's first
    // control, and so does a window where nothing has it; a sidebar that has it keeps it.
    const QWidget* focus = window()->focusWidget();
    const bool pageHadKeyboard = !focus || (m_page && m_page->isAncestorOf(focus));
    // The old page may be the caller (a button on it navigated), so it goes at the next turn.
    if (m_page) {
        m_layout->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    // One pane scrolls every page.
    m_pane->toTop();
    m_building = true;
    m_shownPage = page;
    // Inside the pane that scrolls a page taller than a small screen leaves room for.
    m_page = m_registry.build(page, m_context, m_layout->parentWidget());
    m_building = false;
    m_layout->addWidget(m_page, 1);
    m_page->show();
    if (pageHadKeyboard)
        FocusChain::enter(m_page);
    if (m_banner)
        m_banner->raise();
    Q_EMIT pageShown(page);
}

bool PageRouter::focusNextPrevChild(bool next)
{
    // Qt passes the keyboard along the window's chain when the control holding it is hidden or disabled: out of a
    // page that goes, or out of a form whose Clear greys itself, into the sidebar. It stays in the page instead.
    QWidget* focus = window()->focusWidget();
    if (m_page && focus && m_page->isAncestorOf(focus) && (!focus->isVisible() || !focus->isEnabled())) {
        FocusChain::enter(m_page);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void PageRouter::showSignInSheet(bool shown)
{
    if (!shown) {
        if (m_signInSheet) {
            m_signInSheet->close();
            m_signInSheet->deleteLater();
        }
        return;
    }
    if (m_signInSheet || m_sheetWaitsForWindow)
        return;
    // Centred on its window, so it waits until the window is in place.
    if (window()->windowHandle() && !window()->windowHandle()->isExposed()) {
        m_sheetWaitsForWindow = true;
        WindowCentring::whenOnScreen(*window(), this, [this] {
            m_sheetWaitsForWindow = false;
            showSignInSheet(m_handlers->alertNoCloudAccount());
        });
        return;
    }
    auto* sheet = new CloudSignInSheet(*m_context.host, window());
    m_signInSheet = sheet;
    connect(sheet, &CloudSignInSheet::closeRequested, m_handlers,
            [this] { m_handlers->setAlertNoCloudAccount(false); });
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}
