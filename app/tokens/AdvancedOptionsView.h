#pragma once

// The collapsible "Advanced Settings" block of both token forms: period, digits and algorithm, written straight
// into the form model.
#include <QWidget>

class EmptyTokenModel;
class QComboBox;
class QToolButton;

class AdvancedOptionsView : public QWidget
{
    Q_OBJECT

public:
    AdvancedOptionsView(EmptyTokenModel& form, QWidget* parent = nullptr);

    [[nodiscard]] bool isShown() const;
    void setShown(bool shown);
    void toggle() { setShown(!isShown()); }
    // Shows the form model's values again (after a reset or a load).
    void pull();

    [[nodiscard]] QComboBox* periodPicker() const { return m_period; }
    [[nodiscard]] QComboBox* digitsPicker() const { return m_digits; }
    [[nodiscard]] QComboBox* algorithmPicker() const { return m_algorithm; }

private:
    EmptyTokenModel& m_form;
    QToolButton* m_header;
    QWidget* m_block;
    QComboBox* m_period;
    QComboBox* m_digits;
    QComboBox* m_algorithm;
};
