#pragma once

// Logging categories. Log ids, issuers and statuses here; never a secret, a code or a password.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMain)
Q_DECLARE_LOGGING_CATEGORY(lcDefaults)
Q_DECLARE_LOGGING_CATEGORY(lcDispatch)
