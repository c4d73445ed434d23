#pragma once

// The core library's root object: the facts the application hands in, and the health of the token data.
#include <QString>
#include <atomic>

enum class appStateErrors { ok, error, fatal };

class Corekin
{
public:
    static Corekin& shared();

    // The platform tag written into change messages and used as this device's key-value entry.
    static inline const QString osName = QStringLiteral("Linux");

    void configure(const QString& appUUID, const QString& deviceName, bool iCloudEnabled);
    void setICloudEnabled(bool enabled) { iCloudEnabled = enabled; }
    void setDeviceName(const QString& name) { deviceName = name; }

    QString appUUID = QStringLiteral("00000000-0000-0000-0000-000000000000");
    QString deviceName;
    std::atomic<appStateErrors> appStateError = appStateErrors::ok;
    std::atomic<bool> iCloudEnabled = true;

private:
    Corekin() = default;
};
