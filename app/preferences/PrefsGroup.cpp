#include "app/preferences/PrefsGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PrefsGroup::PrefsGroup(const QString& title, QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 6);
    row->setSpacing(12);
    auto* label = new QLabel(tr("%1:").arg(title), this);
    label->setObjectName(QStringLiteral("prefsGroupTitle"));
    label->setFixedWidth(titleWidth);
    // A long title takes a second line rather than being cut.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addWidget(label, 0, Qt::AlignTop);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    row->addLayout(m_column, 1);
}

void PrefsGroup::addRow(QWidget* row)
{
    row->setParent(this);
    m_column->addWidget(row);
}
