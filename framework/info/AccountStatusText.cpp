/*
 * Maps an optional cloud account status to a translated phrase in the "AccountStatusText" context;
 * an empty optional reads as "Not Connected".
 */
#include "framework/info/AccountStatusText.h"

#include <QCoreApplication>

QString accountStatusText(std::optional<CKAccountStatus> status)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("AccountStatusText", text); };
    if (!status)
        return tr("Not Connected");
    switch (*status) {
    case CKAccountStatus::couldNotDetermine:
        return tr("Error retrieving information");
    case CKAccountStatus::available:
        return tr("OK");
    case CKAccountStatus::restricted:
        return tr("Restricted (access denied)");
    case CKAccountStatus::noAccount:
        return tr("No Account");
    // Any value that no case lists falls here and reads as unknown.
    default:
        return tr("Unknown");
    }
}
