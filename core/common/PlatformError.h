#pragma once

// An error object as file operations and the alert presenters pass it around: a code and its localized texts.
#include "core/common/AppErrors.h"

#include <QString>
#include <memory>
#include <optional>

struct PlatformError
{
    qint64 code = 0;
    QString localizedDescription;
    std::optional<QString> localizedFailureReason;
    std::optional<QString> localizedRecoverySuggestion;
    std::shared_ptr<const PlatformError> underlyingError;
    std::optional<QString> filePath;

    // Code, title as description, reason and suggestion (an empty suggestion stays present).
    [[nodiscard]] static PlatformError from(AppErrors error);
};
