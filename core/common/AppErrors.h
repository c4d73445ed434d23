#pragma once

// The core library's error enumerations: AppErrors reaches the user (code, title, reason, suggestion); OTPError and
// OTPProtobuf are thrown by the token list and the migration decoder and mapped to AppErrors for display.
#include <QString>
#include <optional>

enum class AppErrors {
    manual = 0, // an alert whose texts the presenter is given directly
    unknown = 1,
    noNetworkConnection = 2,
    TokenNotFound = 4,
    TokenCreateFailed = 5,
    DuplicateToken = 6,
    TokenUpdateFailed = 7,
    TokenDeleteFailed = 8,
    deleteToken = 9, // the question asked before a delete, not a failure
    importTokenDecodeError = 10,
    importNoTokens = 11,
    importNoImport = 12,
    exportNoTokens = 13,
    importTokenEmptyError = 14,
    importPartialList = 15,
    invalidSecret = 16,
    pwdSafeError = 17,
    QRDecodeError = 18,
    JSONDecodeError = 19,
    noiCloudAccount = 20,
    iCloudDisabled = 21,
};

enum class OTPError {
    TokenNotFound = 0,
    TokenCreateFailed = 1,
    TokenDeleteFailed = 2,
    TokenUpdateFailed = 3,
    DuplicateToken = 4,
    ImportTokenlistEmpty = 5,
    ImportPartial = 6,
    ImportNoImport = 7,
};

enum class OTPProtobuf {
    InvalidURL = 0,
    EmptyPayload = 1,
    DecodingError = 2,
    InvalidSecret = 3,
};

[[nodiscard]] constexpr int code(AppErrors error)
{
    return static_cast<int>(error);
}

// Title, reason and suggestion; none for `manual`. Platform names on screen are this system's (Cloud, cloud account).
// An empty suggestion is present (an empty text), not absent.
[[nodiscard]] std::optional<QString> errorDescription(AppErrors error);
[[nodiscard]] std::optional<QString> failureReason(AppErrors error);
[[nodiscard]] std::optional<QString> recoverySuggestion(AppErrors error);

// Cases are equal when their titles are: importTokenDecodeError == importTokenEmptyError,
// importNoTokens == exportNoTokens. Use code() to tell such cases apart.
[[nodiscard]] bool operator==(AppErrors a, AppErrors b);
// Declared so that != cannot fall back to the built-in identity comparison.
[[nodiscard]] bool operator!=(AppErrors a, AppErrors b);

[[nodiscard]] AppErrors appErrorsFrom(OTPError otpError);
[[nodiscard]] AppErrors appErrorsFrom(OTPProtobuf protobufError);
