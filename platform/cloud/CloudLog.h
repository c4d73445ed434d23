#pragma once

// Logging categories of the cloud account stand-in and the network monitor.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatformCloud)
Q_DECLARE_LOGGING_CATEGORY(lcPlatformNetwork)
