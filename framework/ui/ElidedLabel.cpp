#include "framework/ui/ElidedLabel.h"

#include "framework/ui/Elide.h"

#include <QEvent>
#include <QFontMetricsF>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setName(const QString& name, const QString& frame)
{
    if (name == m_name && frame == m_frame)
        return;
    m_name = name;
    m_frame = frame;
    updateGeometry();
    elide();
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
    const QString least = m_frame.arg(QChar(Elide::ellipsis));
    return {metrics.horizontalAdvance(least) + m.left() + m.right() + 2 * margin() + 1,
            metrics.height() + m.top() + m.bottom() + 2 * margin()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        elide();
    }
}

void ElidedLabel::elide()
{
    const qreal room = contentsRect().width() - 2 * margin();
    const QString shown = Elide::framed(m_frame, m_name, room, Elide::measure(QFontMetricsF(font())));
    if (text() != shown)
        setText(shown);
    const QString tip = shown == fullText() ? QString() : fullText();
    if (toolTip() != tip)
        setToolTip(tip);
    // A screen reader reads the whole name, whatever the width.
    if (accessibleName() != fullText())
        setAccessibleName(fullText());
}
