#pragma once

// The frame a page shows until its own widget exists: its title and heading, nothing else.
#include "app/navigation/SidebarMenuItems.h"

#include <QWidget>

class EmptyPage : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyPage(sidebarMenuItems page, QWidget* parent = nullptr);
};
