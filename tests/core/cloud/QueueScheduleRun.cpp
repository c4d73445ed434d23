/*
 * Plays one QueueSchedule against the real iCloudMessageQueue on a FakeClock and, in step, against
 * a QueueModel fed the same arrivals, comparing the two after each arrival and each timer instant.
 * Run builds a CKMessage per change and one per reconnect, maps their ids back to indices, and
 * answers the queue's reload and list-hash callbacks from the schedule's listAt times and load
 * failures. play moves to the earliest of the next arrival, the clock's timer and the model's
 * timer, hands over the arrivals marked beforeTimers, fires the timers, then hands over the rest.
 * Banners come in through NotificationCenter, where rule checks record faults; the first fault
 * ends the loop, and met counts which situations the run reached.
 */
#include "QueueScheduleRun.h"

#include "QueueModel.h"
#include "core/cloud/iCloudMessageQueue.h"
#include "core/common/Corekin.h"
#include "platform/events/NotificationCenter.h"
#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <set>
#include <sstream>

namespace {

// The span from a wait's first reload to its 16th, 5 s apart; a reload exactly this long before a
// banner marks a wait that ran out.
constexpr double hashWait = 75;
// A run that has not settled by then is stuck.
constexpr double giveUpAt = 5000;

QString hashOf(int change)
{
    // One hash per change index, so a message's hash equals the list's exactly when listHolds
    // returns that same index.
    return QStringLiteral("h%1").arg(change);
}

template <typename T> std::string listed(const std::vector<T>& items)
{
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < items.size(); ++i)
        out << (i ? ", " : "") << items[i];
    out << "]";
    return out.str();
}

const char* phaseName(QueueModel::Phase phase)
{
    // In the order of QueueModel::Phase, which the cast indexes by.
    static constexpr const char* names[] = {"idle", "merging", "polling", "holding"};
    return names[int(phase)];
}

class Run
{
public:
    explicit Run(const QueueSchedule& schedule) : m_schedule(schedule)
    {
        // Every message the run can hand over: the changes in order, then one per reconnect.
        for (int k = 0; k < int(schedule.changes.size()); ++k) {
            // A kind that changes no list but sends a hash sends the hash of the newest list
            // change made at or before it.
            const ScheduledChange& c = schedule.changes[k];
            std::optional<QString> hash;
            if (c.hash == SentHash::listHash)
                hash = hashOf(changesTheList(c.type) ? k : newestChangeBefore(c.createdAt));
            else if (c.hash == SentHash::empty)
                hash = QString();
            addMessage(c.createdAt, c.type, QStringLiteral("Token %1").arg(k), hash);
        }
        for (const auto& a : schedule.arrivals) {
            if (a.kind != Arrival::reconnect)
                continue;
            // Reconnect messages take indices after every change, in arrival order; the nth
            // reconnect arrival later picks the nth entry.
            m_reconnectOf.push_back(int(m_messages.size()));
            addMessage(a.at, messageTypes::reconnect, {}, a.withExtra ? std::optional(hashOf(a.change)) : std::nullopt);
        }
        std::vector<QueueModel::Message> modelled;
        for (const auto& m : m_messages)
            modelled.push_back({seconds(m.creationDate()), m.type, m.hashCheck});
        // Built only once every message exists; both callbacks read the clock when called, so they
        // answer for that moment.
        m_model.emplace(
            std::move(modelled), [this] { return hashOf(listHolds()); }, [this] { return listLoads(); });
        NotificationCenter::instance().observe(Notification::tokenMessage, &m_context,
                                               [this](const QVariant& v) { announced(v); });
    }

