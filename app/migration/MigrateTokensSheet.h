#pragma once

// The sheet that offers to convert the previous generation's tokens once, with the choice of the keychain that
// receives them.
#include "app/migration/ConversionSheetModel.h"
#include "framework/ui/KitDialog.h"

class StandardButton;

class MigrateTokensSheet : public KitDialog
{
    Q_OBJECT

public:
    MigrateTokensSheet(ConversionSheetModel::Services services, bool iCloudEnabled, QWidget* parent = nullptr);

    [[nodiscard]] ConversionSheetModel& model() { return m_model; }

    // Escape cancels the conversion, as "Cancel Migration" does.
    void reject() override;
    // The keychain in use changed: the picker follows it.
    void keychainSwitched(bool iCloud);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* headerBar();
    void showChoice();

    ConversionSheetModel m_model;
    StandardButton* m_cloud = nullptr;
    StandardButton* m_local = nullptr;
    bool m_appeared = false;
};
