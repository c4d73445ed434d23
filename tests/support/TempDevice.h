#pragma once

// A throw-away device: a temporary profile folder and cloud account folder, set in the environment while it lives.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDevice
{
public:
    // `cloud` false: the device has no cloud account.
    explicit TempDevice(bool cloud = true);
    // A second device of the same cloud account as `other`.
    TempDevice(const TempDevice& other, int);
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    [[nodiscard]] QString home() const { return m_home; }
    [[nodiscard]] QString cloud() const { return m_cloud; }
    // Makes this device's folders the ones the environment names.
    void activate() const;

private:
    QTemporaryDir m_dir;
    QString m_home;
    QString m_cloud;
    QByteArray m_savedHome;
    QByteArray m_savedCloud;
    bool m_hadHome;
    bool m_hadCloud;
};
