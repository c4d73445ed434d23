#pragma once

// What the main window shows once unlocked: the sidebar (150 wide) beside the page router (at least 340 wide).
// The window hosts it and shows subtitleChanged as the page's heading.
#include "app/navigation/PageContext.h"
#include "app/navigation/SidebarView.h"

#include <QWidget>

class PageRegistry;
class PageRouter;

class ContentView : public QWidget
{
    Q_OBJECT

public:
    ContentView(const PageContext& context, const PageRegistry& registry = defaultRegistry(),
                SidebarView::SheetFactory migrationSheet = {}, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {505, 530}; }
    [[nodiscard]] SidebarView& sidebar() const { return *m_sidebar; }
    [[nodiscard]] PageRouter& router() const { return *m_router; }
    // The selected page's heading, or the page's own subtitle.
    [[nodiscard]] QString subtitle() const;

    static const PageRegistry& defaultRegistry();

Q_SIGNALS:
    void subtitleChanged(const QString& subtitle);

private:
    SidebarView* m_sidebar;
    PageRouter* m_router;
};
