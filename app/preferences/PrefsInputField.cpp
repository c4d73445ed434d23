#include "app/preferences/PrefsInputField.h"

#include "framework/ui/Fonts.h"
#include "framework/ui/InputField.h"
#include "framework/ui/Palette.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

PrefsInputField::PrefsInputField(const QString& defaultText, const QString& explain, QWidget* parent)
    : QWidget(parent), m_field(new InputField(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_field->setDefaultText(defaultText);
    m_field->setPlaceholderText(defaultText);
    m_field->setBorderColorName(QStringLiteral("separator"));
    layout->addWidget(m_field);
    if (!explain.isEmpty()) {
        m_explain = new QLabel(explain, this);
        m_explain->setWordWrap(true);
        m_explain->setFont(Fonts::system(9));
        m_explain->setContentsMargins(12, 8, 0, 0);
        layout->addWidget(m_explain);
        colourExplanation();
    }
}

void PrefsInputField::colourExplanation()
{
    if (!m_explain)
        return;
    QPalette palette = m_explain->palette();
    palette.setColor(QPalette::WindowText, Palette::color(u"label.primary", this));
    m_explain->setPalette(palette);
}

void PrefsInputField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        colourExplanation();
    QWidget::changeEvent(event);
}
