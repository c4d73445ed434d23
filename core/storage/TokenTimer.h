#pragma once

// The one one-second countdown shared by every token: a fixed 30-second cycle, its state and the pings.
#include "platform/dispatch/Clock.h"

#include <QMetaType>
#include <QObject>
#include <array>
#include <memory>
#include <optional>

enum class TokenStates { normal, inGrace, willExpire, isExpired };

class TokenTimer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TokenTimer)

public:
    // The seconds-left values announced with "tokenTimerPing".
    static constexpr std::array<int, 7> timerPings{30, 25, 20, 15, 10, 5, 1};
    static constexpr double defaultExpiry = 30.0;

    explicit TokenTimer(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~TokenTimer() override;

    // The moment the countdown shows at `now`: each update lands just before the whole second it describes.
    [[nodiscard]] static double shownTime(double now);
    [[nodiscard]] static qint64 shownSecond(double now);

    // The whole second the countdown shows: the one its last update published; before the first update after a
    // start, the one it started in; while stopped, the clock's. Codes on screen and on the clipboard and the copy
    // protection all take this one second, so none of them can differ from the bar or from each other.
    [[nodiscard]] qint64 shownSecond() const;

    void start();
    void stop();
    // Schedules the update that describes the whole second following `fireDate`.
    void tick(double fireDate);
    void updateState();

    [[nodiscard]] bool isRunning() const { return m_isRunning; }
    // Seconds left in the cycle as of the coming whole second; 0 while stopped.
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] TokenStates tokenState() const { return m_tokenState; }

Q_SIGNALS:
    // Emitted on every publication, also when the value stays the same.
    void progressChanged(double progress);
    void tokenStateChanged(TokenStates state);

private:
    void fired();
    void update(double t, double d);
    void publishSecond(qint64 second);
    void publishProgress(double progress);
    void publishState(TokenStates state);

    Clock& m_clock;
    std::unique_ptr<Timer> m_timer;
    bool m_isRunning = false;
    // The second shown while running; whether an update published it since the start.
    std::optional<qint64> m_second;
    bool m_published = false;
    double m_progress = 0.0;
    TokenStates m_tokenState = TokenStates::normal;
};

Q_DECLARE_METATYPE(TokenStates)
