#include "app/tokens/FormField.h"

#include "framework/ui/CustomTextField.h"
#include "framework/ui/InputField.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

FormField::FormField(const QString& name, Getter get, Setter set, Options options, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(tr("%1:").arg(name), this)), m_input(new InputField(this)),
      m_note(new QLabel(this)), m_get(std::move(get)), m_set(std::move(set)), m_clean(std::move(options.clean))
{
    m_label->setMinimumWidth(70);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setBuddy(edit());
    edit()->setAccessibleName(name);
    m_input->setUppercase(options.uppercase);
    m_input->setClaimFocus(options.claimFocus);
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->hide();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_label, 0, 0);
    grid->addWidget(m_input, 0, 1);
    grid->addWidget(m_note, 1, 1);
    grid->setColumnStretch(1, 1);
    connect(m_input, &InputField::textChanged, this, &FormField::edited);
    edit()->installEventFilter(this);
    pull();
}

CustomTextField* FormField::edit() const
{
    return m_input->editor();
}

void FormField::pull()
{
    // The model's own value goes back to the model as it is; only edits are written.
    const QSignalBlocker quiet(m_input);
    const QString shown = edit()->text();
    m_input->setText(m_get());
    // A value put in from outside (a token loaded, a form filled) shows from its start, as it is read; the editor
    // would otherwise scroll a long one to its end. The field the keyboard is in keeps its cursor where typing goes on.
    if (edit()->text() != shown && !edit()->hasFocus())
        edit()->home(false);
}

bool FormField::eventFilter(QObject* watched, QEvent* event)
{
    // The program hands the keyboard to a field (the form opening, a reset) to type on from the end of its text; a
    // click or Tab places the cursor itself.
    if (watched == edit() && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::OtherFocusReason)
        edit()->end(false);
    return QWidget::eventFilter(watched, event);
}

void FormField::setNote(const std::optional<QString>& note)
{
    m_note->setText(note.value_or(QString()));
    m_note->setVisible(note.has_value());
    // Read out with the field, for those who do not see the note.
    edit()->setAccessibleDescription(note.value_or(QString()));
}

void FormField::edited(const QString& text)
{
    const QString cleaned = m_clean ? m_clean(text) : text;
    if (cleaned != text) {
        // Keep the cursor where it was among the characters that stay.
        const int cursor = edit()->cursorPosition();
        const int cleanedBefore = static_cast<int>(m_clean(text.left(cursor)).size());
        const QSignalBlocker quiet(m_input);
        m_input->setText(cleaned);
        edit()->setCursorPosition(cleanedBefore);
    }
    m_set(cleaned);
}
