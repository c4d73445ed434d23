/*
 * Runs the export buttons' steps through injected effects. JSON and example exports first have the
 * model build the document, then share saveJSON, which asks for a path and writes the file. The
 * ZIP export gathers the tokens itself and builds the QR archive before it asks for a path. Each
 * returns an Outcome; failures and alerts are shown only when those effects are set, while
 * askSavePath is called without a check and must be set.
 */
#include "app/importexport/ExportChoiceController.h"

#include "core/storage/TokenUIModel.h"
#include "framework/importexport/ExportDocuments.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "framework/importexport/QRZipArchive.h"

#include <QCoreApplication>

namespace {

// A local tr with this class's context, since the class is not a QObject.
QString tr(const char* text)
{
    return QCoreApplication::translate("ExportChoiceController", text);
}

} // namespace

ExportChoiceController::ExportChoiceController(ImportExportUIModel& model, TokenUIModel& tokens, Effects effects)
    : m_model(model), m_tokens(tokens), m_effects(std::move(effects))
{
}

void ExportChoiceController::failed(const QString& title, const QString& text)
{
    if (m_effects.showFailure)
        m_effects.showFailure(title, text);
}

ExportChoiceController::Outcome ExportChoiceController::saveJSON(const QString& defaultName)
{
    const QString path =
        m_effects.askSavePath({tr("Export"), defaultName, tr("JSON files (*.json)"), QStringLiteral("json")});
    // A cancelled save wipes the document the model prepared, so it is not kept in the model.
    if (path.isEmpty()) {
        m_model.wipeJSONExport();
        return Outcome::cancelled;
    }
    // A returned reason means the write failed; an empty result means it was saved.
    if (const auto reason = m_model.writeJSONExport(path)) {
        failed(tr("Export failed"), tr("The file was not saved: %1").arg(*reason));
        return Outcome::failed;
    }
    return Outcome::saved;
}

ExportChoiceController::Outcome ExportChoiceController::exportJSON()
{
    if (!m_model.exportJSON()) {
        if (m_effects.showAlert)
            m_effects.showAlert(AppErrors::exportNoTokens);
        return Outcome::noTokens;
    }
    return saveJSON(jsonFileName);
}

ExportChoiceController::Outcome ExportChoiceController::exportExample(int count)
{
    // A count of zero or less cancels before anything is built.
    if (count <= 0)
        return Outcome::cancelled;
    m_model.exampleJSON(count, false);
    return saveJSON(exampleFileName);
}

ExportChoiceController::Outcome ExportChoiceController::exportZip()
{
    m_tokens.loadTokens();
    QList<TokenModelPtr> tokens;
    // Follows the list's id order and skips any id with no token behind it.
    for (const QUuid& id : m_tokens.tokenListIds()) {
        if (const TokenModelPtr token = m_tokens.tokenList().value(id))
            tokens.append(token);
    }
    if (tokens.isEmpty()) {
        if (m_effects.showAlert)
            m_effects.showAlert(AppErrors::exportNoTokens);
        return Outcome::noTokens;
    }
    // The archive removes its private folder when this function ends, saved, cancelled or failed.
    const QRZipArchive::Result built = QRZipArchive::create(tokens);
    if (built.failure) {
        failed(built.failure->title, built.failure->text);
        return Outcome::failed;
    }
    const QString path =
        m_effects.askSavePath({tr("Export"), zipFileName, tr("ZIP archives (*.zip)"), QStringLiteral("zip")});
    if (path.isEmpty())
        return Outcome::cancelled;
    if (const auto reason = ZipDocument{built.archive}.write(path)) {
        failed(tr("Export failed"), tr("The file was not saved: %1").arg(*reason));
        return Outcome::failed;
    }
    return Outcome::saved;
}
