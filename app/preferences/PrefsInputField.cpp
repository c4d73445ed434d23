/*
 * Stacks an InputField over an optional explanation. The default text serves as both the field's
 * default and its placeholder, so an empty field shows the value it falls back to.
 */
#include "app/preferences/PrefsInputField.h"

#include "app/preferences/PrefsExplanation.h"
#include "framework/ui/InputField.h"

#include <QVBoxLayout>

PrefsInputField::PrefsInputField(const QString& defaultText, const QString& explain, QWidget* parent)
    : QWidget(parent), m_field(new InputField(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_field->setDefaultText(defaultText);
    m_field->setPlaceholderText(defaultText);
    layout->addWidget(m_field);
    if (!explain.isEmpty()) {
        m_explain = new PrefsExplanation(explain, this);
        // Indents the explanation 12 pixels and places it 8 pixels below the field.
        m_explain->setContentsMargins(12, 8, 0, 0);
        layout->addWidget(m_explain);
    }
}
