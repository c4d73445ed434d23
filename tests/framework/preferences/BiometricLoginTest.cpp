/*
 * Tests how BiometricLogin drives a password prompt, an authenticator and the notification center.
 * A request asks the prompt, the answer is checked off the GUI thread, and the outcome sets
 * isLoggedIn. It then either posts loginSuccess once the clock passes a delay, or posts loginFail;
 * the completion callback runs on success but not on failure. Two doubles in this file script the
 * prompt's answers and can hold the authenticator's check on a condition variable, so tests can
 * watch the checking state and join a second request to it. The fixture counts both notifications
 * through the shared NotificationCenter, and the PAM suites use the real library with a service
 * file in a temporary directory.
 */
#include "framework/preferences/BiometricLogin.h"

#include "framework/preferences/PasswordPrompt.h"
#include "platform/auth/Authenticator.h"
#include "platform/auth/PamAuthenticator.h"
#include "platform/events/NotificationCenter.h"
#include "platform/events/NotificationNames.h"
#include "platform/secrets/SecretBytes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PamWords.h"
#include "tests/support/TestPam.h"
#include "tests/support/WaitCeiling.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <security/pam_appl.h>

namespace {

// Accepts one password; can hold each check until the test lets it go.
class FakeAuthenticator final : public Authenticator
{
public:
    // Returned by canAuthenticate; the NoCheckOnThisSystem row sets it false and expects the
    // prompt never to be asked.
    bool available = true;
    // The only password that yields success; any other bytes give AuthResult::failed.
    QByteArray accepted = "right";

    bool canAuthenticate() override { return available; }
    // Records the calling thread before it can block, so a test can see that a held check has
    // started. It then waits while held, compares the caller's buffer and wipes it through the
    // non-const reference.
    AuthResult authenticate(QByteArray& password) override
    {
        std::unique_lock lock(m_mutex);
        m_threads.push_back(QThread::currentThread());
        // The predicate form rechecks m_hold after every wakeup, so only hold(false) lets the
        // check go on.
        m_wake.wait(lock, [this] { return !m_hold; });
        // The result is taken before the wipe because the comparison needs the password bytes.
        const AuthResult result = password == accepted ? AuthResult::success : AuthResult::failed;
        SecretBytes::wipe(password);
        return result;
    }
    // Changes the flag under the mutex and notifies after the lock is released, waking every held
    // check at once.
    void hold(bool on)
    {
        {
            std::lock_guard lock(m_mutex);
            m_hold = on;
        }
        m_wake.notify_all();
    }
    // Returns a copy under the lock because worker threads append to the list concurrently.
    std::vector<QThread*> threads()
    {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_hold = false;
    std::vector<QThread*> m_threads;
};

// Answers from a script, one entry per question: a password, or none for Cancel.
class FakePrompt final : public PasswordPrompt
{
public:
    // Consumed from the front, one entry per ask.
    std::deque<std::optional<QByteArray>> script;
    QStringList reasons;
    QStringList problems;
    // Counts close calls; a successful check is expected to close the prompt exactly once.
    int closed = 0;
    bool answerLater = false;
    // Holds the answer callback when no reply is given, which leaves the check open indefinitely.
    Answer pending;

    void ask(const QString& reason, const QString& problem, Answer answer) override
    {
        reasons << reason;
        problems << problem;
        // An empty script parks the callback rather than answering, so asking more questions than
        // scripted stalls the check instead of cancelling it.
        if (answerLater || script.empty()) {
            pending = std::move(answer);
            return;
        }
        std::optional<QByteArray> next = script.front();
        script.pop_front();
        // Answers synchronously inside ask, so BiometricLogin has the reply before ask returns.
        answer(std::move(next));
    }
    void close() override { ++closed; }
};

struct BiometricLoginTest : ::testing::Test
{
    FakeAuthenticator authenticator;
    FakePrompt prompt;
    FakeClock clock;
    // Declared after its four collaborators, so members initialise in an order in which they
    // already exist when it is built.
    BiometricLogin login{authenticator, prompt, NotificationCenter::instance(), clock};
    // Observers are registered against this object, giving them the fixture's lifetime.
    QObject context;
    int successes = 0;
    int failures = 0;

