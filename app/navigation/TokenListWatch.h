#pragma once

// Watches the token list for the sidebar: after a load it repairs the selection, or opens the welcome page when
// the list is empty. Loads in quick succession (a second delete, a sync reload) are folded: the first acts at
// once, and the last one of a burst acts when the list has been quiet for the guard time.
#include <QObject>
#include <functional>
#include <memory>

class Clock;
class SidebarMenu;
class Timer;
class TokenUIModel;

class TokenListWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr double guardSeconds = 1.0;

    // Nothing happens while `isFirstRun` says so: the first-run sheet owns the start.
    TokenListWatch(TokenUIModel& tokens, SidebarMenu& menu, std::function<bool()> isFirstRun, Clock& clock,
                   QObject* parent = nullptr);
    ~TokenListWatch() override;

    // True while an import review is on screen with tokens to import: an empty list does not take the user away
    // from the tokens that are about to fill it.
    void setReviewWaiting(std::function<bool()> reviewWaiting) { m_reviewWaiting = std::move(reviewWaiting); }

    // A load of the list was published, whether or not its count changed.
    void listLoaded();

private:
    void act();
    void quiet();
    // A keychain found closed empties the list, but a form keeps what the user typed for when it opens again.
    [[nodiscard]] bool formKeptOpen() const;

    TokenUIModel& m_tokens;
    SidebarMenu& m_menu;
    std::function<bool()> m_isFirstRun;
    std::function<bool()> m_reviewWaiting;
    Clock* m_clock = nullptr;
    std::unique_ptr<Timer> m_guard;
    bool m_pending = false;
};
