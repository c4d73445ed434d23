/*
 * Builds the fallback page for a sidebar item: a large light title above a dimmed heading. Its
 * object name is "page." followed by the item's raw value.
 */
#include "app/navigation/EmptyPage.h"

#include "framework/ui/Fonts.h"

#include <QLabel>
#include <QVBoxLayout>

EmptyPage::EmptyPage(sidebarMenuItems page, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("page.") + QString::number(SidebarMenuItems::rawValue(page)));
    const QString title = SidebarMenuItems::title(page);
    // An item without a title uses its heading as its name and its title, so its heading then
    // appears twice.
    setAccessibleName(title.isEmpty() ? SidebarMenuItems::heading(page) : title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* titleLabel = new QLabel(title.isEmpty() ? SidebarMenuItems::heading(page) : title, this);
    titleLabel->setObjectName(QStringLiteral("pageTitle"));
    titleLabel->setFont(Fonts::light(20));
    auto* headingLabel = new QLabel(SidebarMenuItems::heading(page), this);
    headingLabel->setObjectName(QStringLiteral("pageHeading"));
    headingLabel->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(titleLabel);
    layout->addWidget(headingLabel);
    layout->addStretch(1);
}
