#include "platform/auth/PamAuthenticator.h"

#include "tests/support/PamWords.h"
#include "tests/support/TestPam.h"
#include "tests/support/WaitCeiling.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <pthread.h>
#include <security/pam_appl.h>
#include <thread>
#include <tuple>
#include <vector>

namespace {

const QByteArray kPassword = "correct horse $1";

// Private service files, so every outcome runs through the real PAM library without touching /etc/pam.d.
class PamConfig
{
public:
    PamConfig()
    {
        const QString passwordFile = m_dir.path() + QStringLiteral("/expected-password");
        write(passwordFile, kPassword);
        write(QStringLiteral("permit"), "auth required pam_permit.so\naccount required pam_permit.so\n");
        write(QStringLiteral("deny"), "auth required pam_deny.so\naccount required pam_permit.so\n");
        write(QStringLiteral("locked-account"), "auth required pam_permit.so\naccount required pam_deny.so\n");
        // Stacks that cannot give an answer about the password at all.
        write(QStringLiteral("system-error"), pamAuthAnswering(PAM_SYSTEM_ERR) + "account required pam_permit.so\n");
        write(QStringLiteral("unknown-module"),
              "auth required pam_permit.so\naccount required pam_no_such_module.so\n");
        write(QStringLiteral("password"), pamAuthAccepting(passwordFile) + "account required pam_permit.so\n");
    }
    [[nodiscard]] QString path() const { return m_dir.path(); }

private:
    void write(const QString& name, const QByteArray& text)
    {
        QFile file(name.startsWith(u'/') ? name : m_dir.path() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir m_dir;
};

struct PamRow
{
    const char* name;
    ORVANE_ROW_NAME(PamRow)
    const char* service;
    QByteArray password;
    AuthResult expected;
};

class PamAuthenticatorTest : public ::testing::TestWithParam<PamRow>
{
protected:
    PamConfig config;
};

TEST_P(PamAuthenticatorTest, GivesTheStacksAnswerAndWipesThePassword)
{
    const PamRow& row = GetParam();
    PamAuthenticator authenticator(QString::fromLatin1(row.service), config.path());
    QByteArray password = row.password;
    EXPECT_EQ(authenticator.authenticate(password), row.expected);
    EXPECT_TRUE(password.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, PamAuthenticatorTest,
    ::testing::Values(PamRow{"PermitAccepts", "permit", "anything", AuthResult::success},
                      PamRow{"DenyRefuses", "deny", kPassword, AuthResult::failed},
                      PamRow{"RightPasswordAccepted", "password", kPassword, AuthResult::success},
                      PamRow{"WrongPasswordRefused", "password", "correct horse", AuthResult::failed},
                      PamRow{"EmptyPasswordRefused", "password", "", AuthResult::failed},
                      PamRow{"AccountStackRefuses", "locked-account", kPassword, AuthResult::failed},
                      PamRow{"MissingServiceIsUnavailable", "no-such-service", kPassword, AuthResult::unavailable}),
    [](const ::testing::TestParamInfo<PamRow>& info) { return std::string(info.param.name); });

struct ProblemRow
{
    const char* name;
    ORVANE_ROW_NAME(ProblemRow)
    const char* service;
    AuthResult expected;
    bool starts; // canAuthenticate()
    // The end of problem(): PAM's words for this status, in the process's language; 0: the words below.
    int pamStatus;
    const char* problem; // empty: no problem
};

// Linux-PAM speaks `language` for the scope, whatever the machine's locale: under any locale but plain C its messages
// follow LANGUAGE, and C.UTF-8 is always there. Empty: the process's own language.
class PamLanguage
{
public:
    explicit PamLanguage(const char* language)
        : m_locale(std::setlocale(LC_MESSAGES, nullptr)), m_language(qgetenv("LANGUAGE")),
          m_hadLanguage(qEnvironmentVariableIsSet("LANGUAGE")), m_switched(*language)
    {
        if (!m_switched)
            return;
        qputenv("LANGUAGE", language);
        const bool plainC = m_locale == "C" || m_locale == "POSIX";
        // Setting the locale again also makes gettext drop the messages it has looked up.
        std::setlocale(LC_MESSAGES, plainC ? "C.UTF-8" : m_locale.constData());
    }
    ~PamLanguage()
    {
        if (!m_switched)
            return;
        if (m_hadLanguage)
            qputenv("LANGUAGE", m_language);
        else
            qunsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, m_locale.constData());
    }
    PamLanguage(const PamLanguage&) = delete;
    PamLanguage& operator=(const PamLanguage&) = delete;

private:
    QByteArray m_locale;
    QByteArray m_language;
    bool m_hadLanguage;
    bool m_switched;
};

class PamProblems : public ::testing::TestWithParam<std::tuple<ProblemRow, const char*>>
{
protected:
    PamConfig config;
};

// A check that cannot run says why in PAM's words, in the user's language, naming the service and where it was read;
// a refusal is no problem.
TEST_P(PamProblems, NameTheServiceAndPamsAnswer)
{
    const auto& [row, language] = GetParam();
    const PamLanguage speaking(language);
    if (*language && pamWords(PAM_SYSTEM_ERR) == QStringLiteral("System error"))
        GTEST_SKIP() << "Linux-PAM has no translation for " << language << " here";
    const QString service = QString::fromLatin1(row.service);
    const QString answer = row.pamStatus ? pamWords(row.pamStatus) : QString::fromLatin1(row.problem);
    const QString problem = answer.isEmpty()
                                ? QString()
                                : QStringLiteral("PAM service \"%1\" in %2: %3").arg(service, config.path(), answer);
    PamAuthenticator authenticator(service, config.path());
    QByteArray password = kPassword;
    EXPECT_EQ(authenticator.authenticate(password), row.expected);
    EXPECT_EQ(authenticator.problem(), problem);

    EXPECT_EQ(authenticator.canAuthenticate(), row.starts);
    EXPECT_EQ(authenticator.problem(), row.starts ? QString() : problem) << "each call says its own";
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, PamProblems,
    ::testing::Combine(::testing::Values(ProblemRow{"SystemError", "system-error", AuthResult::unavailable, true,
                                                    PAM_SYSTEM_ERR, ""},
                                         ProblemRow{"UnknownModule", "unknown-module", AuthResult::unavailable, true,
                                                    PAM_MODULE_UNKNOWN, ""},
                                         ProblemRow{"NoServiceFile", "no-such-service", AuthResult::unavailable, false,
                                                    0, "no such service file"},
                                         ProblemRow{"RefusalIsNoProblem", "deny", AuthResult::failed, true, 0, ""}),
                       ::testing::Values("", "fr")),
    [](const ::testing::TestParamInfo<PamProblems::ParamType>& info) {
        const char* language = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + (*language ? std::string("_") + language : std::string());
    });

TEST(PamAuthenticator, ChecksTheUserWhoRunsTheProcess)
{
    const PamAuthenticator authenticator;
    EXPECT_FALSE(authenticator.user().isEmpty());
    EXPECT_EQ(authenticator.user(), PamAuthenticator::currentUser());
}

TEST(PamAuthenticator, CanAuthenticateOnlyWhereTheServiceLoads)
{
    PamConfig config;
    EXPECT_TRUE(PamAuthenticator(QStringLiteral("permit"), config.path()).canAuthenticate());
    EXPECT_FALSE(PamAuthenticator(QStringLiteral("no-such-service"), config.path()).canAuthenticate());
}

// Threads that allocate without pause until stopped: a process forked beside them is likely to start with one of the
// allocator's locks held, which its child would wait for forever were it to allocate before exec.
class BusyAllocators
{
public:
    explicit BusyAllocators(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([this, i] {
                std::vector<std::unique_ptr<char[]>> held(64);
                // Small and large sizes alike, so every kind of the allocator's locks is taken again and again.
                for (std::size_t n = std::size_t(i); !m_stop.load(std::memory_order_relaxed); ++n)
                    held[n % held.size()] = std::make_unique<char[]>(16 + (n * 7919) % 300000);
            });
        }
    }
    ~BusyAllocators()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    BusyAllocators(const BusyAllocators&) = delete;
    BusyAllocators& operator=(const BusyAllocators&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Stops every child of this process, so a check that waits on a stuck child returns and the test can end.
int killChildren()
{
    int killed = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : children.readAll().split(' ')) {
            if (!pid.trimmed().isEmpty() && ::kill(pid.trimmed().toInt(), SIGKILL) == 0)
                ++killed;
        }
    }
    return killed;
}

// Every fork of this process from now on, whoever asks for it.
std::atomic<int>& forks()
{
    static std::atomic<int> count{0};
    static const bool counting = pthread_atfork([] { ++count; }, nullptr, nullptr) == 0;
    EXPECT_TRUE(counting);
    return count;
}

TEST(PamAuthenticator, ManyChecksBesideAllocatingThreadsStartNoProcessAndAllReturn)
{
    PamConfig config;
    const int forksBefore = forks();
    const BusyAllocators busy(4);
    constexpr int checks = 200;
    std::atomic<int> returned{0};
    std::atomic<int> wrong{0};
    std::atomic<bool> abandoned{false};
    std::thread checker([&] {
        PamAuthenticator authenticator(QStringLiteral("password"), config.path());
        for (int i = 0; i < checks && !abandoned; ++i) {
            const bool right = i % 2 == 0;
            QByteArray password = right ? kPassword : QByteArrayLiteral("correct horse");
            if (authenticator.authenticate(password) != (right ? AuthResult::success : AuthResult::failed))
                ++wrong;
            ++returned;
        }
    });
    // Checks may be slow on a busy machine; one that never returns is what fails, as does any check that forks.
    QElapsedTimer sinceLast;
    sinceLast.start();
    for (int seen = 0; returned < checks && forks() == forksBefore && !sinceLast.hasExpired(waitCeilingMs);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (returned != seen) {
            seen = returned;
            sinceLast.restart();
        }
    }
    EXPECT_EQ(forks() - forksBefore, 0) << "a check started a process";
    if (returned < checks) {
        // The check under way returns once its child is gone, and no other starts.
        abandoned = true;
        const int stuck = returned;
        if (forks() == forksBefore)
            ADD_FAILURE() << "a password check did not return within " << waitCeilingMs / 1000 << " s, after " << stuck
                          << " of " << checks;
        QElapsedTimer stopping;
        stopping.start();
        while (returned == stuck && !stopping.hasExpired(waitCeilingMs)) {
            killChildren();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (returned == stuck) {
            ADD_FAILURE() << "and it is stuck for good";
            checker.detach();
            return;
        }
    }
    checker.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
