/*
 * Keeps the application-wide flags and reaches every outside service through the Services
 * callbacks. The constructor runs the first-run check, then the migration check. Each check clears
 * its flag first, then either sets it or stores a mark in the defaults so later launches skip it.
 * Every setter emits only when the value really changes. When the no-interaction timer fires, it
 * stops the countdown and hides both progress bars.
 */
#include "app/shell/Globals.h"

#include "framework/AssignChanged.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QUuid>

namespace {

const QString isFirstRunKey = QStringLiteral("isFirstRun");
const QString isMigratedKey = QStringLiteral("isMigrated");
const QString appUUIDKey = QStringLiteral("appUUID");
const QString launchCounterKey = QStringLiteral("AppLaunchCounter");

} // namespace

Globals::Globals(Services services, Clock& clock, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_clock(clock),
      m_noInteractionTimer(clock.createTimer([this] { noInteractionTimerFired(); }))
{
    checkFirstRun();
    checkMigration();
}

Globals::~Globals() = default;

void Globals::setToolbarShowProgress(bool show)
{
    if (assignChanged(m_toolbarShowProgress, show))
        Q_EMIT toolbarShowProgressChanged(show);
}

void Globals::setMainWindowShowProgress(bool show)
{
    if (assignChanged(m_mainWindowShowProgress, show))
        Q_EMIT mainWindowShowProgressChanged(show);
}

void Globals::setIsFirstRun(bool firstRun)
{
    if (assignChanged(m_isFirstRun, firstRun))
        Q_EMIT isFirstRunChanged(firstRun);
}

void Globals::setNeedsMigration(bool needed)
{
    if (assignChanged(m_needsMigration, needed))
        Q_EMIT needsMigrationChanged(needed);
}

void Globals::checkFirstRun()
{
    setIsFirstRun(false);
    // A count below 0 means the list was never loaded; loading first makes the count below
    // meaningful.
    if (m_services.tokensLoaded() < 0)
        m_services.loadTokens();
    auto& defaults = *m_services.defaults;
    if (defaults.contains(isFirstRunKey))
        return;
    // The mark is stored only when tokens exist, so a launch with an empty list is a first run
    // again next time.
    if (m_services.tokensLoaded() < 1)
        setIsFirstRun(true);
    else if (!defaults.set(isFirstRunKey, 1))
        qWarning("the first-run mark could not be stored");
}

void Globals::checkMigration()
{
    setNeedsMigration(false);
    auto& defaults = *m_services.defaults;
    if (defaults.contains(isMigratedKey))
        return;
    // The callback may be empty and is tested first. When legacy items are found, no mark is
    // stored, so the offer stays until some other step changes that.
    if (m_services.legacyTokensFound && m_services.legacyTokensFound())
        setNeedsMigration(true);
    else if (!defaults.set(isMigratedKey, true))
        qWarning("the migration mark could not be stored");
}

void Globals::startNoInteractionTimer()
{
    // Once a main window has been shown, a pending timer is stopped instead of started.
    if (m_services.mainWindowShown && m_services.mainWindowShown()) {
        m_noInteractionTimer->stop();
        return;
    }
    // One-shot; starting again replaces a pending one.
    m_noInteractionTimer->start(m_clock.now() + noInteractionDelay, 0);
}

void Globals::stopNoInteractionTimer()
{
    m_noInteractionTimer->stop();
}

void Globals::noInteractionTimerFired()
{
    if (m_services.stopCountdown)
        m_services.stopCountdown();
    setToolbarShowProgress(false);
    setMainWindowShowProgress(false);
}

QString Globals::appUUID(UserDefaults& defaults)
{
    // A fresh id is made on every call, even when one is already stored.
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!defaults.contains(appUUIDKey) && !defaults.set(appUUIDKey, fresh))
        qWarning("the installation id could not be stored");
    const QVariant stored = defaults.object(appUUIDKey);
    // A stored value that is not a string yields the fresh id, which is then not the one kept in
    // the defaults.
    return stored.typeId() == QMetaType::QString ? stored.toString() : fresh;
}

QString Globals::bundleShortVersionString()
{
    return QCoreApplication::applicationVersion();
}

QString Globals::bundleVersionString()
{
    return QCoreApplication::applicationVersion();
}

StoreReview::StoreReview(UserDefaults& defaults)
{
    // For example, a stored count of 4 becomes 5 and is written back.
    m_appLaunches = defaults.integer(launchCounterKey) + 1;
    if (!defaults.set(launchCounterKey, m_appLaunches))
        qWarning("the launch counter could not be stored");
}
