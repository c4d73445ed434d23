#include "app/preferences/PrefsGroup.h"

#include "app/preferences/SegmentedPicker.h"
#include "framework/ui/FocusRing.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The focus ring and its hairline reach this far past a control.
constexpr int ringRoom = FocusRing::kMargin + FocusRing::kHalo;

} // namespace

PrefsGroup::PrefsGroup(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(tr("%1:").arg(title), this)), m_column(new QVBoxLayout)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 6);
    row->setSpacing(12);
    m_title->setObjectName(QStringLiteral("prefsGroupTitle"));
    m_title->setFixedWidth(titleWidth);
    // A long title takes a second line rather than being cut.
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addWidget(m_title, 0, Qt::AlignTop);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    row->addLayout(m_column, 1);
}

void PrefsGroup::addRow(QWidget* row)
{
    row->setParent(this);
    m_column->addWidget(row);
}

void PrefsGroup::addPicker(SegmentedPicker* picker)
{
    m_picker = picker;
    m_pickerRow = new QWidget;
    auto* row = new QHBoxLayout(m_pickerRow);
    row->setContentsMargins(0, ringRoom, 0, ringRoom);
    row->addWidget(picker);
    row->addStretch(1);
    addRow(m_pickerRow);
    alignTitle();
}

bool PrefsGroup::event(QEvent* event)
{
    // The first row shown may have changed: a row shown or hidden while the group is on screen asks for a new layout;
    // before, rows only change what the group shows with.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        alignTitle();
    return QWidget::event(event);
}

void PrefsGroup::alignTitle()
{
    QWidget* first = nullptr;
    for (int i = 0; i < m_column->count() && !first; ++i)
        if (QWidget* row = m_column->itemAt(i)->widget(); row && row->isVisibleTo(this))
            first = row;
    const int drop =
        first && first == m_pickerRow ? ringRoom + m_picker->textBaseline() - m_title->fontMetrics().ascent() : 0;
    m_title->setContentsMargins(0, qMax(0, drop), 0, 0);
}
