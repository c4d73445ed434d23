/*
 * Keeps at most one open KeychainDatabase for each keychain, keyed by the synchronizable flag, in
 * the folder the constructor was given for it. database() reopens a keychain whose file identity
 * has changed. Whenever it opens one while the other is current, each finishes the interrupted
 * moves recorded in the other. endReads closes every held read snapshot.
 */
#include "platform/keychain/Keychain.h"

#include "platform/keychain/KeychainDatabase.h"

Keychain::Keychain(QString deviceDataDir, std::optional<QString> cloudAccountDir, KeychainKey::Policy keyStore)
    : m_deviceDataDir(std::move(deviceDataDir)), m_cloudAccountDir(std::move(cloudAccountDir)), m_keyStore(keyStore)
{
}

Keychain::~Keychain() = default;

std::optional<QString> Keychain::folder(bool synchronizable) const
{
    // The device folder is always there; the account folder may be absent.
    return synchronizable ? m_cloudAccountDir : std::optional(m_deviceDataDir);
}

KeychainDatabase* Keychain::database(bool synchronizable, OSStatus& status)
{
    const auto dir = folder(synchronizable);
    if (!dir) {
        status = errSecNoSuchKeychain;
        return nullptr;
    }
    auto it = m_open.find(synchronizable);
    if (it != m_open.end() && it->second->isCurrent()) {
        status = errSecSuccess;
        return it->second.get();
    }
    // A stale handle is destroyed before reopening, which closes its statements and connection.
    if (it != m_open.end())
        m_open.erase(it);
    auto db = KeychainDatabase::open(*dir, synchronizable, m_keyStore, status);
    if (!db)
        return nullptr;
    KeychainDatabase* opened = m_open.emplace(synchronizable, std::move(db)).first->second.get();
    // A move a crash cut short is finished once both keychains are open, whichever opens second.
    const auto other = m_open.find(!synchronizable);
    // Both directions run, because each database records only the moves that came into it.
    if (other != m_open.end() && other->second->isCurrent()) {
        opened->finishMovesFrom(*other->second);
        other->second->finishMovesFrom(*opened);
    }
    return opened;
}

void Keychain::endReads()
{
    for (auto& [synchronizable, db] : m_open)
        db->endRead();
}
