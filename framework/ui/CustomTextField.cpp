#include "framework/ui/CustomTextField.h"

#include "framework/AssignChanged.h"

#include <QTimer>
#include <QValidator>

namespace {

// Upper-cases what is typed or pasted before it reaches the text, so no lower-case text is ever published.
class UppercaseValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

CustomTextField::CustomTextField(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
}

void CustomTextField::setUppercased(bool uppercased)
{
    if (!assignChanged(m_uppercased, uppercased))
        return;
    setValidator(uppercased ? new UppercaseValidator(this) : nullptr);
    if (uppercased)
        setText(text().toUpper());
}

void CustomTextField::setSecure(bool secure)
{
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void CustomTextField::setClaimFocus(bool claim)
{
    m_claimFocus = claim;
}

void CustomTextField::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    // The focus is claimed once per field: a later show, or a claim made after the first show, takes nothing.
    if (m_focusStepDone)
        return;
    m_focusStepDone = true;
    if (m_claimFocus)
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}
