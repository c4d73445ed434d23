#pragma once

// The main window's detail pane: shows the selected page, built fresh on entry and destroyed on exit; marks the
// pane as the one with the user's attention when it is clicked; listens for change messages, account changes and
// keychain switches. A page change asked for while a page is being built is shown on the next turn.
#include "app/navigation/PageContext.h"
#include "app/navigation/SidebarMenuItems.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class PageRegistry;
class QVBoxLayout;
class RouterHandlers;
class ScrollingPane;

class PageRouter : public QWidget
{
    Q_OBJECT

public:
    PageRouter(const PageContext& context, const PageRegistry& registry, QWidget* parent = nullptr);
    ~PageRouter() override;

    // The page on screen and the page it shows.
    [[nodiscard]] QWidget* currentPageWidget() const { return m_page; }
    [[nodiscard]] sidebarMenuItems shownPage() const { return m_shownPage; }
    [[nodiscard]] RouterHandlers& handlers() const { return *m_handlers; }

    // The change-message banner, laid over the top edge of the page and in front of it, across the pane's width at
    // the banner's own height; a new one replaces (and deletes) the old, null removes it.
    void setBanner(QWidget* banner);
    [[nodiscard]] QWidget* banner() const { return m_banner; }

Q_SIGNALS:
    // A page came on screen.
    void pageShown(sidebarMenuItems page);

protected:
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSelected();
    void showSignInSheet(bool shown);

    PageContext m_context;
    const PageRegistry& m_registry;
    RouterHandlers* m_handlers;
    ScrollingPane* m_pane;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_banner;
    QPointer<QWidget> m_page;
    QPointer<QDialog> m_signInSheet;
    sidebarMenuItems m_shownPage = sidebarMenuItems::none;
    bool m_building = false;
    bool m_rebuildQueued = false;
    bool m_sheetWaitsForWindow = false;
};
