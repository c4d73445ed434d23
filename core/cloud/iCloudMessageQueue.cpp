#include "core/cloud/iCloudMessageQueue.h"

#include "core/cloud/CloudSyncLog.h"
#include "core/common/Corekin.h"
#include "platform/assembly/SharedInstance.h"
#include "platform/dispatch/Clock.h"
#include "platform/events/NotificationCenter.h"

namespace {

bool hasHash(const CKMessage& m)
{
    return m.hashCheck && !m.hashCheck->isEmpty();
}

// The kinds that change the list, so their hash is worth waiting for.
bool waitsForHash(const CKMessage& m)
{
    switch (m.type) {
    case messageTypes::drop:
    case messageTypes::new_:
    case messageTypes::delete_:
    case messageTypes::edit:
    case messageTypes::reconnect:
        return hasHash(m);
    default:
        return false;
    }
}

// Another change made after `than`; the same change found twice is not newer.
bool isNewer(const CKMessage& m, const CKMessage& than)
{
    return m.id() != than.id() && m.creationDate() > than.creationDate();
}

// Of two changes less than a quiet spell apart only one gets a banner; on a busy machine this line tells where the
// other one's went. Types and times only: a message's text names a token. A reconnect takes the place of whatever is
// held, which may have been made after it.
void logGivingWay(const CKMessage& gone, const CKMessage& taker)
{
    const qint64 ms = gone.creationDate().msecsTo(taker.creationDate());
    const QString name = QStringLiteral("\"%1\"").arg(rawValue(taker.type));
    const QString apart = QString::number(double(qAbs(ms)) / 1000.0, 'f', 1);
    const QString taken = ms > 0   ? QStringLiteral("the newer %1, created %2 s later").arg(name, apart)
                          : ms < 0 ? QStringLiteral("the older %1, created %2 s earlier").arg(name, apart)
                                   : QStringLiteral("%1, created at the same moment").arg(name);
    qCDebug(lcCloud).noquote()
        << QStringLiteral("merged change messages: \"%1\" gives way to %2").arg(rawValue(gone.type), taken);
}

} // namespace

iCloudMessageQueue::iCloudMessageQueue(TokenListSource list, const Corekin& root, Clock& clock, QObject* parent)
    : QObject(parent), m_list(std::move(list)), m_root(root), m_clock(clock)
{
    m_mergeTimer = m_clock.createTimer([this] { processMessage(); });
    m_hashCheckTimer = m_clock.createTimer([this] { attempt(); });
}

iCloudMessageQueue::~iCloudMessageQueue() = default;

iCloudMessageQueue& iCloudMessageQueue::shared()
{
    return SharedInstance<iCloudMessageQueue>::get("iCloudMessageQueue");
}

void iCloudMessageQueue::install(iCloudMessageQueue* queue)
{
    SharedInstance<iCloudMessageQueue>::install(queue);
}

bool iCloudMessageQueue::isMerging() const
{
    return std::holds_alternative<Merging>(m_state);
}

bool iCloudMessageQueue::isPolling() const
{
    return std::holds_alternative<Polling>(m_state);
}

void iCloudMessageQueue::queueMessage(const CKMessage& m)
{
    if (m.type == messageTypes::reconnect) {
        reconnect(m);
        return;
    }
    if (alreadyTold(m)) {
        qCDebug(lcCloud) << "change already announced, or older than one that was:" << m.id();
        return;
    }
    // A catch-up may hold a newer change than this push (its own push missed or still on the way): the banner
    // tells of that one.
    const std::optional<CKMessage> held = heldChange();
    const CKMessage newest = held && isNewer(*held, m) ? *held : m;
    if (held && held->id() != m.id())
        logGivingWay(newest.id() == m.id() ? *held : m, newest);
    runLater(abandonCatchUp());
    enter(Merging{newest});
    m_mergeTimer->start(m_clock.now() + mergeTimerInterval, 0);
}

void iCloudMessageQueue::processMessage()
{
    const std::optional<CKMessage> held = message();
    runLater(abandonCatchUp());
    if (!held) {
        enter(Idle{});
        return;
    }
    if (waitsForHash(*held)) {
        enter(Polling{*held, 0, true, {}});
        attempt();
        return;
    }
    enter(Idle{});
    announce(*held);
}

