/*
 * Runs the login check. authenticate queues the caller's completion and opens the password prompt,
 * and each password is checked on the serial worker, whose result comes back to the GUI thread by
 * a queued call. A wrong password asks again with a problem line until maxAttempts is reached.
 * finish then closes the prompt, clears isChecking and either reports failure, or sets isLoggedIn,
 * runs the queued completions and posts loginSuccess after a delay. m_completions, m_isChecking
 * and m_attempts are shared between the entry call and this asynchronous chain.
 */
#include "framework/preferences/BiometricLogin.h"

#include "framework/AssignChanged.h"
#include "framework/FrameworkLog.h"
#include "framework/preferences/PasswordPrompt.h"
#include "platform/auth/Authenticator.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/SerialQueue.h"
#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"

BiometricLogin::BiometricLogin(Authenticator& authenticator, PasswordPrompt& prompt, NotificationCenter& centre,
                               Clock& clock, QObject* parent)
    : QObject(parent), m_authenticator(authenticator), m_prompt(prompt), m_centre(centre), m_clock(clock),
      m_worker(std::make_unique<SerialQueue>("Login check"))
{
}

BiometricLogin::~BiometricLogin() = default;

void BiometricLogin::authenticate(const QString& reason, std::function<void()> completion)
{
    if (m_isLoggedIn) {
        if (completion)
            completion();
        return;
    }
    if (completion)
        m_completions.push_back(std::move(completion));
    // A prompt is already open, so this completion waits for that check's outcome.
    if (m_isChecking)
        return;
    if (!m_authenticator.canAuthenticate()) {
        const QString problem = m_authenticator.problem();
        qCWarning(lcFramework).noquote() << "the login check cannot run on this system:" << problem;
        // Completions are dropped unrun, and fail is queued, so the caller returns before
        // loginFail and checkUnavailable are sent; checkUnavailable is sent even when problem is
        // empty.
        m_completions.clear();
        QMetaObject::invokeMethod(
            this, [this, problem] { fail(problem); }, Qt::QueuedConnection);
        return;
    }
    m_reason = reason;
    // Each new check gets its own allowance of attempts.
    m_attempts = 0;
    setChecking(true);
    ask({});
}

void BiometricLogin::ask(const QString& problem)
{
    m_prompt.ask(m_reason, problem, [this](std::optional<QByteArray> password) {
        if (!password) {
            finish(AuthResult::failed);
            return;
        }
        check(std::move(*password));
    });
}

void BiometricLogin::check(QByteArray password)
{
    ++m_attempts;
    // The worker is joined before this object goes, so `this` outlives the work; the reply is dropped when the
    // object is gone before the event loop delivers it.
    m_worker->async([this, password = std::move(password)]() mutable {
        const AuthResult result = m_authenticator.authenticate(password);
        const QString problem = result == AuthResult::unavailable ? m_authenticator.problem() : QString();
        QMetaObject::invokeMethod(
            this,
            [this, result, problem] {
                // With maxAttempts 3, wrong passwords on attempts 1 and 2 ask again, and the third
                // goes to finish(failed); success and unavailable always go straight to finish.
                if (result == AuthResult::failed && m_attempts < maxAttempts)
                    ask(tr("The password is not correct. Try again."));
                else
                    finish(result, problem);
            },
            Qt::QueuedConnection);
    });
}

void BiometricLogin::finish(AuthResult result, const QString& problem)
{
    m_prompt.close();
    // The completions are taken out before any signal runs, so a request made from a slot during
    // these emissions belongs to a later check and is neither run nor lost here.
    std::vector<std::function<void()>> completions;
    completions.swap(m_completions);
    setChecking(false);
    if (result != AuthResult::success) {
        // failed passes nullopt and only posts loginFail; unavailable also emits checkUnavailable
        // with the authenticator's problem.
        fail(result == AuthResult::unavailable ? std::optional(problem) : std::nullopt);
        return;
    }
    if (!m_isLoggedIn) {
        m_isLoggedIn = true;
        Q_EMIT isLoggedInChanged(true);
    }
    for (const auto& completion : completions)
        completion();
    m_clock.after(successNoticeDelay, this, [this] { m_centre.post(Notification::loginSuccess); });
}

void BiometricLogin::fail(const std::optional<QString>& unavailable)
{
    m_centre.post(Notification::loginFail);
    if (unavailable)
        Q_EMIT checkUnavailable(*unavailable);
}

void BiometricLogin::logout()
{
    if (!m_isLoggedIn)
        return;
    m_isLoggedIn = false;
    Q_EMIT isLoggedInChanged(false);
}

void BiometricLogin::setChecking(bool checking)
{
    if (assignChanged(m_isChecking, checking))
        Q_EMIT isCheckingChanged(checking);
}
