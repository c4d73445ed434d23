#pragma once

// The authentication category: services and results, never a password.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAuth)
