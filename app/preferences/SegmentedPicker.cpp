#include "app/preferences/SegmentedPicker.h"

#include "framework/ui/Palette.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedPicker::SegmentedPicker(const QString& objectName, const QStringList& labels, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    setObjectName(objectName);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* segment = new QPushButton(labels[i], this);
        segment->setObjectName(objectName + QString::number(i));
        segment->setAccessibleName(labels[i].trimmed());
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The segment that is on stands out in the accent colour, in both themes.
        connect(segment, &QPushButton::toggled, segment, [this, segment](bool on) { colour(segment, on); });
        m_group->addButton(segment, i);
        m_segments.append(segment);
        layout->addWidget(segment);
    }
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedPicker::chosen);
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

void SegmentedPicker::colour(QPushButton* segment, bool on)
{
    QPalette palette = this->palette();
    if (on) {
        palette.setColor(QPalette::Button, Palette::color(u"accent", this));
        palette.setColor(QPalette::ButtonText, Qt::white);
    }
    segment->setPalette(palette);
}

void SegmentedPicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        for (QPushButton* segment : m_segments)
            colour(segment, segment->isChecked());
    QWidget::changeEvent(event);
}
