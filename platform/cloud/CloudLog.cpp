/*
 * Defines the two logging categories declared in the matching header.
 */
#include "platform/cloud/CloudLog.h"

Q_LOGGING_CATEGORY(lcPlatformCloud, "orvane.platform.cloud")
Q_LOGGING_CATEGORY(lcPlatformNetwork, "orvane.platform.network")
