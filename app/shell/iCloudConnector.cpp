/*
 * Runs set-up as a chain of calls: startSetup, connectAccount, pollAccount until the account
 * answers, continueIfAccountUsable, setupStoreAndNotifications, then finishSetup. The steps meant
 * for once per process are guarded by flags that stay set across runs, so a later run repeats only
 * what is left. m_running and m_rerunRequested fold any number of requests made during a run into
 * one more run.
 */
#include "app/shell/iCloudConnector.h"

#include "app/AppLog.h"
#include "framework/AssignChanged.h"

iCloudConnector::iCloudConnector(Services services, Clock& clock, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_clock(clock),
      m_pollTimer(clock.createTimer([this] { pollAccount(); }))
{
}

iCloudConnector::~iCloudConnector() = default;

void iCloudConnector::setSetupComplete(bool complete)
{
    if (assignChanged(m_setupComplete, complete))
        Q_EMIT setupCompleteChanged(complete);
}

void iCloudConnector::startSetup()
{
    // A request during a run, including one made while pollAccount waits on its timer, only marks
    // a rerun; finishSetup starts it.
    if (m_running) {
        m_rerunRequested = true;
        return;
    }
    m_running = true;
    m_rerunRequested = false;
    if (m_services.resetStateMessageThrottle)
        m_services.resetStateMessageThrottle();
    connectAccount();
}

void iCloudConnector::connectAccount()
{
    if (m_setupCloudAccount) {
        // Later runs use the status stored so far; the refresh answers in the background.
        m_services.refreshAccountStatus();
        continueIfAccountUsable();
        return;
    }
    // Only the first run sets a deadline; later runs take the branch above and never wait.
    m_waitDeadline = m_clock.elapsed() + accountWaitTimeout;
    pollAccount();
}

void iCloudConnector::pollAccount()
{
    // Example: started at elapsed 5.0, this polls every 0.01 s until the account answers or
    // elapsed reaches 15.0.
    if (!m_services.accountAnswered() && m_clock.elapsed() < m_waitDeadline) {
        m_pollTimer->start(m_clock.now() + accountPollInterval, 0);
        return;
    }
    if (!m_services.accountAnswered()) {
        qCWarning(lcApp) << "the cloud account did not answer within" << accountWaitTimeout << "s; going on without it";
        Q_EMIT accountWaitTimedOut();
    }
    // Set after a timeout too, so no later run waits for the account again.
    m_setupCloudAccount = true;
    continueIfAccountUsable();
}

void iCloudConnector::continueIfAccountUsable()
{
    // With the cloud switched off nothing is written to the account: no version entry, no zone, no subscription.
    if (m_services.isAccountUsable() && m_services.cloudEnabled())
        setupStoreAndNotifications();
    finishSetup();
}

void iCloudConnector::setupStoreAndNotifications()
{
    // Starting the store and publishing the version happen once per process, even when later runs
    // come back here to retry notifications.
    if (!m_KVStoreSet) {
        m_services.startKeyValueStore();
        m_services.publishVersion();
        m_KVStoreSet = true;
    }
    if (!m_services.isRegisteredForRemoteNotifications())
        return;
    if (!m_setupNotifications) {
        // A failed set-up is tried again by the next run instead of being taken as done.
        m_setupNotifications = m_services.setUpNotifications();
        if (!m_setupNotifications) {
            qCWarning(lcApp) << "the change-message zone or subscription could not be set up; retrying next time";
            return;
        }
    }
    m_services.handleStateMessage();
}

void iCloudConnector::finishSetup()
{
    // Completion is reported 0.3 s later and only with the cloud on; with it off this run leaves
    // m_setupComplete as it was.
    if (m_services.cloudEnabled())
        m_clock.after(completionDelay, this, [this] { setSetupComplete(true); });
    if (!m_versionChecked) {
        m_services.checkCompanionVersion();
        m_versionChecked = true;
    }
    m_services.startNoInteractionTimer();
    // Cleared before the rerun check, so startSetup begins the queued run instead of queueing it
    // again.
    m_running = false;
    if (m_rerunRequested)
        startSetup();
}

void iCloudConnector::handleStateMessageIfReady()
{
    // The change message is asked for only after a completed set-up whose zone and subscription
    // were made.
    if (m_services.cloudEnabled() && m_setupComplete && m_setupNotifications)
        m_services.handleStateMessage();
}
