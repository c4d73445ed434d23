/*
 * Folds bursts of list loads into at most one action each guard period. A load while the guard
 * timer is idle acts at once and arms the timer. A load while it runs only marks work as pending.
 * When the timer fires, quiet acts once if something is pending and arms the timer again. Example:
 * loads at 0, 0.3 and 0.6 seconds act at 0 and at 1.0; the guard then runs to 2.0 and fires with
 * nothing pending.
 */
#include "app/navigation/TokenListWatch.h"

#include "app/navigation/SidebarMenu.h"
#include "core/storage/TokenUIModel.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "platform/dispatch/Clock.h"

TokenListWatch::TokenListWatch(TokenUIModel& tokens, SidebarMenu& menu, std::function<bool()> isFirstRun, Clock& clock,
                               QObject* parent)
    : QObject(parent), m_tokens(tokens), m_menu(menu), m_isFirstRun(std::move(isFirstRun)), m_clock(&clock),
      m_guard(clock.createTimer([this] { quiet(); }))
{
    connect(&tokens, &TokenUIModel::tokensLoadedChanged, this, &TokenListWatch::listLoaded);
}

TokenListWatch::~TokenListWatch() = default;

void TokenListWatch::listLoaded()
{
    // An active guard means a recent action, so this load waits for the guard to end.
    if (m_guard->isActive()) {
        m_pending = true;
        return;
    }
    act();
    m_guard->start(m_clock->now() + guardSeconds, 0);
}

void TokenListWatch::quiet()
{
    if (!m_pending)
        return;
    m_pending = false;
    act();
    // Rearmed so that loads arriving just after this action are folded too.
    m_guard->start(m_clock->now() + guardSeconds, 0);
}

void TokenListWatch::act()
{
    // During the first run the sheet decides the start, so nothing is done.
    if (m_isFirstRun && m_isFirstRun())
        return;
    // A non-empty list only has its selection repaired; an empty one may lead to welcome.
    if (!m_tokens.tokenListIds().isEmpty())
        m_tokens.repairSelection();
    else if (emptiedListLeaves(m_menu, m_review))
        m_menu.navigate(sidebarMenuItems::welcome);
}

bool TokenListWatch::emptiedListLeaves(const SidebarMenu& menu, const ImportExportUIModel* review)
{
    switch (menu.selectedMenu()) {
    case sidebarMenuItems::addToken:
    case sidebarMenuItems::editToken:
        return false;
    case sidebarMenuItems::inExport:
        // Leaves the import page only when there is no review or it holds no rows.
        return !review || review->totalRows() == 0;
    default:
        return true;
    }
}
