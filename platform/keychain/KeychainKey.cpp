#include "platform/keychain/KeychainKey.h"

#include "platform/folders/Folders.h"
#include "platform/keychain/ItemSealer.h"
#include "platform/secrets/SecretBytes.h"

#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

Q_LOGGING_CATEGORY(lcKeychainKey, "orvane.platform.keychain.key")

namespace KeychainKey {
namespace {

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

// One database's key being found, made or moved as it opens.
class Loading
{
public:
    Loading(const QString& dir, Policy policy, const Record& record, Database& database)
        : m_keyFile(dir + QStringLiteral("/keychain.key")), m_entry(secretServiceEntry(dir)), m_policy(policy),
          m_record(record), m_db(database)
    {
    }
    ~Loading() { SecretBytes::wipe(m_key); }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

    bool run()
    {
        const bool accepted =
            (m_policy == Policy::fileOnly || m_record.source == sourceFile) ? fromFile() : fromKeyring();
        // The key beside the database would open it for anyone holding a copy of the folder (a backup, a copied
        // disk): wherever a keyring answers, it moves there.
        if (accepted && m_keyFromFile && m_policy != Policy::fileOnly)
            moveToKeyring();
        return accepted;
    }

private:
    bool fromFile()
    {
        m_keyFromFile = true;
        if (m_record.source == sourceSecretService) {
            qCWarning(lcKeychainKey) << "keychain key is kept in the desktop keyring, which is not in use:"
                                     << m_db.path();
            return false;
        }
        // A key file an older run or a restore left readable by others is tightened before it is used.
        Folders::makePrivate(m_keyFile);
        switch (readFile(m_keyFile, m_key)) {
        case Lookup::found:
            if (!m_db.hasSchema())
                return lostDatabase("in its key file:");
            break;
        case Lookup::failed:
            qCWarning(lcKeychainKey) << "keychain key file is unreadable:" << m_keyFile;
            return false;
        case Lookup::absent:
            // Items sealed under a lost key stay unreadable; a new key would only hide that, so refuse.
            if (m_record.hasCheck) {
                qCWarning(lcKeychainKey) << "keychain key file is missing:" << m_keyFile;
                return false;
            }
            // The tables first: a start killed after the key was made then finds a keychain, not a lost one.
            if (!m_db.hasSchema() && !m_db.prepareSchema())
                return false;
            m_key = ItemSealer::randomKey();
            if (m_key.isEmpty() || !createFile(m_keyFile, m_key)) {
                qCWarning(lcKeychainKey) << "keychain key file cannot be written:" << m_keyFile;
                return false;
            }
        }
        qCInfo(lcKeychainKey) << "keychain key from key file for" << m_db.path();
        return m_db.acceptKey(m_key, sourceFile);
    }

    bool fromKeyring()
    {
        switch (readSecretService(m_entry, m_key)) {
        case Lookup::found: {
            if (!m_db.hasSchema())
                return lostDatabase("in the desktop keyring:");
            qCInfo(lcKeychainKey) << "keychain key from the desktop keyring for" << m_db.path();
            const bool accepted = m_db.acceptKey(m_key, sourceSecretService);
            // A move that stopped after recording the keyring leaves the file it was about to remove.
            if (accepted && keyFileReads(&m_key))
                removeKeyFile();
            return accepted;
        }
        case Lookup::absent:
            return withoutKeyInKeyring();
        case Lookup::failed:
            if (m_policy == Policy::automatic && m_record.source != sourceSecretService)
                return fromFile();
            qCWarning(lcKeychainKey) << "desktop keyring does not answer; keychain stays closed:" << m_db.path();
            return false;
        }
        return false;
    }

    // The keyring answers but holds no key for this database.
    bool withoutKeyInKeyring()
    {
        if (m_record.hasCheck) {
            qCWarning(lcKeychainKey) << "keychain key is missing from the desktop keyring:" << m_db.path();
            return false;
        }
        if (m_record.source.isEmpty() && keyFileReads())
            return fromFile();
        m_key = ItemSealer::randomKey();
        if (!m_key.isEmpty() && (m_db.hasSchema() || m_db.prepareSchema()) && writeSecretService(m_entry, m_key)) {
            qCInfo(lcKeychainKey) << "keychain key created in the desktop keyring for" << m_db.path();
            return m_db.acceptKey(m_key, sourceSecretService);
        }
        return m_policy == Policy::automatic && fromFile();
    }

    void moveToKeyring()
    {
        // Stored and read back (the write compares what the keyring gives back) before anything else changes; until
        // the database records the keyring as its key's home, the file stays the one in use.
        if (!writeSecretService(m_entry, m_key)) {
            qCInfo(lcKeychainKey) << "keychain key stays in its file, the desktop keyring does not take it:"
                                  << m_db.path();
            return;
        }
        if (!m_db.recordKeyInKeyring()) {
            qCWarning(lcKeychainKey) << "keychain key stays in its file, the database did not record the move:"
                                     << m_db.path();
            return;
        }
        qCInfo(lcKeychainKey) << "keychain key moved from its file to the desktop keyring for" << m_db.path();
        removeKeyFile();
    }

    // Whether the key file reads as a key; with `expected`, whether it is that key.
    bool keyFileReads(const QByteArray* expected = nullptr) const
    {
        QByteArray existing;
        const bool reads = readFile(m_keyFile, existing) == Lookup::found && (!expected || existing == *expected);
        SecretBytes::wipe(existing);
        return reads;
    }

    void removeKeyFile() const
    {
        if (!QFile::remove(m_keyFile))
            qCWarning(lcKeychainKey) << "keychain key file kept in the desktop keyring could not be removed:"
                                     << m_keyFile;
    }

    // A key is made only together with its database, so a key found without one means the database was lost.
    bool lostDatabase(const char* where) const
    {
        qCWarning(lcKeychainKey) << "keychain database is missing or empty while its key is" << where << m_db.path();
        return false;
    }

    const QString m_keyFile;
    const QString m_entry;
    const Policy m_policy;
    const Record& m_record;
    Database& m_db;
    QByteArray m_key;
    bool m_keyFromFile = false;
};

} // namespace

Policy policyFrom(const QString& setting)
{
    if (setting == QLatin1String("file"))
        return Policy::fileOnly;
    if (setting == QLatin1String("secret-service"))
        return Policy::secretService;
    return Policy::automatic;
}

bool load(const QString& dir, Policy policy, const Record& record, Database& database)
{
    return Loading(dir, policy, record, database).run();
}

Lookup readFile(const QString& path, QByteArray& key)
{
    QFile file(path);
    if (!file.exists())
        return Lookup::absent;
    // Unbuffered: the key is read straight into `read`, with no copy left in the file's buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Lookup::failed;
    QByteArray read = file.read(ItemSealer::keySize + 1);
    if (read.size() != ItemSealer::keySize) {
        SecretBytes::wipe(read);
        return Lookup::failed;
    }
    // The bytes read become the key themselves; the key they replace is wiped.
    SecretBytes::wipe(key);
    key = std::move(read);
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

} // namespace KeychainKey
