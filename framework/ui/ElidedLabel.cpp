#include "framework/ui/ElidedLabel.h"

#include "framework/ui/Elide.h"

#include <QEvent>
#include <QFontMetricsF>
#include <algorithm>
#include <climits>
#include <cmath>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setName(const QString& name, const QString& frame)
{
    setName(ElidedName(name, frame));
}

void ElidedLabel::setName(const ElidedName& name)
{
    if (name == m_name)
        return;
    m_name = name;
    updateGeometry();
    elideWhenShown();
}

void ElidedLabel::setWrapping(bool wrapping)
{
    if (wrapping == m_wrapping)
        return;
    m_wrapping = wrapping;
    updateGeometry();
    elideWhenShown();
}

int ElidedLabel::heightOf(int lines) const
{
    const QMargins m = contentsMargins();
    return int(std::ceil(lines * QFontMetricsF(font()).lineSpacing())) + m.top() + m.bottom() + 2 * margin();
}

int ElidedLabel::heightForWidth(int width) const
{
    if (!m_wrapping)
        return QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    const qreal room = width - m.left() - m.right() - 2 * margin();
    return heightOf(std::max(1, int(Elide::lines(fullText(), font(), room, INT_MAX).size())));
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(fullText()) + m.left() + m.right() + 2 * margin() + 1,
            metrics.height() + m.top() + m.bottom() + 2 * margin()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_name.least()) + m.left() + m.right() + 2 * margin() + 1,
            metrics.height() + m.top() + m.bottom() + 2 * margin()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    // A first show brings the layout's size in a resize just before; a label shown again at its old size gets none.
    if (m_uncut)
        elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        elideWhenShown();
    }
}

void ElidedLabel::elideWhenShown()
{
    if (isVisible()) {
        elide();
        return;
    }
    // Off screen the width is not yet the layout's (a new label has Qt's default size until it is placed), and a list
    // names many labels before it shows: a cut now would only be measured again once the width is known.
    m_uncut = true;
    present(fullText(), false);
}

void ElidedLabel::elide()
{
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    m_uncut = false;
    if (m_wrapping) {
        const int lines = std::max(1, int(room.height() / QFontMetricsF(font()).lineSpacing()));
        const QStringList kept = Elide::lines(fullText(), font(), room.width(), lines);
        present(kept.join(u'\n'), Elide::lines(fullText(), font(), room.width(), lines + 1).size() > lines);
    } else {
        const QString shown = m_name.fitted(room.width(), Elide::measure(QFontMetricsF(font())));
        present(shown, shown != fullText());
    }
}

void ElidedLabel::present(const QString& shown, bool cut)
{
    m_cut = cut;
    if (text() != shown)
        setText(shown);
    const QString tip = m_cut ? fullText() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
    // A screen reader reads the whole name, whatever the width.
    if (accessibleName() != fullText())
        setAccessibleName(fullText());
}
