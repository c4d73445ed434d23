/*
 * Defines the lcAuth category that AuthLog.h declares for the other files.
 */
#include "platform/auth/AuthLog.h"

Q_LOGGING_CATEGORY(lcAuth, "orvane.platform.auth")
