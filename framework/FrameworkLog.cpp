#include "framework/FrameworkLog.h"

// Defines the framework's logging category that FrameworkLog.h declares.
Q_LOGGING_CATEGORY(lcFramework, "orvane.framework")
