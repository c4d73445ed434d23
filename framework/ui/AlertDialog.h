#pragma once

// The dialog that shows an AlertContent: symbol, bold title, message, optional small explanation and suppression
// checkbox, and the buttons in a row with the first (default) button at the trailing end. The texts' column is as
// wide as the title on one line, and wider where the texts would otherwise break a line inside a name or a path,
// as far as the screen allows; on a screen too narrow for that, a path breaks only after its slashes.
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
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // As narrow as an alert gets.
    static constexpr int kLeastWidth = 380;

    // Sizes the texts' column, `besideTexts` being the width the rest of a row takes.
    void fitTexts(int besideTexts);
    void choose(int index);

    AlertContent m_content;
    int m_chosen = -1;
    QCheckBox* m_suppression = nullptr;
};
