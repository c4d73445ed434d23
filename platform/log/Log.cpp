/*
 * Defines the logging categories the header declares, under dotted names.
 */
#include "platform/log/Log.h"

Q_LOGGING_CATEGORY(lcMain, "main")
Q_LOGGING_CATEGORY(lcDefaults, "orvane.platform.defaults")
Q_LOGGING_CATEGORY(lcDispatch, "orvane.platform.dispatch")
