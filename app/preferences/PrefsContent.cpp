#include "app/preferences/PrefsContent.h"

#include "app/preferences/PrefsGroup.h"

#include <QVBoxLayout>

PrefsContent::PrefsContent(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 20);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setMinimumHeight(100);
}

PrefsGroup* PrefsContent::addGroup(const QString& title)
{
    auto* group = new PrefsGroup(title, this);
    m_layout->addWidget(group);
    return group;
}

void PrefsContent::addFiller(int height)
{
    m_layout->addSpacing(height);
}
