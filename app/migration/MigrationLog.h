#pragma once

// The keychain moves' and the legacy conversion's logging category. Never a secret.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMigration)
