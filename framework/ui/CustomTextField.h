#pragma once

// A frameless single-line field on a transparent background, for text inside the kit's own boxes. Ctrl+X/C/V/Z/A
// and Ctrl+Shift+Z work as in every Qt line edit.
//
//     auto* field = new CustomTextField(this);
//     field->setUppercased(true);            // typed text becomes upper case, in the field and in text()
//     field->setSecure(true);                // dots instead of the text
//     field->setClaimFocus(true);            // takes the keyboard focus once, when first shown
#include <QLineEdit>

class CustomTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit CustomTextField(QWidget* parent = nullptr);

    [[nodiscard]] bool isUppercased() const { return m_uppercased; }
    void setUppercased(bool uppercased);
    [[nodiscard]] bool isSecure() const { return echoMode() == QLineEdit::Password; }
    void setSecure(bool secure);
    [[nodiscard]] bool claimsFocus() const { return m_claimFocus; }
    void setClaimFocus(bool claim);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_uppercased = false;
    bool m_claimFocus = false;
    bool m_focusStepDone = false;
};
