/*
 * Checks a user's password through Linux-PAM with one transaction per call. Transaction opens the
 * service, from the private folder when one is given, with converse as the conversation function,
 * and Conversation hands converse the password and user name that prompts are answered with.
 * canAuthenticate only starts and ends a transaction to see whether the service loads.
 * authenticate runs the auth stack, then the account stack, and maps PAM's status to an AuthResult
 * through resultOf. Both record why a check could not run in m_problem, guarded by m_mutex.
 */
#include "platform/auth/PamAuthenticator.h"

#include "platform/auth/AuthLog.h"
#include "platform/secrets/SecretBytes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>
#include <vector>

namespace {

// Passed to converse as its data pointer; password points at the caller's buffer, which must
// outlive the transaction, and user is the UTF-8 login name.
struct Conversation
{
    const QByteArray* password;
    QByteArray user;
};

char* copyOf(const QByteArray& bytes)
{
    // PAM frees the answers itself, so they come from malloc.
    char* copy = static_cast<char*>(std::calloc(static_cast<size_t>(bytes.size()) + 1, 1));
    // calloc zeroes the extra byte, so the copy is always zero-terminated; an empty input yields
    // an empty string, and a failed allocation returns null for the caller to check.
    if (copy && !bytes.isEmpty())
        std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    return copy;
}

// Undoes a partial reply by wiping and freeing the first count answers, then the array itself.
void freeAnswers(pam_response* answers, int count)
{
    for (int i = 0; i < count; ++i) {
        if (char* text = answers[i].resp) {
            explicit_bzero(text, std::strlen(text));
            std::free(text);
        }
    }
    std::free(answers);
}

int converse(int count, const pam_message** messages, pam_response** reply, void* data)
{
    // A count outside 1..PAM_MAX_NUM_MSG is refused before any memory is taken, which also bounds
    // the calloc below.
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    const auto* conversation = static_cast<const Conversation*>(data);
    auto* answers = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (!answers)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const pam_message* message = messages[i];
        switch (message->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
            answers[i].resp = copyOf(*conversation->password);
            break;
        case PAM_PROMPT_ECHO_ON:
            // Only a stack that asks for the login name echoes; it gets the user the check is for.
            answers[i].resp = copyOf(conversation->user);
            break;
        case PAM_ERROR_MSG:
        case PAM_TEXT_INFO:
            // Module texts ("place your finger on the reader") hold no secret.
            qCInfo(lcAuth) << "authentication module says:" << message->msg;
            break;
        default:
            // Only the i answers filled so far are freed; one unknown message style fails the
            // whole conversation.
            freeAnswers(answers, i);
            return PAM_CONV_ERR;
        }
        // A prompt whose copy could not be allocated fails with PAM_BUF_ERR; the message styles
        // leave resp null on purpose and are not checked.
        if ((message->msg_style == PAM_PROMPT_ECHO_OFF || message->msg_style == PAM_PROMPT_ECHO_ON) &&
            !answers[i].resp) {
            freeAnswers(answers, i);
            return PAM_BUF_ERR;
        }
    }
    *reply = answers;
    // On success the array and its strings pass to PAM, which frees them.
    return PAM_SUCCESS;
}

// Statuses that say the user or password was turned away become failed; any other status, such as
// a service or system error, becomes unavailable.
AuthResult resultOf(int status)
{
    switch (status) {
    case PAM_SUCCESS:
        return AuthResult::success;
    case PAM_AUTH_ERR:
    case PAM_CRED_INSUFFICIENT:
    case PAM_USER_UNKNOWN:
    case PAM_MAXTRIES:
    case PAM_PERM_DENIED:
    case PAM_ACCT_EXPIRED:
        return AuthResult::failed;
    default:
        return AuthResult::unavailable;
    }
}

// One PAM transaction, ended whatever happens.
class Transaction
{
public:
    // m_handle stays null unless pam_start_confdir is reached; with a private folder, either the
    // service's own file or the "other" fallback must exist there.
    Transaction(const QString& service, const QString& configDir, const QString& user, Conversation* conversation)
    {
        // libpam leaks on its failure path for a service it cannot find, so a private folder is looked at first.
        if (!configDir.isEmpty() && !QFileInfo::exists(configDir + u'/' + service) &&
            !QFileInfo::exists(configDir + QStringLiteral("/other"))) {
            m_status = PAM_ABORT;
            m_missingService = true;
            return;
        }
        const pam_conv conv{&converse, conversation};
        const QByteArray serviceName = service.toUtf8();
        const QByteArray userName = user.toUtf8();
        const QByteArray dir = configDir.toLocal8Bit();
        // An empty configDir passes null, which selects the system configuration.
        m_status = pam_start_confdir(serviceName.constData(), userName.constData(), &conv,
                                     configDir.isEmpty() ? nullptr : dir.constData(), &m_handle);
    }
    ~Transaction()
    {
        // pam_end receives the status of the last step; without a handle, as after the
        // missing-service abort, there is nothing to end.
        if (m_handle)
            pam_end(m_handle, m_status);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // The missing-service path (no handle, PAM_ABORT) and any failed start both read as not
    // started.
    [[nodiscard]] bool started() const { return m_handle && m_status == PAM_SUCCESS; }
    // Why it did not start: the folder without the service is ours to name, the rest is PAM's.
    [[nodiscard]] QString whyNotStarted() const
    {
        return m_missingService ? QCoreApplication::translate("PamAuthenticator", "no such service file")
                                : QString::fromLocal8Bit(describe(m_status));
    }
    // Runs one PAM step with PAM_SILENT and keeps its status for pam_end.
    int run(int (*step)(pam_handle_t*, int))
    {
        m_status = step(m_handle, PAM_SILENT);
        return m_status;
    }
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const char* describe(int status) const { return pam_strerror(m_handle, status); }

private:
    pam_handle_t* m_handle = nullptr;
    int m_status = PAM_SYSTEM_ERR;
    bool m_missingService = false;
};

} // namespace

