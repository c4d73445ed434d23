#pragma once

// Receives other devices' change messages: keeps the newest, waits for a quiet spell, reloads the token list until
// its hash matches the announced one (or gives up), then announces the message with "tokenMessage". A catch-up's
// message waits for the list the same way without a banner, unless a banner is already due: then it only makes sure
// the banner tells of the newest change. No change is announced twice, nor after a newer one.
#include "core/cloud/CKMessage.h"
#include "platform/events/NotificationNames.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class Clock;
class Corekin;
class Timer;

// What the queue needs of the token list; the assembler wires it to the list (TokenUIModel).
struct TokenListSource
{
    std::function<void()> loadTokens;
    std::function<QString()> listHash;
};

class iCloudMessageQueue : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(iCloudMessageQueue)

public:
    static inline const QString& tokenMessageNotification = Notification::tokenMessage;
    static inline const QString& startupMessageNotification = Notification::startupMessageCheck;
    static inline const QString& hashExhaustedNotification = Notification::checkHashExhausted;

    // `root` tells whether the list loaded at all; a hash check stops when it did not.
    iCloudMessageQueue(TokenListSource list, const Corekin& root, Clock& clock, QObject* parent = nullptr);
    ~iCloudMessageQueue() override;

    // The application's queue, as the assembler installed it.
    static iCloudMessageQueue& shared();
    static void install(iCloudMessageQueue* queue);

    // All on the main thread.
    // A live message: restarts the quiet spell (a reconnect replaces what is held and is checked at once).
    void queueMessage(const CKMessage& message);
    // The quiet spell is over: wait for the held message's hash, then announce it.
    void processMessage();
    // The newest message a catch-up found; `action` runs once the list has caught up (at once when a banner is due).
    void handleStartupMessage(const CKMessage& message, std::function<void()> action);

    // The message the state holds, for observers.
    [[nodiscard]] std::optional<CKMessage> message() const;
    [[nodiscard]] bool isMerging() const;
    [[nodiscard]] bool isPolling() const;

    const double mergeTimerInterval = 15.0;
    const int maxHashCheck = 15;
    const double hashPollInterval = 5.0;

private:
    struct Idle
    {
    };
    // Waiting for a quiet spell; empty once a reconnect took the message's place (the spell still runs out).
    struct Merging
    {
        std::optional<CKMessage> message;
    };
    // Reloading the list until its hash is the message's: then the message is announced, or, for a catch-up or a
    // reconnect, kept for `action` (dropped without one).
    struct Polling
    {
        CKMessage message;
        int attempt = 0;
        bool announce = false;
        std::function<void()> action;
    };
    // Nothing runs: the list did not load, or an action decides what becomes of the message.
    struct Held
    {
        CKMessage message;
    };
    using State = std::variant<Idle, Merging, Polling, Held>;

    void enter(State next);
    [[nodiscard]] std::optional<CKMessage> heldChange() const;
    void reconnect(const CKMessage& message);
    void startCatchUp(const CKMessage& message, std::function<void()> action);
    void attempt();
    void finishWait();
    void announce(const CKMessage& message);
    [[nodiscard]] bool alreadyTold(const CKMessage& message) const;
    std::function<void()> abandonCatchUp();
    void runLater(std::function<void()> action);

    TokenListSource m_list;
    const Corekin& m_root;
    Clock& m_clock;
    std::unique_ptr<Timer> m_mergeTimer;
    std::unique_ptr<Timer> m_hashCheckTimer;
    State m_state;
    // The newest change announced: it and anything older are never announced (again).
    std::optional<CKMessage> m_told;
};
