#include "app/tokens/FormField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

FormField::FormField(const QString& name, Getter get, Setter set, Cleaner clean, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(tr("%1:").arg(name), this)), m_edit(new QLineEdit(this)),
      m_get(std::move(get)), m_set(std::move(set)), m_clean(std::move(clean))
{
    m_label->setMinimumWidth(70);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setBuddy(m_edit);
    m_edit->setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    row->addWidget(m_edit, 1);
    connect(m_edit, &QLineEdit::textEdited, this, &FormField::edited);
    pull();
}

void FormField::pull()
{
    const QString value = m_get();
    if (m_edit->text() != value)
        m_edit->setText(value);
}

void FormField::edited(const QString& text)
{
    if (!m_clean) {
        m_set(text);
        return;
    }
    // Keep the cursor where it was among the characters that stay.
    const int cursor = m_edit->cursorPosition();
    const QString cleanedBefore = m_clean(text.left(cursor));
    const QString cleaned = m_clean(text);
    m_set(cleaned);
    if (m_edit->text() != cleaned) {
        m_edit->setText(cleaned);
        m_edit->setCursorPosition(static_cast<int>(cleanedBefore.size()));
    }
}