    QueueRunResult play()
    {
        const auto& arrivals = m_schedule.arrivals;
        size_t next = 0;
        // Each pass handles one instant; any fault recorded by judge or announced stops the run.
        while (m_result.faults.empty()) {
            std::optional<double> stop;
            const auto consider = [&stop](std::optional<double> t) {
                if (t)
                    stop = stop ? std::min(*stop, *t) : *t;
            };
            if (next < arrivals.size())
                consider(arrivals[next].at);
            if (const auto due = m_clock.nextDue())
                consider(*due - m_start);
            consider(m_model->nextDue());
            // With nothing left, or only beyond giveUpAt, the loop stops; a pending timer is then
            // reported after the loop.
            if (!stop || *stop > giveUpAt)
                break;
            // Only the model's timer is compared, and only to count arrivals that share a timer's
            // instant.
            const bool timerDue = m_model->nextDue() == stop;
            size_t end = next;
            // Arrivals are in time order, so all at exactly this instant are consecutive from
            // next.
            while (end < arrivals.size() && arrivals[end].at == *stop)
                ++end;
            // What comes before the timers at this instant, the timers, then what comes after them.
            m_clock.advanceToBeforeDue(m_start + *stop);
            m_model->advanceTo(*stop, true);
            for (size_t i = next; i < end; ++i)
                if (arrivals[i].beforeTimers)
                    arrive(i, timerDue);
            // Now the timers due at this instant fire on both sides.
            m_clock.advanceTo(m_start + *stop);
            m_model->advanceTo(*stop);
            settle();
            judge("after the timers");
            for (size_t i = next; i < end; ++i)
                if (!arrivals[i].beforeTimers)
                    arrive(i, timerDue);
            next = end;
        }
        // A clean run must end with neither side holding a timer.
        if (m_result.faults.empty() && (m_clock.nextDue() || m_model->nextDue()))
            fault("still waiting on a timer at the end");
        m_result.log = m_log.str();
        return std::move(m_result);
    }

private:
    [[nodiscard]] double now() const { return m_clock.now() - m_start; }
    [[nodiscard]] double seconds(const QDateTime& t) const { return double(t.toMSecsSinceEpoch()) / 1000.0 - m_start; }

    void addMessage(double createdAt, messageTypes type, const QString& text, std::optional<QString> hash)
    {
        // A clock set at the change's time gives the message that creation date.
        const FakeClock madeAt(m_start + createdAt);
        m_messages.emplace_back(QStringLiteral("B"), QStringLiteral("Desk"), type, text, 1, std::move(hash), madeAt);
        // Keyed by id so an announced or held CKMessage maps back to its index.
        m_keyOf[m_messages.back().id()] = int(m_messages.size()) - 1;
    }

    [[nodiscard]] int newestChangeBefore(double time) const
    {
        int found = 0;
        for (int k = 1; k < int(m_schedule.changes.size()); ++k)
            if (m_schedule.changes[k].createdAt <= time && changesTheList(m_schedule.changes[k].type))
                found = k;
        return found;
    }

    [[nodiscard]] int listHolds() const
    {
        int held = 0;
        for (int k = 1; k < int(m_schedule.changes.size()); ++k)
            if (m_schedule.changes[k].listAt <= now())
                held = std::max(held, k);
        return held;
    }

    [[nodiscard]] bool listLoads() const
    {
        // Each failure window is half-open: it fails at from, loads again at to.
        return std::none_of(m_schedule.loadFailures.begin(), m_schedule.loadFailures.end(),
                            [this](const LoadFailure& f) { return now() >= f.from && now() < f.to; });
    }

    void reloaded()
    {
        const bool loads = listLoads();
        // m_root goes to the queue at its construction; appStateError carries whether this
        // reload's list loaded.
        m_root.appStateError = loads ? appStateErrors::ok : appStateErrors::error;
        m_reloads.push_back(now());
        m_log << "  " << now() << ": reload, list holds " << listHolds() << (loads ? "" : ", FAILS") << "\n";
        if (!loads)
            ++m_result.met["a reload that fails"];
    }