    BiometricLoginTest()
    {
        NotificationCenter::instance().observe(Notification::loginSuccess, &context,
                                               [this](const QVariant&) { ++successes; });
        NotificationCenter::instance().observe(Notification::loginFail, &context,
                                               [this](const QVariant&) { ++failures; });
    }
    // Releases any held check so a worker blocked in authenticate can finish before the
    // authenticator member is destroyed after this body.
    ~BiometricLoginTest() override { authenticator.hold(false); }
};

TEST_F(BiometricLoginTest, ASuccessfulCheckLogsInThenAnnouncesIt)
{
    prompt.script = {QByteArray("right")};
    bool completed = false;
    QSignalSpy loggedIn(&login, &BiometricLogin::isLoggedInChanged);
    // The reason string reaches the prompt verbatim, as the next line checks.
    login.authenticate(QStringLiteral("access the application"), [&] { completed = true; });
    EXPECT_EQ(prompt.reasons, QStringList{QStringLiteral("access the application")});
    // Still checking although the prompt answered synchronously, because the password check runs
    // on another thread.
    EXPECT_TRUE(login.isChecking());
    // qWaitFor spins the event loop so the worker's result can be delivered back to this thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isLoggedIn(); }, waitCeilingMs));
    EXPECT_EQ(loggedIn.count(), 1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(login.isChecking());
    EXPECT_EQ(prompt.closed, 1);
    // The notification follows the published flag a moment later.
    EXPECT_EQ(successes, 0);
    // FakeClock only moves when told to; the success notice fires once successNoticeDelay has
    // passed.
    clock.advance(BiometricLogin::successNoticeDelay);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    // The check ran off the GUI thread.
    ASSERT_EQ(authenticator.threads().size(), 1u);
    // The single check ran on a thread other than the test's.
    EXPECT_NE(authenticator.threads().front(), QThread::currentThread());
}

TEST_F(BiometricLoginTest, LoggedInAlreadyNeitherAsksNorPosts)
{
    prompt.script = {QByteArray("right")};
    login.authenticate(QStringLiteral("access the application"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isLoggedIn(); }, waitCeilingMs));
    clock.advance(1);
    bool completed = false;
    // Already logged in: the completion runs synchronously, the prompt gets no second question and
    // no further success is posted.
    login.authenticate(QStringLiteral("export OTP Tokens"), [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(prompt.reasons.size(), 1);
    clock.advance(1);
    // Lets any queued post arrive before the counts are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

// Each row sets whether a check exists, the scripted answers, and how many questions the prompt
// must receive.
struct FailRow
{
    const char* name;
    ORVANE_ROW_NAME(FailRow)
    bool available;
    std::vector<std::optional<QByteArray>> answers;
    int questions;
};

class BiometricLoginFailures : public BiometricLoginTest, public ::testing::WithParamInterface<FailRow>
{
};

// However a check ends without the right password, nobody is logged in and "loginFail" is posted once.
TEST_P(BiometricLoginFailures, NeverLogIn)
{
    const FailRow& row = GetParam();
    authenticator.available = row.available;
    prompt.script.assign(row.answers.begin(), row.answers.end());
    bool completed = false;
    login.authenticate(QStringLiteral("access the application"), [&] { completed = true; });
    // After the first loginFail, the clock and event loop are advanced so a second, late post
    // would be caught by the count below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, waitCeilingMs));
    clock.advance(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(login.isLoggedIn());
    EXPECT_FALSE(login.isChecking());
    // The completion never runs when the check ends without success.
    EXPECT_FALSE(completed);
    EXPECT_EQ(prompt.reasons.size(), row.questions);
}

// WrongThreeTimes scripts exactly three wrong answers; a fourth question would park the callback
// and loginFail would never come, so the row proves the login gives up after three.
// NoCheckOnThisSystem fails without asking anything.
INSTANTIATE_TEST_SUITE_P(
    Checks, BiometricLoginFailures,
    ::testing::Values(FailRow{"Cancelled", true, {std::nullopt}, 1},
                      FailRow{"WrongThenCancelled", true, {QByteArray("wrong"), std::nullopt}, 2},
                      FailRow{"WrongThreeTimes", true, {QByteArray("a"), QByteArray("b"), QByteArray("c")}, 3},
                      FailRow{"NoCheckOnThisSystem", false, {QByteArray("right")}, 0}),
    [](const ::testing::TestParamInfo<FailRow>& info) { return std::string(info.param.name); });

TEST_F(BiometricLoginTest, AWrongPasswordAsksAgainWithTheReason)
{
    // The first answer is wrong, so the prompt is asked a second time before the right one logs
    // in.
    prompt.script = {QByteArray("wrong"), QByteArray("right")};
    login.authenticate(QStringLiteral("export OTP Tokens"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isLoggedIn(); }, waitCeilingMs));
    ASSERT_EQ(prompt.reasons.size(), 2);
    EXPECT_EQ(prompt.reasons.at(1), QStringLiteral("export OTP Tokens"));
    // The first question carries no problem text; the repeat carries one, while its reason stays
    // the same.
    EXPECT_TRUE(prompt.problems.at(0).isEmpty());
    EXPECT_FALSE(prompt.problems.at(1).isEmpty());
    // A wrong answer that is followed by a retry posts no loginFail.
    EXPECT_EQ(failures, 0);
}

// Two quick Returns: the second joins the check that runs instead of opening a second prompt.
TEST_F(BiometricLoginTest, RequestsDuringACheckJoinIt)
{
    // Held before the request, so the worker blocks inside authenticate with the check still
    // running.
    authenticator.hold(true);
    prompt.script = {QByteArray("right")};
    int completions = 0;
    login.authenticate(QStringLiteral("access the application"), [&] { ++completions; });
    // threads() grows before the wait inside authenticate, so this confirms the worker has entered
    // the check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return authenticator.threads().size() == 1; }, waitCeilingMs));
    // The GUI thread is free while the check waits; a second request changes nothing.
    login.authenticate(QStringLiteral("access the application"), [&] { ++completions; });
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.reasons.size(), 1);
    EXPECT_TRUE(login.isChecking());
    authenticator.hold(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isLoggedIn(); }, waitCeilingMs));
    // One check succeeded and both completions ran, while threads() shows authenticate was entered
    // only once.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(authenticator.threads().size(), 1u);
}

TEST_F(BiometricLoginTest, LogoutLocksUntilTheNextCheck)
{
    // Two answers are needed because after logout the next request must ask again.
    prompt.script = {QByteArray("right"), QByteArray("right")};
    login.authenticate(QStringLiteral("access the application"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isLoggedIn(); }, waitCeilingMs));
    QSignalSpy loggedIn(&login, &BiometricLogin::isLoggedInChanged);
    login.logout();
    // Logging out while already logged out emits no change, so the spy stays at one.
    login.logout();
    EXPECT_EQ(loggedIn.count(), 1);
    EXPECT_FALSE(login.isLoggedIn());
    login.authenticate(QStringLiteral("export OTP Tokens"));
    // The prompt is asked synchronously within authenticate, so the count is already two here.
    EXPECT_EQ(prompt.reasons.size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isLoggedIn(); }, waitCeilingMs));
}

