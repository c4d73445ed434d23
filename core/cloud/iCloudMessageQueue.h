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
class Timer;

// What the queue needs of the token list.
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

    explicit iCloudMessageQueue(TokenListSource list, Clock& clock, QObject* parent = nullptr);
    ~iCloudMessageQueue() override;

    // Over the shared token list.
    static iCloudMessageQueue& shared();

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
    Clock& m_clock;
    std::unique_ptr<Timer> m_mergeTimer;
    std::unique_ptr<Timer> m_hashCheckTimer;
    int m_nextAttempt = 0;
    std::function<void()> m_pollCompletion;
};
