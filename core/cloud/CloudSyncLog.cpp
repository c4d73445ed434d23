/*
 * Defines the logging category "orvane.core.cloud" for cloud sync.
 */
#include "core/cloud/CloudSyncLog.h"

Q_LOGGING_CATEGORY(lcCloud, "orvane.core.cloud")
