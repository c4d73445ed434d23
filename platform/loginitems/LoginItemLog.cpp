/*
 * Defines the login-item logging category the header declares.
 */
#include "platform/loginitems/LoginItemLog.h"

Q_LOGGING_CATEGORY(lcLoginItems, "orvane.platform.loginitems")
