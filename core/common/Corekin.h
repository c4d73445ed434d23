#pragma once

// The core library's root object: the facts the application hands in, and the health of the token data.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <atomic>
#include <optional>

enum class appStateErrors { ok, error, fatal };

class Corekin
{
public:
    // Tests and tools build their own; the application's is shared() and the assembler configures it.
    Corekin() = default;
    Corekin(const Corekin&) = delete;
    Corekin& operator=(const Corekin&) = delete;

    static Corekin& shared();

    // The platform tag written into change messages and used as this device's key-value entry.
    static inline const QString osName = QStringLiteral("Linux");

    void configure(const QString& appUUID, const QString& deviceName, bool iCloudEnabled);
    void setICloudEnabled(bool enabled) { iCloudEnabled = enabled; }
    void setDeviceName(const QString& name) { deviceName = name; }

    // Compact with sorted keys, or pretty printed; none when the value is not JSON (see JsonText::write).
    [[nodiscard]] std::optional<QString> jsonString(const QVariant& from, bool sortedKeys) const;

    // The library's resource folder (":/Corekin_Corekin/"); a build without it is broken, so it stops the program.
    static QString bundle();
    // The bytes of one resource of the library, e.g. "mockTokens.json"; none when the file is not there.
    static std::optional<QByteArray> resource(const QString& name);

    QString appUUID = QStringLiteral("00000000-0000-0000-0000-000000000000");
    QString deviceName;
    std::atomic<appStateErrors> appStateError = appStateErrors::ok;
    std::atomic<bool> iCloudEnabled = true;
};
