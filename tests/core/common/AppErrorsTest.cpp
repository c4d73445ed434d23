/*
 * Pins each AppErrors value's numeric code and three texts through a table of rows, where a null
 * pointer in a row means the text is absent and an empty string means a present but empty text.
 * The rows run through one parameterised test that checks the code and all three accessors.
 * Separate tests check that equality compares titles rather than codes. Others check that
 * appErrorsFrom maps each OTPError and OTPProtobuf value to a fixed code.
 */
#include "core/common/AppErrors.h"

#include <gtest/gtest.h>

namespace {

struct ErrorRow
{
    // Also serves as the generated test name in the instantiation below.
    const char* name;
    ORVANE_ROW_NAME(ErrorRow)
    AppErrors error;
    int code;
    // The same convention holds for reason and suggestion: nullptr expects std::nullopt from the
    // accessor, and "" expects an empty string that is present.
    const char* title; // nullptr: absent
    const char* reason;
    const char* suggestion;
};

// Codes are compared as plain ints, so reordering the enum cannot hide a change in its numbering.
// For example, the DuplicateToken row must still report 6.
constexpr ErrorRow kErrors[] = {
    {"manual", AppErrors::manual, 0, nullptr, nullptr, nullptr},
    {"unknown", AppErrors::unknown, 1, "Unknown Error", "An Unknown Error occured, for which we have no solution.",
     "Sorry, but we have no idea what went wrong. Please submit a bug report if this problem persists."},
    {"noNetworkConnection", AppErrors::noNetworkConnection, 2, "Network Status",
     "There appears to be no network connection.",
     "All updates to tokens (add, delete, modify) remain local until the network connection is restored."},
    {"TokenNotFound", AppErrors::TokenNotFound, 4, "Token Not Found", "We could not find the requested token", ""},
    {"TokenCreateFailed", AppErrors::TokenCreateFailed, 5, "Create Token Error",
     "Something unknown went wrong saving your token.", ""},
    {"DuplicateToken", AppErrors::DuplicateToken, 6, "Duplicate Token",
     "A Token with these credentials already exists.", "Please check your input."},
    {"TokenUpdateFailed", AppErrors::TokenUpdateFailed, 7, "Token Error",
     "There was an error updating the token, please try again.", "If this problem persists, please contact us."},
    {"TokenDeleteFailed", AppErrors::TokenDeleteFailed, 8, "Error Deleting Token",
     "Something went wrong deleting the token", "Please try again later."},
    {"deleteToken", AppErrors::deleteToken, 9, "Delete Token?",
     "Deleting the token does NOT disable 2Factor login for this account.",
     "Make sure you can still login before deleting this token. Preferably make a backup (export) of your token "
     "first."},
    {"importTokenDecodeError", AppErrors::importTokenDecodeError, 10, "Error Importing Tokens",
     "There was a problem decoding the Tokens for import", "The Importfile might be corrupt."},
    {"importNoTokens", AppErrors::importNoTokens, 11, "No Tokens Found",
     "We have found no Tokens to import in your account", ""},
    {"importNoImport", AppErrors::importNoImport, 12, "No Tokens Imported", "All tokens in the list failed to import.",
     ""},
    {"exportNoTokens", AppErrors::exportNoTokens, 13, "No Tokens Found",
     "We have found no Tokens for export in your account", "Please add or import some tokens to the application."},
    {"importTokenEmptyError", AppErrors::importTokenEmptyError, 14, "Error Importing Tokens",
     "The list of Tokens to import was empty", ""},
    {"importPartialList", AppErrors::importPartialList, 15, "Not all Tokens imported",
     "We don't know why, but not all tokens were imported.", "Please try again for the Tokens that failed initialy."},
    {"invalidSecret", AppErrors::invalidSecret, 16, "Invalid Secret",
     "The Secret for the token is not a valid Base63 String", "Please check the secret given by the Issuer."},
    {"pwdSafeError", AppErrors::pwdSafeError, 17, "Error Saving Password",
     "Something went wrong saving your application password", ""},
    {"QRDecodeError", AppErrors::QRDecodeError, 18, "Error decoding Token QR", "The QRCode Image has an invalid format",
     "Please request a new QRCode from your Issuer, include this faulty one in any communication."},
    {"JSONDecodeError", AppErrors::JSONDecodeError, 19, "Error decoding Token JSON",
     "The JSON file is in an invalid format", "Please correct errors in the syntax of your JSON File and try again."},
    {"noiCloudAccount", AppErrors::noiCloudAccount, 20, "Not Logged In",
     "Sign in with your cloud account and enable Cloud > Keychain to use the shared keychain.", ""},
    {"iCloudDisabled", AppErrors::iCloudDisabled, 21, "Cloud Sync Disabled",
     "You have Disabled Cloud in the preferences and are working with the local keychain.",
     "Please read the FAQ \"(re-) Enabling Cloud Keychain\" to understand future merge issues that can arise."},
};

// Turns a row's pointer into what the accessors return. nullptr becomes std::nullopt, while ""
// becomes a present, empty QString, so the two cases never compare equal.
std::optional<QString> text(const char* utf8)
{
    return utf8 ? std::optional<QString>(QString::fromUtf8(utf8)) : std::nullopt;
}

class AppErrorsTable : public testing::TestWithParam<ErrorRow>
{
};

TEST_P(AppErrorsTable, CarriesItsCodeAndTexts)
{
    // The manual row expects no texts at all, while unknown has all three present.
    const auto& row = GetParam();
    EXPECT_EQ(code(row.error), row.code);
    EXPECT_EQ(errorDescription(row.error), text(row.title));
    EXPECT_EQ(failureReason(row.error), text(row.reason));
    EXPECT_EQ(recoverySuggestion(row.error), text(row.suggestion)); // "" stays a present, empty suggestion
}

INSTANTIATE_TEST_SUITE_P(Cases, AppErrorsTable, testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// Equality goes by title. For example, importTokenDecodeError (code 10) and importTokenEmptyError
// (code 14) share the title "Error Importing Tokens" and compare equal.
TEST(AppErrorsEquality, ComparesTitles)
{
    EXPECT_TRUE(AppErrors::importTokenDecodeError == AppErrors::importTokenEmptyError);
    EXPECT_TRUE(AppErrors::importNoTokens == AppErrors::exportNoTokens);
    EXPECT_FALSE(AppErrors::importNoTokens != AppErrors::exportNoTokens);
    EXPECT_TRUE(AppErrors::manual == AppErrors::manual);
    // manual has no title and unknown has one, so an absent title is unequal to a present one, and
    // != is its exact negation.
    EXPECT_FALSE(AppErrors::manual == AppErrors::unknown);
    EXPECT_TRUE(AppErrors::manual != AppErrors::unknown);
    // The same title comparison carries through std::optional's equality.
    EXPECT_TRUE(std::optional(AppErrors::exportNoTokens) == std::optional(AppErrors::importNoTokens));
}

TEST(AppErrorsMapping, EveryOTPErrorMapsToItsRow)
{
    // Several OTPError values map to a differently named row. For example, ImportTokenlistEmpty
    // lands on importTokenEmptyError (14) and ImportPartial on importPartialList (15).
    const std::pair<OTPError, int> rows[] = {
        {OTPError::TokenNotFound, 4},     {OTPError::TokenCreateFailed, 5}, {OTPError::TokenDeleteFailed, 8},
        {OTPError::TokenUpdateFailed, 7}, {OTPError::DuplicateToken, 6},    {OTPError::ImportTokenlistEmpty, 14},
        {OTPError::ImportPartial, 15},    {OTPError::ImportNoImport, 12},
    };
    for (const auto& [error, expected] : rows)
        EXPECT_EQ(code(appErrorsFrom(error)), expected) << int(error);
}

TEST(AppErrorsMapping, EveryProtobufErrorMapsToItsRow)
{
    // Protobuf failures reuse the import and QR rows. InvalidURL maps to QRDecodeError (18) and
    // EmptyPayload to importNoTokens (11).
    const std::pair<OTPProtobuf, int> rows[] = {
        {OTPProtobuf::InvalidURL, 18},
        {OTPProtobuf::EmptyPayload, 11},
        {OTPProtobuf::DecodingError, 10},
        {OTPProtobuf::InvalidSecret, 16},
    };
    for (const auto& [error, expected] : rows)
        EXPECT_EQ(code(appErrorsFrom(error)), expected) << int(error);
}

} // namespace
