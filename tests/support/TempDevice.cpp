#include "TempDevice.h"

#include <QDir>

TempDevice::TempDevice(bool cloud)
    : m_savedHome(qgetenv("ORVANE_HOME")), m_savedCloud(qgetenv("ORVANE_CLOUD_DIR")),
      m_hadHome(qEnvironmentVariableIsSet("ORVANE_HOME")), m_hadCloud(qEnvironmentVariableIsSet("ORVANE_CLOUD_DIR"))
{
    m_home = m_dir.path() + QStringLiteral("/device");
    QDir().mkpath(m_home);
    if (cloud) {
        m_cloud = m_dir.path() + QStringLiteral("/cloud");
        QDir().mkpath(m_cloud);
    }
    activate();
}

TempDevice::TempDevice(const TempDevice& other, int) : TempDevice(false)
{
    m_cloud = other.m_cloud;
    activate();
}

TempDevice::~TempDevice()
{
    m_hadHome ? qputenv("ORVANE_HOME", m_savedHome) : qunsetenv("ORVANE_HOME");
    m_hadCloud ? qputenv("ORVANE_CLOUD_DIR", m_savedCloud) : qunsetenv("ORVANE_CLOUD_DIR");
}

void TempDevice::activate() const
{
    qputenv("ORVANE_HOME", m_home.toUtf8());
    qputenv("ORVANE_CLOUD_DIR", m_cloud.isEmpty() ? QByteArray("none") : m_cloud.toUtf8());
}
