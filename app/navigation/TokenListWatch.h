#pragma once

// Watches the token list for the sidebar: after a load it repairs the selection, or opens the welcome page when
// the list is empty. Loads in quick succession (a second delete, a sync reload) are folded: the first acts at
// once, and the last one of a burst acts when the list has been quiet for the guard time.
#include <QObject>
#include <functional>
#include <memory>

class Clock;
class ImportExportUIModel;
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

    // Whether an emptied list takes the main window from its page to the welcome page. Not from the add or edit
    // form: what was typed waits there for another try (a keychain closed for now, a token deleted elsewhere). Nor
    // from an import review whose tokens are about to fill the list. Every window that follows the list asks this.
    [[nodiscard]] static bool emptiedListLeaves(const SidebarMenu& menu, const ImportExportUIModel* review);

    // The import review that an emptied list does not take the user away from.
    void setReview(const ImportExportUIModel* review) { m_review = review; }

    // A load of the list was published, whether or not its count changed.
    void listLoaded();

private:
    void act();
    void quiet();

    TokenUIModel& m_tokens;
    SidebarMenu& m_menu;
    std::function<bool()> m_isFirstRun;
    const ImportExportUIModel* m_review = nullptr;
    Clock* m_clock = nullptr;
    std::unique_ptr<Timer> m_guard;
    bool m_pending = false;
};
