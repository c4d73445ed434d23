#pragma once

// The logging category of the token storage and list: ids, issuers and statuses, never a secret or a code.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStorage)
