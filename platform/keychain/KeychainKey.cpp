#include "platform/keychain/KeychainKey.h"

#include "platform/keychain/ItemSealer.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <future>
#include <openssl/crypto.h>
#include <qt6keychain/keychain.h>
#include <unistd.h>

namespace KeychainKey {
namespace {

const QString secretServiceName = QStringLiteral("Orvane keychain");
// A desktop keyring that has not answered by then is treated as absent; failures normally come back in milliseconds.
constexpr int secretServiceTimeoutMs = 5000;

struct JobOutcome
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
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

JobOutcome runJob(const std::function<QKeychain::Job*()>& make)
{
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
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
                outcome.data = read->binaryData();
            promise->set_value(outcome);
            job->deleteLater();
        });
        job->start();
    });
    if (future.wait_for(std::chrono::milliseconds(secretServiceTimeoutMs)) != std::future_status::ready)
        return {};
    return future.get();
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

Policy policyFrom(const QString& setting)
{
    if (setting == QLatin1String("file"))
        return Policy::fileOnly;
    if (setting == QLatin1String("secret-service"))
        return Policy::secretService;
    return Policy::automatic;
}

Lookup readFile(const QString& path, QByteArray& key)
{
    QFile file(path);
    if (!file.exists())
        return Lookup::absent;
    if (!file.open(QIODevice::ReadOnly))
        return Lookup::failed;
    QByteArray data = file.read(ItemSealer::keySize + 1);
    if (data.size() != ItemSealer::keySize) {
        OPENSSL_cleanse(data.data(), size_t(data.size()));
        return Lookup::failed;
    }
    key = data;
    OPENSSL_cleanse(data.data(), size_t(data.size()));
    return Lookup::found;
}

bool createFile(const QString& path, QByteArray& key)
{
    // Written under a private name and linked into place, so no reader ever sees a half-written key and two
    // processes creating the same key agree on one.
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp." + QByteArray::number(qint64(::getpid()));
    ::unlink(temp.constData());
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, key) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        return false;
    }
    const int linked = ::link(temp.constData(), target.constData());
    const int linkErrno = errno;
    ::unlink(temp.constData());
    if (linked == 0)
        return true;
    return linkErrno == EEXIST && readFile(path, key) == Lookup::found;
}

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
    if (outcome.error == QKeychain::EntryNotFound)
        return Lookup::absent;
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
    return outcome.finished && outcome.error == QKeychain::NoError;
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
