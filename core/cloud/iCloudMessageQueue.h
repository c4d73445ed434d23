#pragma once

// Receives other devices' change messages: keeps the newest, waits for a quiet spell, reloads the token list until
// its hash matches the announced one (or gives up), then announces the message with "tokenMessage".
#include "core/cloud/CKMessage.h"
#include "platform/events/NotificationNames.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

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
    void queueMessage(const CKMessage& message);
    void processMessage();
    void dispatchMessage();
    void pollHashCheck(int attempt, std::function<void()> completion);
    void handleStartupMessage(const CKMessage& message, std::function<void()> action);

    // The pending message; a newer one replaces it.
    std::optional<CKMessage> message;
    [[nodiscard]] bool isMerging() const;
    [[nodiscard]] bool isPolling() const;

    const double mergeTimerInterval = 15.0;
    const int maxHashCheck = 15;
    const double hashPollInterval = 5.0;

private:
    TokenListSource m_list;
    const Corekin& m_root;
    Clock& m_clock;
    std::unique_ptr<Timer> m_mergeTimer;
    std::unique_ptr<Timer> m_hashCheckTimer;
    [[nodiscard]] bool liveMessageInFlight() const;

    int m_nextAttempt = 0;
    std::function<void()> m_pollCompletion;
    // A queued message's merge has fired and its hash wait has not yet ended.
    bool m_liveWaiting = false;
};
