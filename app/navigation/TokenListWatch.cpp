#include "app/navigation/TokenListWatch.h"

#include "app/navigation/SidebarMenu.h"
#include "core/storage/TokenUIModel.h"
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
    m_guard->start(m_clock->now() + guardSeconds, 0);
}

void TokenListWatch::act()
{
    if (m_isFirstRun && m_isFirstRun())
        return;
    if (!m_tokens.tokenListIds().isEmpty())
        m_tokens.repairSelection();
    else if (!(m_reviewWaiting && m_reviewWaiting()) && !formKeptOpen())
        m_menu.navigate(sidebarMenuItems::welcome);
}

bool TokenListWatch::formKeptOpen() const
{
    const sidebarMenuItems page = m_menu.selectedMenu();
    return m_tokens.closedKeychain() && (page == sidebarMenuItems::addToken || page == sidebarMenuItems::editToken);
}
