#include "app/preferences/PrefsContent.h"

#include "app/preferences/PrefsGroup.h"

#include <QVBoxLayout>

PrefsContent::PrefsContent(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 20);
    m_layout->setSpacing(0);
    // A trailing stretch keeps the rows at the top: an aligned layout would stop passing its wrapped explanations'
    // height on, and they would be cut.
    m_layout->addStretch(1);
    setMinimumHeight(100);
    setMinimumWidth(500);
    setMaximumWidth(550);
}

PrefsGroup* PrefsContent::addGroup(const QString& title)
{
    auto* group = new PrefsGroup(title, this);
    m_layout->insertWidget(m_layout->count() - 1, group);
    return group;
}

void PrefsContent::addWidget(QWidget* widget)
{
    m_layout->insertWidget(m_layout->count() - 1, widget);
}

void PrefsContent::addFiller(int height)
{
    m_layout->insertSpacing(m_layout->count() - 1, height);
}
