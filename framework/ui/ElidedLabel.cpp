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
    if (name == m_name && frame == m_frame)
        return;
    m_name = name;
    m_frame = frame;
    updateGeometry();
    elide();
}

void ElidedLabel::setWrapping(bool wrapping)
{
    if (wrapping == m_wrapping)
        return;
    m_wrapping = wrapping;
    updateGeometry();
    elide();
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
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QString shown;
    if (m_wrapping) {
        const int lines = std::max(1, int(room.height() / QFontMetricsF(font()).lineSpacing()));
        const QStringList kept = Elide::lines(fullText(), font(), room.width(), lines);
        m_cut = Elide::lines(fullText(), font(), room.width(), lines + 1).size() > lines;
        shown = kept.join(u'\n');
    } else {
        shown = Elide::framed(m_frame, m_name, room.width(), Elide::measure(QFontMetricsF(font())));
        m_cut = shown != fullText();
    }
    if (text() != shown)
        setText(shown);
    const QString tip = m_cut ? fullText() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
    // A screen reader reads the whole name, whatever the width.
    if (accessibleName() != fullText())
        setAccessibleName(fullText());
}
