// The desktop's secret store, reached through QtKeychain on a thread of its own.
#include "platform/keychain/ItemSealer.h"
#include "platform/keychain/KeychainKey.h"
#include "platform/secrets/SecretBytes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <atomic>
#include <functional>
#include <future>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeyring, "orvane.platform.keychain.keyring")

namespace KeychainKey {
namespace {

const QString secretServiceName = QStringLiteral("Orvane keychain");
// A desktop keyring that has not answered by then is treated as absent; failures normally come back in milliseconds.
constexpr int secretServiceTimeoutMs = 5000;

struct JobOutcome
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString errorText;
    QByteArray data;
};

// The one thread that talks to the desktop keyring. It lives as long as the process: the keyring library binds its
// bus connection to the event loop of the thread that first used it, so a thread per request would leave later
// replies with nowhere to go. The caller's thread (often the main one) only waits, and never spins a nested event
// loop while the keychain is half open.
QObject* keyringContext()
{
    static QObject* const context = [] {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("Orvane keyring"));
        thread->start();
        auto* object = new QObject;
        object->moveToThread(thread);
        return object;
    }();
    return context;
}

// Set once the keyring has refused (a cancelled prompt) or not answered; from then on this run asks it nothing, so
// one start shows the user at most one prompt that goes unanswered.
std::atomic<bool> keyringGaveUp = false;

void giveUpOnKeyring(const JobOutcome& outcome)
{
    if (keyringGaveUp.exchange(true))
        return;
    const QString why = outcome.finished ? outcome.errorText : QStringLiteral("no answer");
    qCWarning(lcKeyring).noquote() << QStringLiteral("the desktop keyring refused or did not answer (%1); Orvane "
                                                     "does not ask it again until it starts again, and a keychain "
                                                     "key it does not hold yet stays in its key file meanwhile")
                                          .arg(why);
}

JobOutcome runJob(const std::function<QKeychain::Job*()>& make)
{
    if (keyringGaveUp)
        return {};
    auto promise = std::make_shared<std::promise<JobOutcome>>();
    std::future<JobOutcome> future = promise->get_future();
    QMetaObject::invokeMethod(keyringContext(), [make, promise] {
        QKeychain::Job* job = make();
        job->setAutoDelete(false);
        job->setInsecureFallback(false);
        QObject::connect(job, &QKeychain::Job::finished, job, [job, promise] {
            JobOutcome outcome;
            outcome.finished = true;
            outcome.error = job->error();
            outcome.errorText = job->errorString();
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
                outcome.data = read->binaryData();
            promise->set_value(outcome);
            job->deleteLater();
        });
        job->start();
    });
    JobOutcome outcome;
    if (future.wait_for(std::chrono::milliseconds(secretServiceTimeoutMs)) == std::future_status::ready)
        outcome = future.get();
    if (!outcome.finished || (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound))
        giveUpOnKeyring(outcome);
    return outcome;
}

// Whether the Secret Service holds the entry in a locked keyring. A read answers "not found" when the user cancels
// the unlock prompt, which must not pass for a key that is gone. Searching prompts for nothing.
bool heldLocked(const QString& entry)
{
    static const QMetaType registered = qDBusRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(registered)
    // The attributes the keyring library files an entry under. A plain call: an interface object would introspect
    // the service and keep what it learnt for the rest of the run.
    const QMap<QString, QString> attributes{{QStringLiteral("user"), entry},
                                            {QStringLiteral("server"), secretServiceName}};
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(search, QDBus::Block, secretServiceTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return false;
    return !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
}

} // namespace

QString secretServiceEntry(const QString& dir)
{
    return QStringLiteral("keychain key ") + QFileInfo(dir).absoluteFilePath();
}

Lookup readSecretService(const QString& entry, QByteArray& key)
{
    const JobOutcome outcome = runJob([&] {
        auto* job = new QKeychain::ReadPasswordJob(secretServiceName);
        job->setKey(entry);
        return job;
    });
    if (!outcome.finished)
        return Lookup::failed;
    if (outcome.error == QKeychain::EntryNotFound) {
        if (!heldLocked(entry))
            return Lookup::absent;
        JobOutcome withheld = outcome;
        withheld.errorText = QStringLiteral("the keyring stayed locked");
        giveUpOnKeyring(withheld);
        return Lookup::failed;
    }
    if (outcome.error != QKeychain::NoError || outcome.data.size() != ItemSealer::keySize)
        return Lookup::failed;
    key = outcome.data;
    return Lookup::found;
}

bool writeSecretService(const QString& entry, const QByteArray& key)
{
    const JobOutcome outcome = runJob([&] {
        auto* job = new QKeychain::WritePasswordJob(secretServiceName);
        job->setKey(entry);
        job->setBinaryData(key);
        return job;
    });
    if (!outcome.finished || outcome.error != QKeychain::NoError)
        return false;
    // A keyring can report a dismissed prompt as done; a key it does not give back would be lost with this run.
    QByteArray back;
    const bool stored = readSecretService(entry, back) == Lookup::found && back == key;
    SecretBytes::wipe(back);
    if (!stored && !keyringGaveUp.exchange(true))
        qCWarning(lcKeyring) << "the desktop keyring did not keep a key it took; Orvane does not ask it again "
                                "until it starts again";
    return stored;
}

bool keyringRefused()
{
    return keyringGaveUp;
}

bool deleteSecretService(const QString& entry)
{
    const JobOutcome outcome = runJob([&] {
        auto* job = new QKeychain::DeletePasswordJob(secretServiceName);
        job->setKey(entry);
        return job;
    });
    return outcome.finished && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}

} // namespace KeychainKey
