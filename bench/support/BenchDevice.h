#pragma once

// What every storage benchmark shares: a throw-away device with a cloud account and a key file, and the median.
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

class BenchDevice
{
public:
    BenchDevice()
    {
        qputenv("ORVANE_HOME", (m_dir.path() + QStringLiteral("/device")).toUtf8());
        qputenv("ORVANE_CLOUD_DIR", (m_dir.path() + QStringLiteral("/cloud")).toUtf8());
        // A desktop keyring would time its own round trips, not the store's.
        qputenv("ORVANE_KEYCHAIN_KEYSTORE", "file");
    }
    [[nodiscard]] QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
