#pragma once

// The framework's logging category. Never a secret, a code or a password.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFramework)
