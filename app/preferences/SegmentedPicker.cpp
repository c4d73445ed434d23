#include "app/preferences/SegmentedPicker.h"

#include "framework/ui/ArrowKeys.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/LitColours.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The segment that is on is filled by itself: a style's button look lightens and greys whatever fill the palette
// gives it, and white on that no longer reads. A label's leading or trailing blanks belong to the value it shows,
// not to its place: the characters are centred.
class Segment : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!isChecked()) {
            QStylePainter painter(this);
            QStyleOptionButton option;
            initStyleOption(&option);
            option.text = option.text.trimmed();
            painter.drawControl(QStyle::CE_PushButton, option);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = LitColours::fill(this);
        if (isDown())
            fill = fill.darker(115);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.fillPath(shape, fill);
        painter.setPen(LitColours::text());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text().trimmed());
    }
};

} // namespace

SegmentedPicker::SegmentedPicker(const QString& objectName, const QStringList& labels, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* segment = new Segment(labels[i], this);
        segment->setObjectName(objectName + QString::number(i));
        segment->setAccessibleName(labels[i].trimmed());
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Not in a button group: Qt would take the Tab stop from every segment but the one that is on.
        segment->setFocusPolicy(Qt::StrongFocus);
        FocusRing::attach(segment, 3);
        segment->installEventFilter(this);
        m_segments.append(segment);
        layout->addWidget(segment);
        connect(segment, &QPushButton::clicked, this, [this, i] { choose(i); });
    }
    // Arrows are the picker's own, not the window's to swallow.
    ArrowKeys::answeredBy(this);
}

bool SegmentedPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int from = m_segments.indexOf(static_cast<QPushButton*>(watched));
    const int step = ArrowKeys::step(key->key(), layoutDirection());
    if (from < 0 || step == 0 || key->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    const int to = from + step;
    if (to >= 0 && to < m_segments.size()) {
        m_segments[to]->setFocus(Qt::OtherFocusReason);
        choose(to);
    }
    return true;
}

void SegmentedPicker::choose(int index)
{
    const int before = m_current;
    setCurrent(index);
    if (index != before)
        Q_EMIT chosen(index);
}

int SegmentedPicker::textBaseline() const
{
    const QPushButton* first = m_segments.value(0);
    if (!first)
        return 0;
    // A label is centred on the segment's height, which is its hint: segments never grow taller.
    const QFontMetrics metrics(first->font());
    return (first->sizeHint().height() - metrics.height()) / 2 + metrics.ascent();
}

void SegmentedPicker::setCurrent(int index)
{
    if (index < 0 || index >= m_segments.size())
        return;
    m_current = index;
    // Exactly one is on: a click on the one already on leaves it on.
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(i == index);
}
