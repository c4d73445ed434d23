#pragma once

// A setting's text field with its explanation below; an empty explanation adds no row.
#include <QWidget>

class InputField;
class PrefsExplanation;

class PrefsInputField : public QWidget
{
    Q_OBJECT

public:
    PrefsInputField(const QString& defaultText, const QString& explain, QWidget* parent = nullptr);

    [[nodiscard]] InputField* field() const { return m_field; }
    [[nodiscard]] PrefsExplanation* explanation() const { return m_explain; }

private:
    InputField* m_field;
    PrefsExplanation* m_explain = nullptr;
};