// The whole road with the real PAM library and a private service.
TEST(BiometricLoginWithPam, APermittingServiceLogsIn)
{
    // The service file goes into a temporary directory handed to PamAuthenticator as its
    // configuration place; pam_permit accepts any password, so "whatever" logs in.
    QTemporaryDir confDir;
    QFile service(confDir.path() + QStringLiteral("/orvane"));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write("auth required pam_permit.so\naccount required pam_permit.so\n");
    service.close();
    PamAuthenticator authenticator(PamAuthenticator::defaultService, confDir.path());
    FakePrompt prompt;
    prompt.script = {QByteArray("whatever")};
    FakeClock clock;
    BiometricLogin login(authenticator, prompt, NotificationCenter::instance(), clock);
    login.authenticate(QStringLiteral("access the application"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return login.isLoggedIn(); }, waitCeilingMs));
}

// Each row gives the PAM service stack, the expected number of questions, and the expected end of
// the problem message.
struct StackRow
{
    const char* name;
    ORVANE_ROW_NAME(StackRow)
    QByteArray stack; // the "orvane" service file; null: none
    int questions;
    // The end of the reported problem: PAM's words for this status, or else these words; neither: the check ran
    // and refused.
    int pamStatus;
    const char* problem;
};

class BiometricLoginStacks : public ::testing::TestWithParam<StackRow>
{
};

