/*
 * Builds the sentence for a refused otpauth URI, translated in the OtpauthRefusal context. It
 * inserts the offending value for every reason except malformed text, which carries none.
 */
#include "core/token/OtpauthReading.h"

#include <QCoreApplication>

QString OtpauthRefusal::message() const
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("OtpauthRefusal", text); };
    switch (reason) {
    case Reason::unsupportedAlgorithm:
        return tr("The algorithm %1 is not supported.").arg(value);
    case Reason::unsupportedDigits:
        return tr("Codes of %1 digits are not supported.").arg(value);
    case Reason::unsupportedPeriod:
        return tr("A period of %1 seconds is not supported.").arg(value);
    case Reason::unsupportedEncoder:
        return tr("Codes of the %1 kind are not supported.").arg(value);
    case Reason::counterBased:
        return tr("Counter-based (%1) tokens are not supported.").arg(value);
    case Reason::malformedText:
        return tr("The token's names or settings are not valid text.");
    }
    // Reached only for a reason value outside the listed enumerators, and gives an empty message.
    return {};
}
