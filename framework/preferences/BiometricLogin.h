#pragma once

// The one login check: verifies the device owner through the authenticator, off the GUI thread and one check at a
// time, and keeps the outcome in isLoggedIn. Results are also broadcast as "loginSuccess" and "loginFail".
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Authenticator;
class Clock;
class NotificationCenter;
class PasswordPrompt;
class SerialQueue;
enum class AuthResult;

class BiometricLogin : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiometricLogin)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)

public:
    // Wrong passwords the prompt takes before the check fails.
    static constexpr int maxAttempts = 3;
    // "loginSuccess" follows a successful check by this much, once isLoggedIn has been published.
    static constexpr double successNoticeDelay = 0.1;

    BiometricLogin(Authenticator& authenticator, PasswordPrompt& prompt, NotificationCenter& centre, Clock& clock,
                   QObject* parent = nullptr);
    ~BiometricLogin() override;

    // Asks for the owner's password with `reason` shown. Already logged in: `completion` runs at once, nothing is
    // posted. A check already running takes this request over instead of opening a second prompt. `completion`
    // runs only on success.
    void authenticate(const QString& reason, std::function<void()> completion = {});
    // Locks again until the next successful check.
    void logout();

    [[nodiscard]] bool isLoggedIn() const { return m_isLoggedIn; }
    [[nodiscard]] bool isChecking() const { return m_isChecking; }

Q_SIGNALS:
    void isLoggedInChanged(bool isLoggedIn);
    void isCheckingChanged(bool isChecking);
    // The check could not run at all, so nothing locked can open until the system is mended; `problem` is the
    // system's answer (may be empty). Follows "loginFail".
    void checkUnavailable(const QString& problem);

private:
    void ask(const QString& problem);
    void check(QByteArray password);
    void finish(AuthResult result, const QString& problem = {});
    // `unavailable`: the check could not run, for that reason.
    void fail(const std::optional<QString>& unavailable);
    void setChecking(bool checking);

    Authenticator& m_authenticator;
    PasswordPrompt& m_prompt;
    NotificationCenter& m_centre;
    Clock& m_clock;
    bool m_isLoggedIn = false;
    bool m_isChecking = false;
    QString m_reason;
    int m_attempts = 0;
    std::vector<std::function<void()>> m_completions;
    // Last, so it is joined before the rest goes.
    std::unique_ptr<SerialQueue> m_worker;
};
