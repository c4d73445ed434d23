#pragma once

// What the export buttons do: build the document, ask where to save it, write it privately and report a failure.
#include "core/common/AppErrors.h"
#include "framework/ui/SaveDialog.h"

#include <QString>
#include <functional>

class ImportExportUIModel;
class TokenUIModel;

class ExportChoiceController
{
public:
    static inline const QString jsonFileName = QStringLiteral("Orvane-TokensJSON.json");
    static inline const QString zipFileName = QStringLiteral("Orvane-TokensQR.zip");
    static inline const QString exampleFileName = QStringLiteral("Orvane-Example.json");

    struct Effects
    {
        // The path the user chose; empty when cancelled.
        std::function<QString(const SaveDialog::Request& request)> askSavePath;
        std::function<void(const QString& title, const QString& text)> showFailure;
        std::function<void(AppErrors error)> showAlert;
    };

    enum class Outcome { saved, cancelled, failed, noTokens };

    ExportChoiceController(ImportExportUIModel& model, TokenUIModel& tokens, Effects effects);

    Outcome exportJSON();
    Outcome exportZip();
    Outcome exportExample(int count);

private:
    Outcome saveJSON(const QString& defaultName);
    void failed(const QString& title, const QString& text);

    ImportExportUIModel& m_model;
    TokenUIModel& m_tokens;
    Effects m_effects;
};