    static void settle()
    {
        // Several passes so events posted while earlier ones are handled are delivered too.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // `atTimer`: a timer falls due at this instant too.
    void arrive(size_t index, bool atTimer)
    {
        const ScheduledArrival& a = m_schedule.arrivals[index];
        if (atTimer)
            ++m_result.met[a.beforeTimers ? "an arrival before a timer at its instant"
                                          : "an arrival after a timer at its instant"];
        switch (a.kind) {
        case Arrival::live:
            m_log << "  " << now() << ": live push of change " << a.change << "\n";
            // Only a push of a change newer than the newest announced one expects a banner.
            if (a.change > m_told)
                m_livePushUnpaid = true;
            else
                ++m_result.met["a push of a change already announced"];
            m_arrived.insert(a.change);
            m_lastPushed = std::max(m_lastPushed, a.change);
            // The queue and the model get the same arrival in the same order.
            m_queue.queueMessage(m_messages[a.change]);
            m_model->live(a.change);
            break;
        case Arrival::catchUp: {
            m_log << "  " << now() << ": catch-up finds change " << a.change << (a.withExtra ? " with an action" : "")
                  << "\n";
            countCatchUp(a);
            m_arrived.insert(a.change);
            std::function<void()> action;
            if (a.withExtra)
                action = [this, index] {
                    m_log << "  " << now() << ": action of the catch-up at arrival " << index << " runs\n";
                    m_actions.push_back({now(), int(index)});
                };
            m_queue.handleStartupMessage(m_messages[a.change], action);
            m_model->catchUp(a.change, a.withExtra ? std::optional(int(index)) : std::nullopt);
            break;
        }
        case Arrival::reconnect: {
            m_log << "  " << now() << ": reconnect reporting change " << a.change
                  << (a.withExtra ? " with its hash" : " without a hash") << "\n";
            ++m_result.met[a.withExtra ? "a reconnect with a hash" : "a reconnect without a hash"];
            // Checked before queuing, so it sees what the queue held before the reconnect.
            if (m_queue.message() && m_queue.message()->type != messageTypes::reconnect)
                ++m_result.met["a reconnect over a held change"];
            // Arrivals are visited in the order the constructor listed reconnects, so a running
            // count finds this one's message.
            const int key = m_reconnectOf[size_t(m_reconnectsSeen++)];
            m_queue.queueMessage(m_messages[size_t(key)]);
            m_model->live(key);
            break;
        }
        }
        settle();
        judge("after that arrival");
    }

    void countCatchUp(const ScheduledArrival& a)
    {
        if (a.withExtra)
            ++m_result.met["a catch-up with an action"];
        if (m_lastPushed > 0)
            ++m_result.met[a.change < m_lastPushed    ? "a catch-up older than the last push"
                           : a.change == m_lastPushed ? "a catch-up of the last push"
                                                      : "a catch-up newer than the last push"];
        const auto waiting = m_model->held();
        // Indices at or past the change count are reconnects, so only a held change qualifies.
        if (m_model->catchingUp() && waiting && *waiting < int(m_schedule.changes.size()) && *waiting > a.change)
            ++m_result.met["a catch-up behind another waiting for a newer change"];
        if (m_model->bannerWaits() && waiting && a.change > *waiting)
            ++m_result.met[m_schedule.changes[a.change].hash == SentHash::empty
                               ? "a catch-up with an empty hash takes over a banner's wait"
                               : "a catch-up takes over a banner's wait"];
    }

    void announced(const QVariant& object)
    {
        if (!object.canConvert<CKMessage>()) {
            fault("announced without a change");
            return;
        }
        const auto found = m_keyOf.find(object.value<CKMessage>().id());
        // Reconnect messages have indices at or past the change count and must never be announced.
        if (found == m_keyOf.end() || found->second >= int(m_schedule.changes.size())) {
            fault("announced a message that is no change (a reconnect)");
            return;
        }
        const int k = found->second;
        const ScheduledChange& change = m_schedule.changes[k];
        m_log << "  " << now() << ": ANNOUNCED change " << k << "\n";
        m_result.announced.push_back({now(), k});
        ++m_result.met["a banner of " + rawValue(change.type).toStdString()];
        if (change.hash != SentHash::listHash)
            ++m_result.met["a banner of a message without a hash"];

        if (!m_arrived.contains(k))
            fault("change " + std::to_string(k) + " announced before it arrived live or through a catch-up");
        else if (!m_livePushUnpaid)
            fault("change " + std::to_string(k) + " announced with no live push waiting for a banner");
        if (std::count(m_announcedChanges.begin(), m_announcedChanges.end(), k) > 0)
            fault("change " + std::to_string(k) + " announced twice");
        else if (k < m_told)
            fault("change " + std::to_string(k) + " announced after the newer change " + std::to_string(m_told));
        const CKMessage& m = m_messages[size_t(k)];
        if (changesTheList(m.type) && m.hashCheck && !m.hashCheck->isEmpty()) {
            // A list-changing message with a non-empty hash may be announced only at the instant
            // of a reload.
            const bool reloadedNow = !m_reloads.empty() && m_reloads.back() == now();
            // A reload exactly hashWait earlier means the 16th reload just ran, so a mismatched
            // hash is allowed.
            const bool waitedOut = std::count(m_reloads.begin(), m_reloads.end(), now() - hashWait) > 0;
            if (!reloadedNow)
                fault("change " + std::to_string(k) + " announced without a reload just before");
            else if (*m.hashCheck != hashOf(listHolds()) && !waitedOut)
                fault("change " + std::to_string(k) + " announced while the list holds change " +
                      std::to_string(listHolds()) + ", before the hash wait ran out");
            else if (*m.hashCheck != hashOf(listHolds()))
                ++m_result.met["a banner after the whole hash wait"];
        }
        m_announcedChanges.push_back(k);
        m_told = std::max(m_told, k);
        m_livePushUnpaid = false;
    }

    // Holds the queue to the model; the first difference ends the run.
    void judge(const char* when)
    {
        if (!m_result.faults.empty())
            return;
        std::vector<QueueModel::Event> banners;
        // Announcements are turned into model events so the two lists compare directly.
        for (const auto& a : m_result.announced)
            banners.push_back({a.at, a.change});
        auto expectedActions = m_model->actions;
        auto actions = m_actions;
        const auto byTime = [](const QueueModel::Event& x, const QueueModel::Event& y) {
            return std::tie(x.at, x.what) < std::tie(y.at, y.what);
        };
        // Both sides are sorted by time then arrival, so the order of actions at one instant is
        // not compared.
        std::sort(expectedActions.begin(), expectedActions.end(), byTime);
        std::sort(actions.begin(), actions.end(), byTime);
        const std::optional<CKMessage> queued = m_queue.message();
        // -1 when nothing is held, -2 for a held id that is no known message; the model's nullopt
        // maps to -1.
        const int held = queued ? (m_keyOf.contains(queued->id()) ? m_keyOf.at(queued->id()) : -2) : -1;
        const int expectedHeld = m_model->held().value_or(-1);
        // The queue's phase is read from its flags, and held means a message is kept with neither
        // merging nor polling.
        const QueueModel::Phase phase = m_queue.isMerging()   ? QueueModel::Phase::merging
                                        : m_queue.isPolling() ? QueueModel::Phase::polling
                                        : queued              ? QueueModel::Phase::held
                                                              : QueueModel::Phase::idle;
        // The queue's next timer, from the run's start; read through `due` itself, for an optional made from it in a
        // conditional reads as maybe uninitialised to an optimising GCC 12.
        const auto due = m_clock.nextDue();
        const auto expectedDue = m_model->nextDue();

        std::ostringstream differs;
        // Only the first difference, in this order, is reported.
        if (banners != m_model->announced)
            differs << "banners " << listed(banners) << ", must be " << listed(m_model->announced);
        else if (m_reloads != m_model->reloads)
            differs << "reloads at " << listed(m_reloads) << ", must be at " << listed(m_model->reloads);
        else if (actions != expectedActions)
            differs << "catch-up actions ran " << listed(actions) << ", must run " << listed(expectedActions);
        else if (phase != m_model->phase() || held != expectedHeld)
            differs << "the queue is " << phaseName(phase) << " message " << held << ", must be "
                    << phaseName(m_model->phase()) << " message " << expectedHeld;
        else if (due.has_value() != expectedDue.has_value() || (due && *due - m_start != *expectedDue))
            differs << "its next timer falls due at " << (due ? std::to_string(*due - m_start) : "never")
                    << ", must at " << (expectedDue ? std::to_string(*expectedDue) : "never");
        if (!differs.str().empty())
            fault(std::string(when) + ": " + differs.str());
    }

    void fault(const std::string& what)
    {
        std::ostringstream line;
        line << "at " << now() << ": " << what;
        m_log << "  FAULT " << line.str() << "\n";
        m_result.faults.push_back(line.str());
    }

    // A reference: the schedule must outlive the Run, as runQueueSchedule ensures.
    const QueueSchedule& m_schedule;
    FakeClock m_clock;
    // Declared after m_clock, so it reads the clock's starting time.
    const double m_start = m_clock.now();
    Corekin m_root;
    std::vector<CKMessage> m_messages;
    std::map<QString, int> m_keyOf;
    std::vector<int> m_reconnectOf;
    int m_reconnectsSeen = 0;
    std::ostringstream m_log;
    iCloudMessageQueue m_queue{{[this] { reloaded(); }, [this] { return hashOf(listHolds()); }}, m_root, m_clock};
    // Optional because it is built in the constructor body, after the messages.
    std::optional<QueueModel> m_model;
    QObject m_context;
    QueueRunResult m_result;

    std::vector<double> m_reloads;
    std::vector<QueueModel::Event> m_actions;
    // For the rules: what arrived, the newest change announced, and whether a live push still waits for a banner.
    std::set<int> m_arrived;
    std::vector<int> m_announcedChanges;
    // 0 until a change is announced; change 0 is never expected to be.
    int m_told = 0;
    int m_lastPushed = 0;
    bool m_livePushUnpaid = false;
};

} // namespace

QueueRunResult runQueueSchedule(const QueueSchedule& schedule)
{
    // The Run is a temporary, so it and its observer live only for this one play.
    return Run(schedule).play();
}
