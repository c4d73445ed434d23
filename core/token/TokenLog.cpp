/*
 * Defines the token engine's logging category declared in the header.
 */
#include "core/token/TokenLog.h"

Q_LOGGING_CATEGORY(lcToken, "orvane.core.token")
