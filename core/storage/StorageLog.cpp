/*
 * Defines the token storage's logging category, which the matching header declares.
 */
#include "core/storage/StorageLog.h"

Q_LOGGING_CATEGORY(lcStorage, "orvane.core.storage")
