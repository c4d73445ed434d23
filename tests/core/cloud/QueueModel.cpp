/*
 * Predicts, from the queue's rules alone, what the receiving queue does on a timeline: each live
 * push or catch-up, and each timer that advanceTo fires, moves the model between idle, merging,
 * polling and held. Every change of phase goes through become, which clears the due time, the
 * banner flag and any pending action, and refills the reload budget. A merge ends in
 * quietSpellOver; a poll repeats reload every 5 s until the hash matches, the budget runs out or
 * the list fails to load, and waitEnds then announces, runs the catch-up's action or goes idle.
 * Banners, actions and reload times land in the public vectors the runner compares.
 */
#include "QueueModel.h"

#include "QueueSchedule.h"

namespace {

constexpr double quietSpell = 15;
constexpr double reloadGap = 5;
constexpr int reloadsPerWait = 16;

} // namespace

QueueModel::QueueModel(std::vector<Message> messages, std::function<QString()> listHash,
                       std::function<bool()> listLoads)
    : m_messages(std::move(messages)), m_listHash(std::move(listHash)), m_listLoads(std::move(listLoads))
{
}

bool QueueModel::waitsForHash(int m) const
{
    return (changesTheList(of(m).type) || isReconnect(m)) && hasHash(m);
}

bool QueueModel::alreadyTold(int m) const
{
    // True for the told message itself or anything created strictly earlier; a different message
    // with the same createdAt is not counted as told.
    return m_told && (m == *m_told || of(*m_told).createdAt > of(m).createdAt);
}

void QueueModel::advanceTo(double time, bool beforeDue)
{
    // Loops because firing one timer can set the next: at due 15, advanceTo(20) ends the spell,
    // reloads at 15 and schedules 20, which also fires unless beforeDue.
    while (m_due && (*m_due < time || (!beforeDue && *m_due == time))) {
        // The clock moves to the timer's instant and the due time is cleared before the handler
        // runs, so recorded events carry that instant and the handler can set a new one.
        m_now = *m_due;
        m_due.reset();
        if (m_phase == Phase::merging)
            quietSpellOver();
        else
            reload();
    }
    m_now = time;
}

void QueueModel::live(int m)
{
    if (isReconnect(m)) {
        reconnect(m);
        return;
    }
    if (alreadyTold(m))
        return;
    std::optional<int> subject = m;
    // A newer non-reconnect held message stays the subject, so an older push cannot displace a
    // newer change found by a catch-up.
    if (m_message && !isReconnect(*m_message) && isNewer(*m_message, m))
        subject = m_message;
    // Must come before become, which clears m_action.
    overtakeCatchUp();
    become(Phase::merging, subject);
    m_due = m_now + quietSpell;
}

void QueueModel::reconnect(int m)
{
    overtakeCatchUp();
    if (waitsForHash(m)) {
        become(Phase::polling, m);
        reload();
    } else if (m_phase == Phase::merging) {
        m_message.reset(); // the spell runs out on nothing
    } else {
        become(Phase::idle, std::nullopt);
    }
}

void QueueModel::catchUp(int m, std::optional<int> action)
{
    const bool bannerDue = (m_phase == Phase::merging && m_message) || (m_phase == Phase::polling && m_banner);
    if (bannerDue) {
        if (isNewer(m, *m_message))
            m_message = m;
        runAction(action);
        return;
    }
    if (m_phase == Phase::polling && !isReconnect(*m_message) && !isNewer(m, *m_message)) {
        runAction(action);
        return;
    }
    overtakeCatchUp();
    if (hasHash(m)) {
        become(Phase::polling, m);
        m_action = action;
        reload();
    } else if (action) {
        become(Phase::held, m);
        runAction(action);
    } else {
        become(Phase::idle, std::nullopt);
    }
}

void QueueModel::become(Phase phase, std::optional<int> message)
{
    m_phase = phase;
    m_message = message;
    m_due.reset();
    m_banner = false;
    m_action.reset();
    // Refilled on every phase change, so with 16 a wait reloads at t, t+5, ..., t+75 and stops at
    // the 16th.
    m_reloadsLeft = reloadsPerWait;
}

void QueueModel::quietSpellOver()
{
    if (!m_message) {
        become(Phase::idle, std::nullopt);
        return;
    }
    const int m = *m_message;
    if (waitsForHash(m)) {
        become(Phase::polling, m);
        m_banner = true;
        reload();
        return;
    }
    become(Phase::idle, std::nullopt);
    announce(m);
}

void QueueModel::reload()
{
    // Recorded and counted before the load check, so a failed reload still appears in reloads.
    reloads.push_back(m_now);
    --m_reloadsLeft;
    if (!m_listLoads()) {
        become(Phase::held, m_message); // the catch-up's action is lost with the wait
        return;
    }
    const std::optional<QString>& hash = of(*m_message).hash;
    if (!hash || *hash == m_listHash() || m_reloadsLeft == 0) {
        waitEnds();
        return;
    }
    m_due = m_now + reloadGap;
}

void QueueModel::waitEnds()
{
    const int m = *m_message;
    // Copied first because become clears the banner flag and the action.
    const bool banner = m_banner;
    const std::optional<int> action = m_action;
    if (banner) {
        become(Phase::idle, std::nullopt);
        announce(m);
    } else if (action) {
        become(Phase::held, m);
        runAction(action);
    } else {
        become(Phase::idle, std::nullopt);
    }
}

void QueueModel::overtakeCatchUp()
{
    // The exchange empties m_action, so an overtaken action runs once and not again at the wait's
    // end.
    if (m_phase == Phase::polling && !m_banner)
        runAction(std::exchange(m_action, std::nullopt));
}

void QueueModel::announce(int m)
{
    if (isReconnect(m) || alreadyTold(m))
        return;
    m_told = m;
    announced.push_back({m_now, m});
}

void QueueModel::runAction(std::optional<int> action)
{
    if (action)
        actions.push_back({m_now, *action});
}
