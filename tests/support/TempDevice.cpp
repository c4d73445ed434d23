/*
 * Lays out a device folder, and a cloud folder when asked, inside one temporary directory, and
 * builds the keychain over them only on first request.
 */
#include "TempDevice.h"

#include <QDir>

TempDevice::TempDevice(bool cloud, KeychainKey::Policy keyStore) : m_keyStore(keyStore)
{
    m_home = m_dir.path() + QStringLiteral("/device");
    QDir().mkpath(m_home);
    if (cloud) {
        m_cloud = m_dir.path() + QStringLiteral("/cloud");
        QDir().mkpath(m_cloud);
    }
}

// A fresh home but the other device's cloud path; that folder lives in the other's temporary
// directory.
TempDevice::TempDevice(const TempDevice& other, int) : TempDevice(false, other.m_keyStore)
{
    m_cloud = other.m_cloud;
}

TempDevice::~TempDevice() = default;

std::optional<QString> TempDevice::cloudAccount() const
{
    // An empty cloud path, the case without a cloud, means no account.
    return m_cloud.isEmpty() ? std::nullopt : std::optional(m_cloud);
}

Keychain& TempDevice::keychain()
{
    if (!m_keychain)
        m_keychain = std::make_unique<Keychain>(m_home, cloudAccount(), m_keyStore);
    return *m_keychain;
}
