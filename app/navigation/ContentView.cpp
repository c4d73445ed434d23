/*
 * Lays out the sidebar, a vertical hairline and the page router in one row, with the router taking
 * all extra width. A subtitle is re-emitted after every page the router shows.
 */
#include "app/navigation/ContentView.h"

#include "app/navigation/PageRegistry.h"
#include "app/navigation/PageRouter.h"
#include "framework/ui/Divider.h"

#include <QHBoxLayout>

ContentView::ContentView(const PageContext& context, const PageRegistry& registry,
                         SidebarView::SheetFactory migrationSheet, QWidget* parent)
    : QWidget(parent), m_sidebar(new SidebarView(context, std::move(migrationSheet), this)),
      m_router(new PageRouter(context, registry, this))
{
    setObjectName(QStringLiteral("contentView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sidebar);
    layout->addWidget(Divider::hairline(this, Qt::Vertical));
    layout->addWidget(m_router, 1);

    // After the router, since a page may give its own subtitle.
    connect(m_router, &PageRouter::pageShown, this, [this] { Q_EMIT subtitleChanged(subtitle()); });
}

QString ContentView::subtitle() const
{
    // A shown page with a non-empty window title gives the subtitle; with no page widget, or an
    // empty title, the sidebar heading of the shown page is used.
    if (QWidget* page = m_router->currentPageWidget(); page && !page->windowTitle().isEmpty())
        return page->windowTitle();
    return SidebarMenuItems::heading(m_router->shownPage());
}

const PageRegistry& ContentView::defaultRegistry()
{
    // This standard registry is the one used when the caller passes none.
    return PageRegistry::standard();
}
