#pragma once

// What every storage benchmark shares: a throw-away device with a cloud account and a key file, and the median.
#include "platform/keychain/Keychain.h"

#include <QTemporaryDir>
#include <algorithm>
#include <vector>

class BenchDevice
{
public:
    [[nodiscard]] QString path() const { return m_dir.path(); }
    // A desktop keyring would time its own round trips, not the store's: the key is a file.
    Keychain& keychain() { return m_keychain; }

private:
    QTemporaryDir m_dir;
    Keychain m_keychain{m_dir.path() + QStringLiteral("/device"), m_dir.path() + QStringLiteral("/cloud"),
                        KeychainKey::Policy::fileOnly};
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
