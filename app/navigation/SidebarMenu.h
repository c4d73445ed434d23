#pragma once

// The main window's navigation model: the selected page, the pane that has the user's attention, and the one
// operation every page change goes through. The effects of a change (swallowed keys, the countdown, the
// countdown bar) are handed in, so the model runs without a window.
#include "app/navigation/SidebarMenuItems.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

// The pane of the main window that has the user's attention.
enum class splitpanePages { none, navigation, content };

class SidebarMenu : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarMenu)

public:
    struct Effects
    {
        // Replaces the key filter's list as a whole.
        std::function<void(const PageKeys&)> installBlockedKeys;
        // Starts (true) or stops (false) the shared countdown.
        std::function<void(bool)> runCountdown;
        // The preference "appToBackgroundSleep", read when it is needed.
        std::function<bool()> backgroundSleep;
        // Shows the main window's countdown bar again after an activation.
        std::function<void()> showMainWindowProgress;
        // Runs work at the next turn of the main event loop; MainQueue::async when empty.
        std::function<void(std::function<void()>)> nextTurn;
    };

    explicit SidebarMenu(Effects effects = {}, QObject* parent = nullptr);
    ~SidebarMenu() override;

    // The process-wide model; the start-up wiring installs its effects.
    static SidebarMenu& shared();
    void setEffects(Effects effects) { m_effects = std::move(effects); }

    // Selects the page, installs its keys, and runs the countdown only on the tokens page. Repeating a call
    // repeats the effects.
    void navigate(sidebarMenuItems page);
    // The same, first asking the page for `tab` (when given); `redirect` tells the page that the user was sent there
    // with work pending, so it keeps what it holds.
    void navigate(sidebarMenuItems page, std::optional<int> tab, bool redirect);
    // Whether the sidebar row of `item` is lit: its own page, or a page of the same group.
    [[nodiscard]] bool isActive(sidebarMenuItems item) const;
    void appDidEnterBackground();
    void appDidBecomeActive();

    [[nodiscard]] sidebarMenuItems selectedMenu() const { return m_selectedMenu; }
    [[nodiscard]] splitpanePages currentPage() const { return m_currentPage; }
    [[nodiscard]] splitpanePages lastActivePage() const { return m_lastActivePage; }
    [[nodiscard]] std::optional<int> tabSelect() const { return m_tabSelect; }
    [[nodiscard]] bool redirect() const { return m_redirect; }

    void setCurrentPage(splitpanePages page);
    void setTabSelect(std::optional<int> tab);
    void setRedirect(bool redirect);

    // Pages that light up the row of their group's first member.
    static const QHash<sidebarMenuItems, QList<sidebarMenuItems>>& submenuGroups();

Q_SIGNALS:
    // Each only on a real change.
    void selectedMenuChanged(sidebarMenuItems page);
    void currentPageChanged(splitpanePages page);
    void tabSelectChanged();
    void redirectChanged(bool redirect);

private:
    void nextTurn(std::function<void()> work);

    Effects m_effects;
    sidebarMenuItems m_selectedMenu = sidebarMenuItems::loading;
    splitpanePages m_currentPage = splitpanePages::navigation;
    splitpanePages m_lastActivePage = splitpanePages::none;
    std::optional<int> m_tabSelect;
    bool m_redirect = false;
};
