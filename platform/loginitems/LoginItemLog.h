#pragma once

// The login-item category: paths and system errors.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLoginItems)