// An empty user falls back to the effective user's name, looked up once here.
PamAuthenticator::PamAuthenticator(QString service, QString configDir, QString user)
    : m_service(std::move(service)), m_configDir(std::move(configDir)),
      m_user(user.isEmpty() ? currentUser() : std::move(user))
{
}

QString PamAuthenticator::currentUser()
{
    // sysconf may report no fixed limit with -1; a 16384-byte buffer is used then.
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A lookup error or an unknown uid gives an empty name, which canAuthenticate and authenticate
    // both treat as a check that cannot run.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

bool PamAuthenticator::canAuthenticate()
{
    // Clears any earlier problem so problem() describes only this call.
    setProblem({});
    if (m_user.isEmpty()) {
        setProblem(QCoreApplication::translate("PamAuthenticator", "The system knows no user name for this process."));
        return false;
    }
    // An empty password is enough because no step runs, so the conversation is never asked
    // anything.
    const QByteArray none;
    Conversation conversation{&none, m_user.toUtf8()};
    const Transaction transaction(m_service, m_configDir, m_user, &conversation);
    if (!transaction.started()) {
        qCWarning(lcAuth) << "authentication service cannot start:" << m_service << transaction.status();
        setProblem(serviceAnswered(transaction.whyNotStarted()));
    }
    return transaction.started();
}

QString PamAuthenticator::problem() const
{
    const QMutexLocker lock(&m_mutex);
    return m_problem;
}

void PamAuthenticator::setProblem(const QString& problem)
{
    const QMutexLocker lock(&m_mutex);
    m_problem = problem;
}

QString PamAuthenticator::serviceAnswered(const QString& answer) const
{
    // Names /etc/pam.d for the system configuration that an empty configDir selects.
    const QString folder = m_configDir.isEmpty() ? QStringLiteral("/etc/pam.d") : m_configDir;
    return QCoreApplication::translate("PamAuthenticator", "PAM service \"%1\" in %2: %3")
        .arg(m_service, folder, answer);
}

AuthResult PamAuthenticator::authenticate(QByteArray& password)
{
    setProblem({});
    if (m_user.isEmpty()) {
        SecretBytes::wipe(password);
        qCWarning(lcAuth) << "no user name for this process; cannot authenticate";
        setProblem(QCoreApplication::translate("PamAuthenticator", "The system knows no user name for this process."));
        return AuthResult::unavailable;
    }
    Conversation conversation{&password, m_user.toUtf8()};
    AuthResult result = AuthResult::unavailable;
    {
        // The inner scope ends the transaction before the password is wiped below, so no step can
        // still read it.
        Transaction transaction(m_service, m_configDir, m_user, &conversation);
        if (!transaction.started()) {
            qCWarning(lcAuth) << "authentication service cannot start:" << m_service << transaction.status();
            setProblem(serviceAnswered(transaction.whyNotStarted()));
        } else {
            int status = transaction.run(&pam_authenticate);
            // A password that must be changed still proves who is at the keyboard.
            if (status == PAM_SUCCESS) {
                // pam_acct_mgmt runs only after a successful pam_authenticate; e.g.
                // PAM_NEW_AUTHTOK_REQD becomes success, while PAM_ACCT_EXPIRED stays failed.
                status = transaction.run(&pam_acct_mgmt);
                if (status == PAM_NEW_AUTHTOK_REQD)
                    status = PAM_SUCCESS;
            }
            result = resultOf(status);
            if (result != AuthResult::success)
                qCWarning(lcAuth) << "authentication refused:" << m_service << transaction.describe(status);
            // Only an unavailable result records a problem; a failed one is just logged.
            if (result == AuthResult::unavailable)
                setProblem(serviceAnswered(QString::fromLocal8Bit(transaction.describe(status))));
        }
    }
    // Every path past the user check wipes the password here; the empty-user path wipes it above.
    SecretBytes::wipe(password);
    return result;
}
