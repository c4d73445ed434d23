#pragma once

// Application-wide state that belongs to no window: the countdown bars of both windows, the first-run and migration
// offers, the version check of the companion app, the catch-up request for the newest change message and the
// no-interaction timer of a toolbar-only launch. Lives on the GUI thread.
#include "platform/dispatch/Clock.h"

#include <QObject>
#include <functional>
#include <memory>

class UserDefaults;

class Globals : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Globals)

public:
    struct Services
    {
        UserDefaults* defaults = nullptr;
        std::function<qint64()> tokensLoaded; // of the shared token list: -1 before its first load
        std::function<void()> loadTokens;
        std::function<bool()> legacyTokensFound;  // the converter found the previous generation's items
        std::function<void()> stopCountdown;      // the shared token countdown
        std::function<bool()> mainWindowShown;    // a main window has been shown in this run
        std::function<void()> handleStateMessage; // the throttled catch-up request
        std::function<void()> publishVersion;
        std::function<void()> checkiOSVersion; // judges the companion's version entry
    };

    static constexpr double noInteractionDelay = 5.0;
    static constexpr qint64 minIOSVersion = 104;
    static inline const QString minIIOSString = QStringLiteral("1.0.4");

    // Runs the first-run and the migration checks.
    Globals(Services services, Clock& clock, QObject* parent = nullptr);
    ~Globals() override;

    [[nodiscard]] bool toolbarShowProgress() const { return m_toolbarShowProgress; }
    void setToolbarShowProgress(bool show);
    [[nodiscard]] bool mainWindowShowProgress() const { return m_mainWindowShowProgress; }
    void setMainWindowShowProgress(bool show);
    [[nodiscard]] bool isFirstRun() const { return m_isFirstRun; }
    void setIsFirstRun(bool firstRun);
    [[nodiscard]] bool needsMigration() const { return m_needsMigration; }
    void setNeedsMigration(bool needed);

    void checkFirstRun();
    void checkMigration();
    void startNoInteractionTimer();
    void stopNoInteractionTimer();
    [[nodiscard]] bool noInteractionTimerPending() const { return m_noInteractionTimer->isActive(); }
    void publishVersion() { m_services.publishVersion(); }
    void checkiOSVersion() { m_services.checkiOSVersion(); }
    void handleStateMessage() { m_services.handleStateMessage(); }

    // The installation id: "appUUID" in the defaults, made and stored on first use.
    static QString appUUID(UserDefaults& defaults);
    static QString bundleShortVersionString();
    static QString bundleVersionString();

Q_SIGNALS:
    void toolbarShowProgressChanged(bool show);
    void mainWindowShowProgressChanged(bool show);
    void isFirstRunChanged(bool firstRun);
    void needsMigrationChanged(bool needed);

private:
    void noInteractionTimerFired();

    Services m_services;
    Clock& m_clock;
    std::unique_ptr<Timer> m_noInteractionTimer;
    bool m_toolbarShowProgress = false;
    bool m_mainWindowShowProgress = false;
    bool m_isFirstRun = false;
    bool m_needsMigration = false;
};

// Counts launches in "AppLaunchCounter"; nothing else reads the count.
class StoreReview
{
public:
    explicit StoreReview(UserDefaults& defaults);
    [[nodiscard]] qint64 appLaunches() const { return m_appLaunches; }

private:
    qint64 m_appLaunches = 0;
};
