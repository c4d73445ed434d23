/*
 * Turns an AppErrors case into an error object with its numeric code and texts; the manual case
 * has no title, so a generic sentence naming its code takes its place.
 */
#include "core/common/PlatformError.h"

PlatformError PlatformError::from(AppErrors error)
{
    PlatformError object;
    object.code = ::code(error);
    object.localizedDescription =
        errorDescription(error).value_or(QStringLiteral("The operation couldn\u2019t be completed. (AppErrors error ") +
                                         QString::number(::code(error)) + QStringLiteral(".)"));
    object.localizedFailureReason = failureReason(error);
    object.localizedRecoverySuggestion = recoverySuggestion(error);
    return object;
}
