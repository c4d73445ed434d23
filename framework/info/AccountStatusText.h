#pragma once

// The cloud account status as the configuration help page words it.
#include "platform/cloud/CKContainer.h"

#include <QString>
#include <optional>

// Nothing: no answer yet.
QString accountStatusText(std::optional<CKAccountStatus> status);
