#include "platform/auth/PamAuthenticator.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kPassword = "correct horse $1";

// Private service files, so every outcome runs through the real PAM library without touching /etc/pam.d.
class PamConfig
{
public:
    PamConfig()
    {
        const QString checker = m_dir.path() + QStringLiteral("/checkpw.sh");
        // pam_exec hands the password over NUL-terminated on standard input.
        write(checker, "#!/bin/bash\nIFS= read -r -d '' pw\n[ \"$pw\" = '" + kPassword + "' ]\n");
        QFile::setPermissions(checker, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(QStringLiteral("permit"), "auth required pam_permit.so\naccount required pam_permit.so\n");
        write(QStringLiteral("deny"), "auth required pam_deny.so\naccount required pam_permit.so\n");
        write(QStringLiteral("locked-account"), "auth required pam_permit.so\naccount required pam_deny.so\n");
        // Stacks that cannot give an answer about the password at all.
        write(QStringLiteral("system-error"),
              "auth required pam_exec.so quiet /bin/false\naccount required pam_permit.so\n");
        write(QStringLiteral("unknown-module"),
              "auth required pam_permit.so\naccount required pam_no_such_module.so\n");
        write(QStringLiteral("password"), "auth [success=1 default=ignore] pam_exec.so quiet expose_authtok " +
                                              checker.toUtf8() +
                                              "\n"
                                              "auth requisite pam_deny.so\n"
                                              "auth required pam_permit.so\n"
                                              "account required pam_permit.so\n");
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
    const char* service;
    AuthResult expected;
    bool starts;         // canAuthenticate()
    const char* problem; // PAM's words at the end of problem(); empty: no problem
};

class PamProblems : public ::testing::TestWithParam<ProblemRow>
{
protected:
    PamConfig config;
};

// A check that cannot run says why in PAM's words, naming the service and where it was read; a refusal is no problem.
TEST_P(PamProblems, NameTheServiceAndPamsAnswer)
{
    const ProblemRow& row = GetParam();
    const QString service = QString::fromLatin1(row.service);
    const QString problem = *row.problem ? QStringLiteral("PAM service \"%1\" in %2: %3")
                                               .arg(service, config.path(), QString::fromLatin1(row.problem))
                                         : QString();
    PamAuthenticator authenticator(service, config.path());
    QByteArray password = kPassword;
    EXPECT_EQ(authenticator.authenticate(password), row.expected);
    EXPECT_EQ(authenticator.problem(), problem);

    EXPECT_EQ(authenticator.canAuthenticate(), row.starts);
    EXPECT_EQ(authenticator.problem(), row.starts ? QString() : problem) << "each call says its own";
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, PamProblems,
    ::testing::Values(ProblemRow{"SystemError", "system-error", AuthResult::unavailable, true, "System error"},
                      ProblemRow{"UnknownModule", "unknown-module", AuthResult::unavailable, true, "Module is unknown"},
                      ProblemRow{"NoServiceFile", "no-such-service", AuthResult::unavailable, false,
                                 "no such service file"},
                      ProblemRow{"RefusalIsNoProblem", "deny", AuthResult::failed, true, ""}),
    [](const ::testing::TestParamInfo<ProblemRow>& info) { return std::string(info.param.name); });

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

} // namespace
