#pragma once

// The review of an import: refused rows with their reason, duplicates, conflicts the user may choose to replace,
// and the new tokens with their checkboxes; "Cancel" and "Import tokens".
#include <QWidget>

class ImportExportUIModel;
class ImportReviewController;
class QLabel;
class QPushButton;

class ImportReviewView : public QWidget
{
    Q_OBJECT

public:
    ImportReviewView(ImportExportUIModel& model, ImportReviewController& controller, bool cloudEnabled,
                     QWidget* parent = nullptr);

    // The local-keychain notice follows the keychain new tokens go to.
    void setCloudEnabled(bool cloudEnabled);
    // Return on the review presses its default button ("Import tokens", or "No new Tokens"), as in an alert; false
    // when that button is disabled.
    bool pressDefault();

private:
    void rebuild();
    void updateImportButton();

    ImportExportUIModel& m_model;
    ImportReviewController& m_controller;
    QLabel* m_localNotice;
    QWidget* m_content = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_defaultButton = nullptr;
};
