#pragma once

// The import/export page: the Import tab (drop area, or the review while one waits) and the Export tab behind its
// gate (no tokens, locked, or the export choice).
#include "app/importexport/ExportChoiceController.h"
#include "app/importexport/ExportGate.h"
#include "app/importexport/ImportReviewController.h"
#include "app/navigation/PageContext.h"

#include <QWidget>
#include <memory>

class ExportLogin;
class ImportDropController;
class ImportExportUIModel;
class InExportVisit;
class QStackedWidget;
class QTabWidget;

class InExportPage : public QWidget
{
    Q_OBJECT

public:
    struct Parts
    {
        ImportExportUIModel* model = nullptr;
        ExportLogin* login = nullptr;
        ImportReviewController::Effects review;
        ExportChoiceController::Effects exporter;
        bool cloudEnabled = true;
    };

    InExportPage(const PageContext& context, Parts parts, QWidget* parent = nullptr);
    ~InExportPage() override;

    // A keychain switch while a review shows: its notice follows.
    void setCloudEnabled(bool cloudEnabled);

    [[nodiscard]] ExportGate::View exportView() const { return m_exportView; }
    [[nodiscard]] ImportDropController* dropController() const { return m_drop; }

private:
    void askForLogin();
    void showImportContent();
    void updateExport();
    [[nodiscard]] QWidget* buildLockedView();
    [[nodiscard]] QWidget* buildNoTokensView();

    PageContext m_context;
    Parts m_parts;
    ExportGate m_gate;
    ExportGate::View m_exportView = ExportGate::View::locked;
    QTabWidget* m_tabs;
    QStackedWidget* m_importStack;
    QStackedWidget* m_exportStack;
    QWidget* m_review = nullptr;
    ImportDropController* m_drop;
    InExportVisit* m_visit = nullptr;
    std::unique_ptr<ImportReviewController> m_reviewController;
    std::unique_ptr<ExportChoiceController> m_exportController;
};

// Registers the page with the router.
class PageRegistry;
void registerImportExportPages(PageRegistry& registry);
