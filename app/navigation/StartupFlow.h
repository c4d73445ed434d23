#pragma once

// What the start-up page does: wait for the cloud set-up, load the token list once, and move on to the tokens or
// the welcome page. The wait is bounded: an account that never answers still leads on, with a notice that the
// cloud is not available.
#include <QObject>
#include <functional>
#include <memory>

class Clock;
class NativeAlert;
class NavigationHost;
class SidebarMenu;
class Timer;
class TokenUIModel;

class StartupFlow : public QObject
{
    Q_OBJECT

public:
    static constexpr double setupTimeoutSeconds = 15.0;

    StartupFlow(TokenUIModel& tokens, SidebarMenu& menu, NavigationHost& host, Clock& clock, NativeAlert* alerts,
                QObject* parent = nullptr);
    ~StartupFlow() override;

    // Loads the list if it was never loaded, then selects tokens, or welcome for an empty list.
    static void finishInitialisation(TokenUIModel& tokens, SidebarMenu& menu);

    // True while tokens wait in the import review (an opened link's); the flow then leads back to the review, which
    // the start-up page had taken off screen.
    void setReviewWaiting(std::function<bool()> reviewWaiting) { m_reviewWaiting = std::move(reviewWaiting); }

    // The page came on screen: without the cloud it moves on at once; with it, it starts the set-up and waits.
    void start();
    [[nodiscard]] bool finished() const { return m_finished; }

    // "Loading the  Cloud Keychain" or "Loading the  Local Keychain".
    [[nodiscard]] static QString subtitle(bool iCloudEnabled);

private:
    void setupComplete();
    void timedOut();
    void finish();

    TokenUIModel& m_tokens;
    SidebarMenu& m_menu;
    NavigationHost& m_host;
    Clock& m_clock;
    NativeAlert* m_alerts;
    std::unique_ptr<Timer> m_timeout;
    std::function<bool()> m_reviewWaiting;
    bool m_finished = false;
};
