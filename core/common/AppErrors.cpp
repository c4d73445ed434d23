/*
 * Gives each AppErrors value a title, a reason and a suggestion for display. The three public
 * accessors each pick one field from textsOf and turn a null pointer into nullopt. Equality
 * compares titles only. The two appErrorsFrom overloads translate library error enums by position
 * in fixed tables.
 */
#include "core/common/AppErrors.h"

#include <array>

namespace {

struct Texts
{
    const char* title;
    const char* reason;
    const char* suggestion; // "" is an empty suggestion, never an absent one
};

Texts textsOf(AppErrors error)
{
    switch (error) {
    case AppErrors::manual:
        // manual has no texts at all: all three accessors return nullopt for it.
        return {nullptr, nullptr, nullptr};
    case AppErrors::unknown:
        return {"Unknown Error", "An Unknown Error occured, for which we have no solution.",
                "Sorry, but we have no idea what went wrong. Please submit a bug report if this problem persists."};
    case AppErrors::noNetworkConnection:
        return {"Network Status", "There appears to be no network connection.",
                "All updates to tokens (add, delete, modify) remain local until the network connection is restored."};
    case AppErrors::TokenNotFound:
        // The empty suggestion becomes an empty QString, not nullopt, so callers can tell it from
        // manual.
        return {"Token Not Found", "We could not find the requested token", ""};
    case AppErrors::TokenCreateFailed:
        return {"Create Token Error", "Something unknown went wrong saving your token.", ""};
    case AppErrors::DuplicateToken:
        return {"Duplicate Token", "A Token with these credentials already exists.", "Please check your input."};
    case AppErrors::TokenUpdateFailed:
        return {"Token Error", "There was an error updating the token, please try again.",
                "If this problem persists, please contact us."};
    case AppErrors::TokenDeleteFailed:
        return {"Error Deleting Token", "Something went wrong deleting the token", "Please try again later."};
    case AppErrors::deleteToken:
        return {"Delete Token?", "Deleting the token does NOT disable 2Factor login for this account.",
                "Make sure you can still login before deleting this token. Preferably make a backup (export) of your "
                "token first."};
    case AppErrors::importTokenDecodeError:
        return {"Error Importing Tokens", "There was a problem decoding the Tokens for import",
                "The Importfile might be corrupt."};
    case AppErrors::importNoTokens:
        return {"No Tokens Found", "We have found no Tokens to import in your account", ""};
    case AppErrors::importNoImport:
        return {"No Tokens Imported", "All tokens in the list failed to import.", ""};
    case AppErrors::exportNoTokens:
        return {"No Tokens Found", "We have found no Tokens for export in your account",
                "Please add or import some tokens to the application."};
    case AppErrors::importTokenEmptyError:
        return {"Error Importing Tokens", "The list of Tokens to import was empty", ""};
    case AppErrors::importPartialList:
        return {"Not all Tokens imported", "We don't know why, but not all tokens were imported.",
                "Please try again for the Tokens that failed initialy."};
    case AppErrors::invalidSecret:
        return {"Invalid Secret", "The Secret for the token is not a valid Base63 String",
                "Please check the secret given by the Issuer."};
    case AppErrors::pwdSafeError:
        return {"Error Saving Password", "Something went wrong saving your application password", ""};
    case AppErrors::QRDecodeError:
        return {"Error decoding Token QR", "The QRCode Image has an invalid format",
                "Please request a new QRCode from your Issuer, include this faulty one in any communication."};
    case AppErrors::JSONDecodeError:
        return {"Error decoding Token JSON", "The JSON file is in an invalid format",
                "Please correct errors in the syntax of your JSON File and try again."};
    case AppErrors::noiCloudAccount:
        return {"Not Logged In",
                "Sign in with your cloud account and enable Cloud > Keychain to use the shared keychain.", ""};
    case AppErrors::iCloudDisabled:
        return {"Cloud Sync Disabled",
                "You have Disabled Cloud in the preferences and are working with the local keychain.",
                "Please read the FAQ \"(re-) Enabling Cloud Keychain\" to understand future merge issues that can arise."};
    }
    // A value outside the listed enumerators falls past the switch and, like manual, has no texts.
    return {nullptr, nullptr, nullptr};
}

// Null means absent. Any other pointer, including one to an empty string, is decoded as UTF-8.
std::optional<QString> text(const char* utf8)
{
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

} // namespace

std::optional<QString> errorDescription(AppErrors error)
{
    // The title, which also serves as the error's identity in operator==.
    return text(textsOf(error).title);
}

std::optional<QString> failureReason(AppErrors error)
{
    return text(textsOf(error).reason);
}

std::optional<QString> recoverySuggestion(AppErrors error)
{
    return text(textsOf(error).suggestion);
}

bool operator==(AppErrors a, AppErrors b)
{
    // Errors compare by title alone. Example: importNoTokens and exportNoTokens are both "No
    // Tokens Found" and compare equal. manual equals manual because both titles are nullopt, but
    // it never equals a titled error.
    return errorDescription(a) == errorDescription(b);
}

bool operator!=(AppErrors a, AppErrors b)
{
    return !(a == b);
}

AppErrors appErrorsFrom(OTPError otpError)
{
    // Position decides the result: the error's underlying value indexes the table. For example,
    // value 0 gives TokenNotFound and value 4 gives DuplicateToken. This relies on OTPError's
    // declaration order, and the value must be below 8.
    static constexpr std::array<AppErrors, 8> table{
        AppErrors::TokenNotFound,     AppErrors::TokenCreateFailed, AppErrors::TokenDeleteFailed,
        AppErrors::TokenUpdateFailed, AppErrors::DuplicateToken,    AppErrors::importTokenEmptyError,
        AppErrors::importPartialList, AppErrors::importNoImport,
    };
    return table[size_t(otpError)];
}

AppErrors appErrorsFrom(OTPProtobuf protobufError)
{
    // Same positional mapping, for values 0 to 3. For example, 0 gives QRDecodeError and 3 gives
    // invalidSecret. Reordering either enum changes the result.
    static constexpr std::array<AppErrors, 4> table{
        AppErrors::QRDecodeError,
        AppErrors::importNoTokens,
        AppErrors::importTokenDecodeError,
        AppErrors::invalidSecret,
    };
    return table[size_t(protobufError)];
}