// A stack that cannot run tells why, after "loginFail"; a plain refusal tells nothing more.
TEST_P(BiometricLoginStacks, SayWhyOnlyWhenTheCheckCannotRun)
{
    const StackRow& row = GetParam();
    QTemporaryDir confDir;
    // A null stack writes no file at all, so PAM finds no service.
    if (!row.stack.isNull()) {
        QFile service(confDir.path() + QStringLiteral("/orvane"));
        ASSERT_TRUE(service.open(QIODevice::WriteOnly));
        // The file is closed by QFile's destructor at the end of this block, before the
        // authenticator reads it.
        service.write(row.stack);
    }
    PamAuthenticator authenticator(PamAuthenticator::defaultService, confDir.path());
    FakePrompt prompt;
    // Three answers cover the Refusal row, which is asked three times before it gives up.
    prompt.script = {QByteArray("a"), QByteArray("b"), QByteArray("c")};
    FakeClock clock;
    BiometricLogin login(authenticator, prompt, NotificationCenter::instance(), clock);
    QStringList events;
    QObject context;
    NotificationCenter::instance().observe(Notification::loginFail, &context,
                                           [&](const QVariant&) { events << QStringLiteral("loginFail"); });
    QObject::connect(&login, &BiometricLogin::checkUnavailable, &context,
                     [&](const QString& problem) { events << problem; });

    login.authenticate(QStringLiteral("access the application"));
    // Waits for at least one event and for the check to be over; a problem signal may still be
    // queued.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty() && !login.isChecking(); }, waitCeilingMs));
    // Collects a checkUnavailable that arrives after loginFail.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.reasons.size(), row.questions);
    // loginFail always comes first; a second event exists only when the row expects a problem.
    ASSERT_EQ(events.size(), row.problem ? 2 : 1) << events.join(u'|').toStdString();
    EXPECT_EQ(events.at(0), QStringLiteral("loginFail"));
    if (row.problem) {
        // ErrorAnswer has pamStatus PAM_SYSTEM_ERR, so its message must end in ": " plus
        // pamWords(PAM_SYSTEM_ERR). NoService has status 0, so its message must end in ": no such
        // service file".
        const QString answer = row.pamStatus ? pamWords(row.pamStatus) : QString::fromLatin1(row.problem);
        EXPECT_TRUE(events.at(1).endsWith(QStringLiteral(": ") + answer)) << events.at(1).toStdString();
    }
    EXPECT_FALSE(login.isLoggedIn());
}

// ErrorAnswer asks once before its error ends the check, NoService asks nothing, and Refusal runs
// through all three tries before posting only loginFail.
INSTANTIATE_TEST_SUITE_P(
    Pam, BiometricLoginStacks,
    ::testing::Values(StackRow{"ErrorAnswer", pamAuthAnswering(PAM_SYSTEM_ERR) + "account required pam_permit.so\n", 1,
                               PAM_SYSTEM_ERR, ""},
                      StackRow{"NoService", QByteArray(), 0, 0, "no such service file"},
                      StackRow{"Refusal", "auth required pam_deny.so\naccount required pam_permit.so\n", 3, 0,
                               nullptr}),
    [](const ::testing::TestParamInfo<StackRow>& info) { return std::string(info.param.name); });

} // namespace
