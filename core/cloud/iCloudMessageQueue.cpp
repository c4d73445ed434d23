#include "core/cloud/iCloudMessageQueue.h"

#include "core/cloud/CloudSyncLog.h"
#include "core/common/Corekin.h"
#include "platform/assembly/SharedInstance.h"
#include "platform/dispatch/Clock.h"
#include "platform/events/NotificationCenter.h"

namespace {

// The kinds that change the list, so their hash is worth waiting for.
bool waitsForHash(const CKMessage& m)
{
    switch (m.type) {
    case messageTypes::drop:
    case messageTypes::new_:
    case messageTypes::delete_:
    case messageTypes::edit:
    case messageTypes::reconnect:
        return m.hashCheck && !m.hashCheck->isEmpty();
    default:
        return false;
    }
}

} // namespace

iCloudMessageQueue::iCloudMessageQueue(TokenListSource list, const Corekin& root, Clock& clock, QObject* parent)
    : QObject(parent), m_list(std::move(list)), m_root(root), m_clock(clock)
{
    // Both timers are one-shot; a stopped timer is a cleared one.
    m_mergeTimer = m_clock.createTimer([this] {
        processMessage();
        m_mergeTimer->stop();
    });
    m_hashCheckTimer = m_clock.createTimer([this] { pollHashCheck(m_nextAttempt, m_pollCompletion); });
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
    return m_mergeTimer->isActive();
}

bool iCloudMessageQueue::isPolling() const
{
    return m_hashCheckTimer->isActive();
}

void iCloudMessageQueue::queueMessage(const CKMessage& m)
{
    message = m;
    if (m.type == messageTypes::reconnect) {
        processMessage();
        return;
    }
    m_mergeTimer->start(m_clock.now() + 15.0, 0);
}

void iCloudMessageQueue::processMessage()
{
    if (!message)
        return;
    if (waitsForHash(*message)) {
        m_liveWaiting = true;
        pollHashCheck(0, [this] { dispatchMessage(); });
    } else {
        dispatchMessage();
    }
}

void iCloudMessageQueue::dispatchMessage()
{
    m_liveWaiting = false;
    const std::optional<CKMessage> taken = std::exchange(message, std::nullopt);
    if (taken && taken->type == messageTypes::reconnect)
        return;
    QMetaObject::invokeMethod(
        this,
        [taken] {
            NotificationCenter::instance().post(tokenMessageNotification,
                                                taken ? QVariant::fromValue(*taken) : QVariant());
        },
        Qt::QueuedConnection);
}

void iCloudMessageQueue::pollHashCheck(int attempt, std::function<void()> completion)
{
    if (m_list.loadTokens)
        m_list.loadTokens();
    const QString hash = m_list.listHash ? m_list.listHash() : QString();
    const std::optional<QString> wanted = message ? message->hashCheck : std::nullopt;
    m_hashCheckTimer->stop();
    if (m_root.appStateError != appStateErrors::ok) {
        qCInfo(lcCloud) << "hash check stopped: the token list did not load";
        m_liveWaiting = false;
        return;
    }
    if (!wanted || *wanted == hash || attempt > 14) {
        QMetaObject::invokeMethod(this, std::move(completion), Qt::QueuedConnection);
        return;
    }
    m_nextAttempt = attempt + 1;
    m_pollCompletion = std::move(completion);
    m_hashCheckTimer->start(m_clock.now() + 5.0, 0);
}

void iCloudMessageQueue::handleStartupMessage(const CKMessage& m, std::function<void()> action)
{
    NotificationCenter::instance().post(startupMessageNotification, QVariant::fromValue(m));
    // A live message that is merging or waiting for its hash is announced as it came: the catch-up's message may be
    // older (its query can run before the live record was saved), and taking over the poll would hand its completion
    // to the catch-up. The live wait reloads the list anyway.
    if (liveMessageInFlight()) {
        if (action)
            QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
        return;
    }
    message = m;
    // Without an action the catch-up only reloads the list. A live message queued during the catch-up (often the
    // very change found here) must still be announced, so it is not cleared with it.
    std::function<void()> completion = action ? std::move(action) : std::function<void()>([this] {
        if (!liveMessageInFlight())
            message.reset();
    });
    if (m.hashCheck && !m.hashCheck->isEmpty())
        pollHashCheck(0, std::move(completion));
    else
        completion();
}

bool iCloudMessageQueue::liveMessageInFlight() const
{
    return message && (isMerging() || m_liveWaiting);
}
