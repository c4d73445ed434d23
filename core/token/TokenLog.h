#pragma once

// The token engine's log category. Log ids, issuers and statuses; never a secret or a code.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcToken)
