#pragma once

// The dialog that shows an AlertContent: symbol, bold title, message, optional small explanation and suppression
// checkbox, and the buttons in a row with the first (default) button at the trailing end.
// Children for tests: "alertButton0", "alertButton1", ... in content order, and "alertSuppression".
#include "framework/ui/AlertContent.h"
#include "framework/ui/KitDialog.h"

class QCheckBox;

class AlertDialog : public KitDialog
{
    Q_OBJECT

public:
    explicit AlertDialog(const AlertContent& content, QWidget* parent = nullptr);

    [[nodiscard]] AlertAnswer answer() const;

protected:
    void reject() override;

private:
    void choose(int index);

    AlertContent m_content;
    int m_chosen = -1;
    QCheckBox* m_suppression = nullptr;
};
