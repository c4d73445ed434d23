#pragma once

// The review of an import: refused rows with their reason, duplicates, conflicts the user may choose to replace,
// and the new tokens with their checkboxes; "Cancel" and "Import tokens".
#include <QWidget>

class ImportExportUIModel;
class ImportReviewController;
class QPushButton;

class ImportReviewView : public QWidget
{
    Q_OBJECT

public:
    ImportReviewView(ImportExportUIModel& model, ImportReviewController& controller, bool cloudEnabled,
                     QWidget* parent = nullptr);

private:
    void rebuild();
    void updateImportButton();

    ImportExportUIModel& m_model;
    ImportReviewController& m_controller;
    bool m_cloudEnabled;
    QWidget* m_content = nullptr;
    QPushButton* m_importButton = nullptr;
};