void iCloudMessageQueue::handleStartupMessage(const CKMessage& m, std::function<void()> action)
{
    NotificationCenter::instance().post(startupMessageNotification, QVariant::fromValue(m));
    // A banner is due: it should tell of the newest change, so a newer catch-up takes the live message's place and
    // its remaining wait. That wait reloads the list anyway, so the catch-up's action need not wait for it.
    auto* merging = std::get_if<Merging>(&m_state);
    auto* polling = std::get_if<Polling>(&m_state);
    if ((merging && merging->message) || (polling && polling->announce)) {
        CKMessage& held = merging ? *merging->message : polling->message;
        if (isNewer(m, held)) {
            logGivingWay(held, m);
            held = m;
        }
        runLater(std::move(action));
        return;
    }
    // Another catch-up is already waiting for a change at least as new (a reconnect's wait gives way).
    if (polling && polling->message.type != messageTypes::reconnect && !isNewer(m, polling->message)) {
        runLater(std::move(action));
        return;
    }
    runLater(abandonCatchUp());
    startCatchUp(m, std::move(action));
}

void iCloudMessageQueue::reconnect(const CKMessage& m)
{
    // It replaces what is held (announced never); the sender only tells what its list now hashes to.
    if (const std::optional<CKMessage> held = heldChange())
        logGivingWay(*held, m);
    runLater(abandonCatchUp());
    if (waitsForHash(m)) {
        enter(Polling{m, 0, false, {}});
        attempt();
    } else if (auto* merging = std::get_if<Merging>(&m_state)) {
        merging->message.reset();
    } else {
        enter(Idle{});
    }
}

void iCloudMessageQueue::startCatchUp(const CKMessage& m, std::function<void()> action)
{
    if (hasHash(m)) {
        enter(Polling{m, 0, false, std::move(action)});
        attempt();
        return;
    }
    if (action) {
        enter(Held{m});
        runLater(std::move(action));
    } else {
        enter(Idle{});
    }
}

void iCloudMessageQueue::attempt()
{
    if (!isPolling())
        return;
    if (m_list.loadTokens)
        m_list.loadTokens();
    const QString hash = m_list.listHash ? m_list.listHash() : QString();
    auto* polling = std::get_if<Polling>(&m_state);
    if (!polling)
        return;
    if (m_root.appStateError != appStateErrors::ok) {
        qCInfo(lcCloud) << "hash check stopped: the token list did not load";
        enter(Held{polling->message});
        return;
    }
    // A present but empty hash never matches: such a message waits out every attempt.
    if (!polling->message.hashCheck || *polling->message.hashCheck == hash || polling->attempt >= maxHashCheck) {
        finishWait();
        return;
    }
    ++polling->attempt;
    m_hashCheckTimer->start(m_clock.now() + hashPollInterval, 0);
}

void iCloudMessageQueue::finishWait()
{
    Polling done = std::move(std::get<Polling>(m_state));
    if (done.announce) {
        enter(Idle{});
        announce(done.message);
    } else if (done.action) {
        enter(Held{done.message});
        runLater(std::move(done.action));
    } else {
        enter(Idle{});
    }
}

void iCloudMessageQueue::announce(const CKMessage& m)
{
    if (m.type == messageTypes::reconnect)
        return;
    if (alreadyTold(m)) {
        qCDebug(lcCloud) << "not announcing a change already announced, or older than one that was:" << m.id();
        return;
    }
    m_told = m;
    qCDebug(lcCloud) << "announcing change" << m.id();
    QMetaObject::invokeMethod(
        this, [m] { NotificationCenter::instance().post(tokenMessageNotification, QVariant::fromValue(m)); },
        Qt::QueuedConnection);
}

bool iCloudMessageQueue::alreadyTold(const CKMessage& m) const
{
    return m_told && (m.id() == m_told->id() || m_told->creationDate() > m.creationDate());
}

std::function<void()> iCloudMessageQueue::abandonCatchUp()
{
    auto* polling = std::get_if<Polling>(&m_state);
    if (!polling || polling->announce)
        return {};
    return std::exchange(polling->action, {});
}

void iCloudMessageQueue::runLater(std::function<void()> action)
{
    if (action)
        QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

void iCloudMessageQueue::enter(State next)
{
    m_state = std::move(next);
    // Whoever enters a waiting state arms its timer afresh.
    m_mergeTimer->stop();
    m_hashCheckTimer->stop();
}

std::optional<CKMessage> iCloudMessageQueue::message() const
{
    return std::visit(
        [](const auto& s) -> std::optional<CKMessage> {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Idle>)
                return std::nullopt;
            else
                return s.message;
        },
        m_state);
}

std::optional<CKMessage> iCloudMessageQueue::heldChange() const
{
    std::optional<CKMessage> held = message();
    if (held && held->type == messageTypes::reconnect)
        return std::nullopt;
    return held;
}
