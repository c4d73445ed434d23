/*
 * Drives the migrator for the conversion sheet. appear clears the migrator's error state.
 * convertTokens runs the conversion and then counts again what is left. Both convertTokens and
 * cancel end in close, which lowers the migration offer before closing the sheet. The keychain
 * choice lives in m_chainSelect and is forwarded to setICloudEnabled only when assignChanged
 * reports a change.
 */
#include "app/migration/ConversionSheetModel.h"

#include "app/migration/Migrator.h"
#include "core/common/NativeAlert.h"
#include "framework/AssignChanged.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>

ConversionSheetModel::ConversionSheetModel(Services services, bool iCloudEnabled)
    : m_services(std::move(services)), m_chainSelect(iCloudEnabled)
{
}

void ConversionSheetModel::choose(bool iCloud)
{
    // Picking the keychain already selected returns here, and nothing is forwarded.
    if (!assignChanged(m_chainSelect, iCloud))
        return;
    if (m_services.setICloudEnabled)
        m_services.setICloudEnabled(iCloud);
}

int ConversionSheetModel::foundCount() const
{
    return int(m_services.migrator.tokensFound.size());
}

void ConversionSheetModel::appear()
{
    // Reset so that errors from an earlier attempt are neither counted nor reported in this run.
    m_services.migrator.importError = 0;
    m_services.migrator.lastError.clear();
}

void ConversionSheetModel::convertTokens()
{
    Migrator& migrator = m_services.migrator;
    migrator.migrateTokens();
    // What is still in the keychain decides, not what the run counted.
    migrator.findTokens();
    const int remaining = int(migrator.tokensFound.size());
    // Example: a run that reports 0 errors but still finds 2 tokens raises the alert instead of
    // storing the mark.
    if (migrator.importError == 0 && remaining == 0) {
        // A failure to store the mark is only logged.
        if (!m_services.defaults.set(isMigratedKey, true))
            qWarning("the migration mark could not be stored");
    } else if (!m_services.alert.activeError()) {
        m_services.alert.showManual(
            QCoreApplication::translate("ConversionSheetModel", "Error Converting Tokens"),
            errorText(migrator.importError, migrator.lastError, remaining),
            QCoreApplication::translate("ConversionSheetModel",
                                        "Please try again. If everything fails, add the tokens that are left with "
                                        "Add Token, with their secrets from their issuers: the keychain database is "
                                        "sealed and cannot be read by hand."),
            NativeAlert::Button::makeDefault(QStringLiteral("Ok")), std::nullopt);
    }
    // The sheet closes whatever the outcome.
    close();
}

void ConversionSheetModel::cancel()
{
    close();
}

void ConversionSheetModel::close()
{
    // Lowered first: the sheet host looks at it again as soon as the sheet is gone.
    if (m_services.setNeedsMigration)
        m_services.setNeedsMigration(false);
    if (m_services.closeSheet)
        m_services.closeSheet();
}

QString ConversionSheetModel::errorText(int importError, const QString& lastError, int remaining)
{
    QString text;
    // Example: importError 3, lastError "x", remaining 1 gives the three-error sentence ending in
    // "x", a blank line, then "1 token could not be converted...". With both counts at zero the
    // text is empty.
    if (importError > 0)
        text = (importError == 1
                    ? QCoreApplication::translate("ConversionSheetModel",
                                                  "we have encountered %1 error. The last error generated was: %2")
                    : QCoreApplication::translate("ConversionSheetModel",
                                                  "we have encountered %1 errors. The last error generated was: %2"))
                   .arg(importError)
                   .arg(lastError);
    if (remaining > 0) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        // Only counts above zero get here, so any count other than 1 takes the plural sentence.
        text += (remaining != 1 ? QCoreApplication::translate("ConversionSheetModel",
                                                              "%1 tokens could not be converted and stay in the "
                                                              "keychain. Orvane offers them again at the next start.")
                                : QCoreApplication::translate("ConversionSheetModel",
                                                              "%1 token could not be converted and stays in the "
                                                              "keychain. Orvane offers it again at the next start."))
                    .arg(remaining);
    }
    return text;
}
