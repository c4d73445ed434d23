#pragma once

// The logging category of the cloud sync model.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCloud)
