#include "QueueScheduleRun.h"

#include "core/cloud/iCloudMessageQueue.h"
#include "core/common/Corekin.h"
#include "platform/events/NotificationCenter.h"
#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

namespace {

constexpr double mergeWait = 15;
constexpr double hashWait = 75;
// A run that has not settled by then is stuck.
constexpr double giveUpAt = 5000;

QString hashOf(int change)
{
    return QStringLiteral("h%1").arg(change);
}

class Run
{
public:
    explicit Run(const QueueSchedule& schedule) : m_schedule(schedule)
    {
        for (int k = 0; k < int(schedule.changes.size()); ++k) {
            const FakeClock madeAt(m_start + schedule.changes[k].createdAt);
            m_messages.emplace_back(QStringLiteral("B"), QStringLiteral("Desk"), messageTypes::edit,
                                    QStringLiteral("Token %1").arg(k), 1, hashOf(k), madeAt);
            m_changeOf[m_messages.back().id()] = k;
        }
        NotificationCenter::instance().observe(Notification::tokenMessage, &m_context,
                                               [this](const QVariant& v) { announced(v); });
    }

    QueueRunResult play()
    {
        const auto& arrivals = m_schedule.arrivals;
        size_t next = 0;
        for (;;) {
            std::optional<double> stop;
            const auto consider = [&stop](double t) { stop = stop ? std::min(*stop, t) : t; };
            if (next < arrivals.size())
                consider(arrivals[next].at);
            if (const auto due = m_clock.nextDue())
                consider(*due - m_start);
            if (m_owed)
                consider(deadline() + 0.5);
            if (!stop || *stop > giveUpAt)
                break;
            m_clock.advanceTo(m_start + *stop);
            settle();
            for (; next < arrivals.size() && arrivals[next].at <= *stop; ++next) {
                arrive(arrivals[next]);
                settle();
            }
            checkDeadline();
        }
        if (m_clock.nextDue())
            fault("still waiting on a timer at the end");
        if (m_queue.message() || m_queue.isMerging() || m_queue.isPolling())
            fault("not idle at the end");
        m_result.log = m_log.str();
        return std::move(m_result);
    }

private:
    [[nodiscard]] double now() const { return m_clock.now() - m_start; }
    [[nodiscard]] double deadline() const { return m_lastLive + mergeWait + hashWait; }

    [[nodiscard]] int listHolds() const
    {
        int held = 0;
        for (int k = 1; k < int(m_schedule.changes.size()); ++k)
            if (m_schedule.changes[k].listAt <= now())
                held = std::max(held, k);
        return held;
    }

    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    void arrive(const ScheduledArrival& a)
    {
        switch (a.kind) {
        case Arrival::live:
            m_log << "  " << now() << ": live push of change " << a.change << "\n";
            if (a.change > m_told) {
                m_owed = std::max(m_owed.value_or(0), a.change);
                m_lastLive = now();
            }
            m_queue.queueMessage(m_messages[a.change]);
            break;
        case Arrival::catchUp:
            m_log << "  " << now() << ": catch-up finds change " << a.change << "\n";
            if (m_owed)
                m_owed = std::max(*m_owed, a.change);
            m_queue.handleStartupMessage(m_messages[a.change], {});
            break;
        case Arrival::reconnect: {
            m_log << "  " << now() << ": reconnect reporting change " << a.change << "\n";
            m_owed.reset();
            const CKMessage reconnect(QStringLiteral("B"), QStringLiteral("Desk"), messageTypes::reconnect, {}, 0,
                                      hashOf(a.change), m_clock);
            m_queue.queueMessage(reconnect);
            break;
        }
        }
    }

    void announced(const QVariant& object)
    {
        if (!object.canConvert<CKMessage>()) {
            fault("announced without a change");
            return;
        }
        const auto found = m_changeOf.find(object.value<CKMessage>().id());
        if (found == m_changeOf.end()) {
            fault("announced a message that is no change (a reconnect)");
            return;
        }
        const int k = found->second;
        m_log << "  " << now() << ": ANNOUNCED change " << k << "\n";
        m_result.announced.push_back({now(), k});
        if (std::count_if(m_result.announced.begin(), m_result.announced.end(),
                          [k](const QueueAnnouncement& a) { return a.change == k; }) > 1)
            fault("change " + std::to_string(k) + " announced twice");
        else if (k < m_told)
            fault("change " + std::to_string(k) + " announced after the newer change " + std::to_string(m_told));
        if (listHolds() != k && now() != deadline())
            fault("change " + std::to_string(k) + " announced while the list holds change " +
                  std::to_string(listHolds()) + ", before the hash wait ran out");
        m_told = std::max(m_told, k);
        if (m_owed && m_told >= *m_owed)
            m_owed.reset();
    }

    void checkDeadline()
    {
        if (m_owed && now() > deadline()) {
            std::ostringstream due;
            due << deadline();
            fault("change " + std::to_string(*m_owed) + " not announced by " + due.str() +
                  " (newest announced: " + std::to_string(m_told) + ")");
            m_owed.reset();
        }
    }

    void fault(const std::string& what)
    {
        std::ostringstream line;
        line << "at " << now() << ": " << what;
        m_log << "  FAULT " << line.str() << "\n";
        m_result.faults.push_back(line.str());
    }

    const QueueSchedule& m_schedule;
    FakeClock m_clock;
    const double m_start = m_clock.now();
    Corekin m_root;
    std::vector<CKMessage> m_messages;
    std::map<QString, int> m_changeOf;
    std::ostringstream m_log;
    iCloudMessageQueue m_queue{{[this] { m_log << "  " << now() << ": reload, list holds " << listHolds() << "\n"; },
                                [this] { return hashOf(listHolds()); }},
                               m_root,
                               m_clock};
    QObject m_context;
    QueueRunResult m_result;

    // The oracle: the newest change announced, and the change a banner is owed for since the last live push.
    int m_told = 0;
    std::optional<int> m_owed;
    double m_lastLive = -1000;
};

} // namespace

QueueRunResult runQueueSchedule(const QueueSchedule& schedule)
{
    return Run(schedule).play();
}
