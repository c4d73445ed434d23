#include "framework/ui/ElidedCheckBox.h"

#include "framework/ui/Elide.h"
#include "framework/ui/TypedText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>

ElidedCheckBox::ElidedCheckBox(const QString& name, QWidget* parent) : ElidedCheckBox(ElidedName(name), parent) {}

ElidedCheckBox::ElidedCheckBox(const ElidedName& name, QWidget* parent)
    : QCheckBox(TypedText::forButton(name.whole()), parent), m_name(name), m_shown(name.whole())
{
    // A check box takes at least the width of its whole text; this one gives way down to the name's least cut.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
    // A screen reader reads the whole name, whatever the width.
    setAccessibleName(fullText());
}

QSize ElidedCheckBox::sizeHint() const
{
    return sizeShowing(fullText());
}

QSize ElidedCheckBox::minimumSizeHint() const
{
    return sizeShowing(m_name.least());
}

QSize ElidedCheckBox::sizeShowing(const QString& shown) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = TypedText::forButton(shown);
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    return style()->sizeFromContents(QStyle::CT_CheckBox, &option, text, this);
}

void ElidedCheckBox::resizeEvent(QResizeEvent* event)
{
    QCheckBox::resizeEvent(event);
    elide();
}

void ElidedCheckBox::showEvent(QShowEvent* event)
{
    QCheckBox::showEvent(event);
    elide();
}

void ElidedCheckBox::changeEvent(QEvent* event)
{
    QCheckBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        // A hidden box has no width of its own yet; it is cut when it shows.
        if (isVisible())
            elide();
    }
}

void ElidedCheckBox::elide()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The room the style leaves the text beside the box.
    const qreal room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
    m_shown = m_name.fitted(room, Elide::measure(QFontMetricsF(font())));
    if (const QString shown = TypedText::forButton(m_shown); text() != shown)
        setText(shown);
    const QString tip = isElided() ? fullText() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}
