/*
 * Defines the migration logging category that the header declares for other files.
 */
#include "app/migration/MigrationLog.h"

Q_LOGGING_CATEGORY(lcMigration, "orvane.app.migration")
