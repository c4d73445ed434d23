#include "app/preferences/SegmentedPicker.h"

#include "framework/ui/FocusRing.h"
#include "framework/ui/Palette.h"

#include <QButtonGroup>
#include <QHBoxLayout>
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
        QColor fill = Palette::color(u"accent.fill", this);
        if (isDown())
            fill = fill.darker(115);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.fillPath(shape, fill);
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text().trimmed());
    }
};

} // namespace

SegmentedPicker::SegmentedPicker(const QString& objectName, const QStringList& labels, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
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
        FocusRing::attach(segment, 3);
        m_group->addButton(segment, i);
        m_segments.append(segment);
        layout->addWidget(segment);
    }
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedPicker::chosen);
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

int SegmentedPicker::current() const
{
    return m_group->checkedId();
}

void SegmentedPicker::setCurrent(int index)
{
    if (QPushButton* segment = m_segments.value(index))
        segment->setChecked(true);
}
