/*
 * Decides when the start-up page is done and where the window goes next. start() finishes at once
 * when the cloud preference is off. Otherwise it arms a timeout and asks the host to set up the
 * cloud. Whichever comes first, the set-up's callback or the timeout, runs finish. m_finished
 * makes finish act only once and turns the later arrival into a no-op. finish goes back to a
 * waiting import review if there is one, and otherwise loads the list and picks tokens or welcome.
 */
#include "app/navigation/StartupFlow.h"

#include "app/AppLog.h"
#include "app/navigation/NavigationHost.h"
#include "app/navigation/SidebarMenu.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenUIModel.h"
#include "platform/dispatch/Clock.h"

#include <QCoreApplication>

StartupFlow::StartupFlow(TokenUIModel& tokens, SidebarMenu& menu, NavigationHost& host, Clock& clock,
                         NativeAlert* alerts, QObject* parent)
    : QObject(parent), m_tokens(tokens), m_menu(menu), m_host(host), m_clock(clock), m_alerts(alerts),
      m_timeout(clock.createTimer([this] { timedOut(); }))
{
}

StartupFlow::~StartupFlow() = default;

void StartupFlow::finishInitialisation(TokenUIModel& tokens, SidebarMenu& menu)
{
    // A negative count means the list was never loaded; only then is it loaded.
    if (tokens.tokensLoaded() < 0)
        tokens.loadTokens();
    // An empty list leads to welcome, e.g. a fresh install with no tokens.
    menu.navigate(tokens.tokenListIds().isEmpty() ? sidebarMenuItems::welcome : sidebarMenuItems::tokens);
}

void StartupFlow::start()
{
    if (!m_host.boolPreference(QStringLiteral("iCloudEnabled"))) {
        finish();
        return;
    }
    // The deadline is absolute: the clock's now plus 15 seconds.
    m_timeout->start(m_clock.now() + setupTimeoutSeconds, 0);
    // The callback may still arrive after the timeout; finish then ignores it.
    m_host.startCloudSetup(this, [this] { setupComplete(); });
}

QString StartupFlow::subtitle(bool iCloudEnabled)
{
    return iCloudEnabled ? QCoreApplication::translate("StartupFlow", "Loading the  Cloud Keychain")
                         : QCoreApplication::translate("StartupFlow", "Loading the  Local Keychain");
}

void StartupFlow::setupComplete()
{
    finish();
}

void StartupFlow::timedOut()
{
    // Once set-up has finished the flow, a late timeout warns and alerts nothing.
    if (m_finished)
        return;
    qCWarning(lcApp) << "cloud set-up gave no answer within" << setupTimeoutSeconds << "s; starting without it";
    if (m_alerts) {
        m_alerts->showManual(
            QCoreApplication::translate("StartupFlow", "Cloud not available"),
            QCoreApplication::translate("StartupFlow",
                                        "Your cloud account did not answer in time, so Orvane started without it."),
            QCoreApplication::translate("StartupFlow",
                                        "Changes are shared with your other devices once the account answers again. "
                                        "Check the cloud account folder if this keeps happening."),
            std::nullopt, std::nullopt);
    }
    finish();
}

void StartupFlow::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // Stopped so that a timeout armed by start() cannot fire after the flow is done.
    m_timeout->stop();
    // A waiting review takes precedence over the tokens and welcome choice, but the list is still
    // loaded if it never was.
    if (m_reviewWaiting && m_reviewWaiting()) {
        if (m_tokens.tokensLoaded() < 0)
            m_tokens.loadTokens();
        m_menu.navigate(sidebarMenuItems::inExport, 0, true);
        return;
    }
    // The same step is available as a static function for callers outside this flow.
    finishInitialisation(m_tokens, m_menu);
}
