#pragma once

// A setting's text field with its explanation below; an empty explanation adds no row.
#include <QWidget>

class InputField;
class QLabel;

class PrefsInputField : public QWidget
{
    Q_OBJECT

public:
    PrefsInputField(const QString& defaultText, const QString& explain, QWidget* parent = nullptr);

    [[nodiscard]] InputField* field() const { return m_field; }
    [[nodiscard]] QLabel* explanation() const { return m_explain; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void colourExplanation();

    InputField* m_field;
    QLabel* m_explain = nullptr;
};
